// The program's own start builds only what the first paint shows and the rest right after it:
// a window built that way must end up as one built at once, and whatever needs a part before
// then builds it first.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "model/SharedState.h"
#include "support/Widgets.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/PictureButtons.h"

#include <QHash>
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

} // namespace

class TestPageBuilding : public QObject {
    Q_OBJECT

private slots:
    void configTextFollowsRightAfterTheFirstPaint();
    void debugPageShowsTheTextAtOnce();
    void endsUpAsTheWindowBuiltAtOnce();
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
    {
        Window atOnce(TForm2::Building::AtOnce);
        QVERIFY(testsupport::ShowActive(atOnce.form.get()));
        // The window's own command buttons (its message windows have buttons of their own).
        for (const TBitBtn* button :
             atOnce.form->findChildren<TBitBtn*>(QString(), Qt::FindDirectChildrenOnly))
            glyphs.insert(button->objectName(), button->Glyph());
    }
    QVERIFY(!glyphs.isEmpty());
    Window deferred(TForm2::Building::AfterFirstPaint);
    QVERIFY(testsupport::ShowActive(deferred.form.get()));
    QTRY_VERIFY(!deferred.form->PartsPending());

    // Every picture button, the hidden ones of the list mode too, carries the same glyph.
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        const auto* twin =
            deferred.form->findChild<TBitBtn*>(it.key(), Qt::FindDirectChildrenOnly);
        QVERIFY2(twin, qPrintable(it.key()));
        QVERIFY2(!twin->Glyph().isNull(), qPrintable(it.key()));
        QVERIFY2(twin->Glyph() == it.value(), qPrintable(it.key()));
    }
}

QTEST_MAIN(TestPageBuilding)
#include "tst_pagebuilding.moc"
