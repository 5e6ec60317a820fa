// The program's own start builds only what the first paint shows and the rest right after it:
// a window built that way must end up as one built at once, and whatever needs a part before
// then builds it first.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/EditingAids.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "model/SharedState.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/PageControls.h"
#include "widgets/PictureButtons.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zanor;

namespace {

const QString kFixture = QStringLiteral(ZANOR_FIXTURES_DIR "/print/realistic.ini");

struct Window {
    SharedState state;
    std::unique_ptr<TForm2> form;

    explicit Window(TForm2::Building building) {
        form = std::make_unique<TForm2>(state, QStringList{kFixture}, nullptr, building);
        form->SetDialogs(new TFormErrorMessage(form.get()), new TFormOkMessage(form.get()),
                         new TFormDialogSetKeyConfig(form.get()));
        state.CreateObjects();
    }
    QString Memo() const { return form->Memo1->toPlainText(); }
    QString Text() const {
        return QString::fromStdString(Cp1251ToUtf8(form->ConfigText())).remove(QLatin1Char('\r'));
    }
};

// Every named control of the window itself (not of its message windows) with what a user sees
// of it, and the order in which Tab visits them: two windows alike give the same lines.
QStringList Signature(TForm2& form) {
    QStringList lines;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        // Qt's own parts of a widget are laid out only when shown.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_") ||
            widget->window() != &form)
            continue;
        QString line = widget->objectName() + QLatin1Char(' ') +
                       QString::fromLatin1(widget->metaObject()->className());
        const QRect g = widget->geometry();
        line += QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        line += widget->isHidden() ? QStringLiteral(" hidden") : QStringLiteral(" shown");
        line += widget->isEnabled() ? QString() : QStringLiteral(" disabled");
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            line += QStringLiteral(" [") + edit->text() + QLatin1Char(']');
        else if (auto* label = qobject_cast<QLabel*>(widget))
            line += QStringLiteral(" [") + label->text() + QLatin1Char(']');
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            line += QStringLiteral(" [") + button->text() + (button->isChecked() ? "] on" : "]");
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            line += QStringLiteral(" [") + combo->currentText() + QLatin1Char(']');
        else if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
            line += QStringLiteral(" [%1]").arg(slider->value());
        else if (auto* grid = qobject_cast<TStringGrid*>(widget))
            for (int row = 0; row < grid->RowCount(); ++row)
                for (int col = 0; col < grid->ColCount(); ++col)
                    line += QLatin1Char('|') + grid->Cell(col, row);
        lines << line;
    }
    lines.sort();
    QStringList chain;
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain())
        if (!w->objectName().isEmpty() && w->window() == &form)
            chain << w->objectName();
    lines << QStringLiteral("focus chain: ") + chain.join(QLatin1Char(' '));
    return lines;
}

} // namespace

class TestPageBuilding : public QObject {
    Q_OBJECT

private slots:
    void configTextFollowsRightAfterTheFirstPaint();
    void debugPageShowsTheTextAtOnce();
    void endsUpAsTheWindowBuiltAtOnce();
    void waitsUntilAfterTheFirstPaint();
    void inputBuildsTheRestFirst();
    void pageShownEarlyHasItsControls();
    void closingEarlyAsksNothing();
};

void TestPageBuilding::configTextFollowsRightAfterTheFirstPaint() {
    Window deferred(TForm2::Building::AfterFirstPaint);
    QVERIFY(testsupport::ShowActive(deferred.form.get()));
    QVERIFY(!deferred.form->ConfigText().empty());
    QTRY_VERIFY(!deferred.form->PartsPending());
    QCOMPARE(deferred.Memo().trimmed(), deferred.Text().trimmed());

    // A text set later, while the page is hidden, also arrives without anything asking for it.
    deferred.form->SetConfigText("; changed\r\n");
    QTRY_COMPARE(deferred.Memo(), QStringLiteral("; changed\n"));
}

void TestPageBuilding::debugPageShowsTheTextAtOnce() {
    Window deferred(TForm2::Building::AfterFirstPaint);
    // Before any event is processed: the debug page, once shown, holds the text.
    deferred.form->show();
    QTabWidget* pages = deferred.form->PagesParam;
    pages->setTabVisible(pages->indexOf(deferred.form->TabDebug), true);
    pages->setCurrentWidget(deferred.form->TabDebug);
    QCOMPARE(deferred.Memo().trimmed(), deferred.Text().trimmed());
    // What is still waiting can be built on demand.
    deferred.form->SetConfigText("; later\r\n");
    QCOMPARE(deferred.Memo(), QStringLiteral("; later\n"));
}

