// The system's standard dialogs speak Russian: Qt's own translations are loaded as the program
// loads them at start-up.
#include "files/ui/StandardDialogs.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zanor;

class TestStandardDialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other test; if Qt's Russian translations cannot be installed, the
    // whole run stops here with the hint on what to install.
    void initTestCase() {
        QVERIFY2(InstallQtTranslations(*qApp),
                 "qtbase_ru is not installed (package qt6-translations-l10n: run scripts/setup)");
    }

    void standardButtonsReadInRussian() {
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Open | QDialogButtonBox::Yes | QDialogButtonBox::No);
        // The '&' that marks the keyboard shortcut is removed before comparing, so only the
        // visible words are checked.
        QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Сохранить"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Открыть"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Да"));
    }

    void saveDialogReadsInRussian() {
        QFileDialog dialog(nullptr, QStringLiteral("Сохранить конфигурацию"));
        // Without this option a platform dialog could be used, which has none of the named child
        // widgets looked up below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The two labels are found by their object names in Qt's own file dialog; both must exist
        // for the checks below to mean anything.
        const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        const auto* fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        QVERIFY(lookIn && fileType);
        // Only the absence of the English wording is checked, not a particular Russian text, so
        // any Russian translation passes.
        QVERIFY2(!lookIn->text().contains(QLatin1String("Look in")), qPrintable(lookIn->text()));
        QVERIFY2(!fileType->text().contains(QLatin1String("Files of type")),
                 qPrintable(fileType->text()));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Сохранить"));
        // Shown before the screenshot is taken, so that it is laid out at its real size.
        dialog.show();
        testsupport::SaveScreenshot(&dialog, QStringLiteral("save_dialog_ru"));
    }
};

QTEST_MAIN(TestStandardDialogs)
#include "tst_standarddialogs.moc"