void TestPageBuilding::endsUpAsTheWindowBuiltAtOnce() {
    // One window at a time, so that each is the active one, with the same focus.
    QHash<QString, QImage> glyphs;
    QStringList signature;
    std::string written;
    {
        Window atOnce(TForm2::Building::AtOnce);
        QVERIFY(testsupport::ShowActive(atOnce.form.get()));
        // The window's own command buttons (its message windows have buttons of their own).
        for (const TBitBtn* button :
             atOnce.form->findChildren<TBitBtn*>(QString(), Qt::FindDirectChildrenOnly))
            glyphs.insert(button->objectName(), button->Glyph());
        signature = Signature(*atOnce.form);
        atOnce.form->UnLoad_All();
        written = ConfigTextBytes(*atOnce.state.WorkConfig);
    }
    QVERIFY(!glyphs.isEmpty());
    Window deferred(TForm2::Building::AfterFirstPaint);
    QVERIFY(testsupport::ShowActive(deferred.form.get()));
    QTRY_VERIFY(!deferred.form->PartsPending());

    // Every picture button, the hidden ones of the list mode too, carries the same glyph.
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        const auto* twin = deferred.form->findChild<TBitBtn*>(it.key(), Qt::FindDirectChildrenOnly);
        QVERIFY2(twin, qPrintable(it.key()));
        QVERIFY2(!twin->Glyph().isNull(), qPrintable(it.key()));
        QVERIFY2(twin->Glyph() == it.value(), qPrintable(it.key()));
    }
    // Every control in the same place with the same content, and Tab visits them alike.
    const QStringList twin = Signature(*deferred.form);
    for (qsizetype i = 0; i < std::min(signature.size(), twin.size()); ++i)
        QCOMPARE(twin.at(i), signature.at(i));
    QCOMPARE(twin.size(), signature.size());
    // And it writes what the other writes.
    deferred.form->UnLoad_All();
    QVERIFY(ConfigTextBytes(*deferred.state.WorkConfig) == written);
    QVERIFY(deferred.form->EditingAids().History().Started());
}

void TestPageBuilding::waitsUntilAfterTheFirstPaint() {
    Window deferred(TForm2::Building::AfterFirstPaint);
    QVERIFY(deferred.form->Tab_Common->E_Common_KEY);
    QVERIFY(deferred.form->PartsPending());
    QVERIFY(!deferred.form->Tab_Keys->SG_Keys);
    QVERIFY(!deferred.form->Tab_Indic->E_Indic_Sirena);
    QVERIFY(!deferred.form->ListFileConfig);
    QVERIFY(!deferred.form->Memo1);

    QVERIFY(testsupport::ShowActive(deferred.form.get()));
    QTRY_VERIFY(!deferred.form->PartsPending());
    QVERIFY(deferred.form->Tab_Keys->SG_Keys && deferred.form->Tab_Indic->E_Indic_Sirena &&
            deferred.form->ListFileConfig && deferred.form->Memo1);
    // Built after the file was read, the pages show it.
    QCOMPARE(deferred.form->Tab_Keys->SG_Keys->Cell(1, 1),
             QString::fromStdString(Cp1251ToUtf8(deferred.state.WorkConfig->GetKeyName(1))));
    QVERIFY(!deferred.form->Tab_Keys->SG_Keys->Cell(1, 1).isEmpty());
}

void TestPageBuilding::inputBuildsTheRestFirst() {
    Window deferred(TForm2::Building::AfterFirstPaint);
    deferred.form->show(); // read, but not yet painted: nothing deferred has run
    QVERIFY(deferred.form->PartsPending());
    TPageEdit* oldKey = deferred.form->Tab_Common->E_Common_KEYOld;
    const QString before = oldKey->text();
    oldKey->setFocus();
    QTest::keyClick(oldKey, Qt::Key_1);
    QVERIFY(!deferred.form->PartsPending());
    QCOMPARE(oldKey->text(), before + QLatin1Char('1'));
    QVERIFY(deferred.form->Tab_Keys->SG_Keys);
    QCOMPARE(deferred.form->Tab_Keys->SG_Keys->Cell(1, 1),
             QString::fromStdString(Cp1251ToUtf8(deferred.state.WorkConfig->GetKeyName(1))));
    // The edit counts: the window built in a hurry still knows what the file held.
    QVERIFY(deferred.form->EditingAids().History().Started());
}

void TestPageBuilding::pageShownEarlyHasItsControls() {
    Window deferred(TForm2::Building::AfterFirstPaint);
    deferred.form->show();
    QVERIFY(deferred.form->PartsPending());
    deferred.form->PagesParam->setCurrentWidget(deferred.form->Tab_Keys);
    QVERIFY(!deferred.form->PartsPending());
    QVERIFY(deferred.form->Tab_Keys->SG_Keys->isVisible());
    QVERIFY(deferred.form->Tab_Keys->CB_HideKeyCodes->isVisible());
    QVERIFY(!deferred.form->Tab_Keys->ST_MessText->isVisible()); // hidden until a duplicate
    QCOMPARE(deferred.form->Tab_Keys->SG_Keys->Cell(1, 1),
             QString::fromStdString(Cp1251ToUtf8(deferred.state.WorkConfig->GetKeyName(1))));
}

void TestPageBuilding::closingEarlyAsksNothing() {
    Window deferred(TForm2::Building::AfterFirstPaint);
    deferred.form->show();
    QVERIFY(deferred.form->PartsPending());
    // Nothing can have been edited: the window goes without a question.
    QVERIFY(deferred.form->close());
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestPageBuilding)
#include "tst_pagebuilding.moc"
