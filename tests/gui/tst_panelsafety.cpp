// The installer's safety net in the main window: the changes window and the backup before the
// panel's config.ini is replaced, the read-back after writing, and the question on closing over
// edits that were neither saved nor written.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/TableRules.h"
#include "editor/ui/FormError.h"
#include "editor/ui/FormOk.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/Unit_SetColor.h"
#include "files/SafeFile.h"
#include "files/ui/FormLogicalDisks.h"
#include "files/ui/FormPanelChanges.h"
#include "model/SharedState.h"
#include "support/CryptoFileWriter.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace zanor;
using testsupport::Bytes;
using testsupport::FakeDrives;
using testsupport::ModalAnswerer;
using testsupport::ReadBytes;
using testsupport::ScriptedDialogs;
using testsupport::WriteBytes;

namespace {

// A disk that does not keep what it is given: the last byte of every write comes out changed.
class ForgetfulWriter : public SafeFileWriter {
protected:
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        std::string changed(data, size);
        if (!changed.empty())
            changed.back() ^= 0x01;
        return SafeFileWriter::WriteSome(fd, changed.data(), changed.size());
    }
};

ModalAnswerer::Action ChooseDisk() {
    return [](QWidget* modal) {
        auto* window = qobject_cast<TFormLogicalDisks*>(modal);
        QVERIFY(window);
        QTest::mouseClick(window->BtnOK, Qt::LeftButton);
    };
}

} // namespace

class TestPanelSafety : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void differentFileOnThePanel_data();
    void differentFileOnThePanel();
    void equalFileWritesWithoutAsking();
    void unreadableFileIsSaidAndLeftToTheInstaller();
    void readBackMismatchIsAnError();
    void closeGuard_data();
    void closeGuard();

private:
    QString Disk(const QString& name) const { return Base->filePath(QStringLiteral("E/") + name); }
    QStringList Backups() const {
        return QDir(Data->filePath(QStringLiteral("panel-backups"))).entryList(QDir::Files);
    }
    QByteArray OurText() const { return Bytes(ConfigTextBytes(*State.WorkConfig)); }
    // What the window writes for its configuration as it stands, changed by `change`.
    QByteArray PanelText(void (*change)(T_Command_DEVICE&)) const {
        T_Command_DEVICE config = *State.WorkConfig;
        ApplyTableUnloadRules(config);
        change(config);
        return Bytes(ConfigTextBytes(config));
    }

    SharedState State;
    std::unique_ptr<TForm2> Form;
    FakeDrives Drives;
    ScriptedDialogs Dialogs;
    std::unique_ptr<QTemporaryDir> Base;
    std::unique_ptr<QTemporaryDir> Data;
};

void TestPanelSafety::initTestCase() {
    Form = testsupport::MakeTestWindow(State, [this](TForm2& form) {
        form.SetDrives(&Drives);
        form.SetStandardDialogs(&Dialogs);
    });
}

void TestPanelSafety::init() {
    Base = std::make_unique<QTemporaryDir>();
    Data = std::make_unique<QTemporaryDir>();
    Form->SetPanelBackupFolder(Data->filePath(QStringLiteral("panel-backups")));
    QVERIFY(QDir(Base->path()).mkpath(QStringLiteral("E")));
    Drives.Items = {
        {QStringLiteral("E"), Base->filePath(QStringLiteral("E")), DriveType::Removable}};
    Form->SetFileWriter(nullptr);
    // A configuration opened afresh (with the file key the checks want): what the close guard
    // compares with.
    Form->SetConfigText("Velmora-Config QZT7 soft v.3.0\r\nks1-filekey\r\n");
    Form->LoadFormFromFile(*State.WorkConfig, {});
    QApplication::setActiveWindow(Form.get());
}

void TestPanelSafety::differentFileOnThePanel_data() {
    QTest::addColumn<bool>("write");
    QTest::newRow("Записать") << true;
    QTest::newRow("Отказаться") << false;
}

void TestPanelSafety::differentFileOnThePanel() {
    QFETCH(bool, write);
    // The panel holds another loop 3 and siren time, behind a comment; its encrypted copy
    // gives the panel's alias and identifier.
    const QByteArray old = "; on the panel\r\n" + PanelText([](T_Command_DEVICE& c) {
                               c.SetFileKey(1, "abc");
                               c.SetShleifType(3, 5);
                               c.SetSirenTime(120);
                           });
    WriteBytes(Disk("config.ini"), old);
    testsupport::CryptoFileContent cry;
    cry.text = old.toStdString();
    cry.alias = "Office    ";
    cry.identifier = "0123456789AB";
    WriteBytes(Disk("config.cry"), Bytes(testsupport::WriteCryptoFile(cry)));
    State.WorkConfig->SetShleifName(1, "Hall");
    Form->Redraw_All();

    QStringList rows;
    QString rest;
    QString backupNamed;
    ModalAnswerer answers;
    answers.Do(ChooseDisk());
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        for (int i = 0; i < window->LV_Changes->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << window->LV_Changes->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        backupNamed = window->L_Backup->text();
        testsupport::SaveScreenshot(window, QStringLiteral("panel_write_changes"));
        QTest::mouseClick(write ? window->B_Write : window->B_Refuse, Qt::LeftButton);
    });
    if (write)
        answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    QCOMPARE(answers.Answered(), write ? 3 : 2);
    QCOMPARE(answers.Unexpected(), 0);
    // Named as the pages name them, the loop type by its catalogue name.
    QCOMPARE(rows, QStringList({"Общие||Ключ шифрования конфигурации|abc|filekey",
                                "Индикация||Время работы сирены (1..999, 0 - выключена)|120|90",
                                "Шлейфы|1|Псевдоним||Hall",
                                "Шлейфы|3|Тип шлейфа|охранный проходной, с контролем взлома|"
                                "не используется"}));
    if (!write) {
        QCOMPARE(ReadBytes(Disk("config.ini")), old);
        QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
        return;
    }
    QCOMPARE(ReadBytes(Disk("config.ini")), OurText());
    const QStringList backups = Backups();
    QCOMPARE(backups.size(), 1);
    QCOMPARE(ReadBytes(QDir(Data->filePath("panel-backups")).filePath(backups[0])), old);
    QVERIFY2(backupNamed.endsWith(backups[0]), qPrintable(backupNamed));
    QVERIFY2(backups[0].startsWith(QStringLiteral("config_")) &&
                 backups[0].endsWith(QStringLiteral("_Office_0123-4567-89AB.ini")),
             qPrintable(backups[0]));

    // A second write keeps the first copy and adds its own.
    State.WorkConfig->SetShleifName(1, "Porch");
    Form->Redraw_All();
    ModalAnswerer again;
    again.Do(ChooseDisk()).Press(QStringLiteral("B_Write")).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(again.Answered(), 3);
    QCOMPARE(Backups().size(), 2);
}

void TestPanelSafety::equalFileWritesWithoutAsking() {
    // The same values, written by hand in another order: nothing to ask about.
    QList<QByteArray> lines = PanelText([](T_Command_DEVICE&) {}).split('\n');
    std::reverse(lines.begin(), lines.end());
    WriteBytes(Disk("config.ini"), "; by hand\n" + lines.join('\n'));
    ModalAnswerer answers;
    answers.Do(ChooseDisk()).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(answers.Unexpected(), 0);
    QVERIFY(!answers.Seen().contains(QStringLiteral("FormPanelChanges")));
    QCOMPARE(ReadBytes(Disk("config.ini")), OurText());
    QCOMPARE(Backups().size(), 1); // what was there is kept all the same

    // No file on the panel: no window, no backup.
    QVERIFY(QFile::remove(Disk("config.ini")));
    ModalAnswerer fresh;
    fresh.Do(ChooseDisk()).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(fresh.Answered(), 2);
    QCOMPARE(Backups().size(), 1);
}

void TestPanelSafety::unreadableFileIsSaidAndLeftToTheInstaller() {
    // A folder where the file should be: there, but not readable as a file (and, unlike
    // permissions, that holds for every user).
    QVERIFY(QDir().mkpath(Disk("config.ini")));
    QString heading;
    ModalAnswerer answers;
    answers.Do(ChooseDisk());
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        heading = window->L_Heading->text();
        QVERIFY(window->LV_Changes->isHidden());
        QTest::mouseClick(window->B_Refuse, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 2);
    QVERIFY2(heading.contains(QStringLiteral("не читается")), qPrintable(heading));
    QVERIFY(QFileInfo(Disk("config.ini")).isDir());
    QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
    QVERIFY(Backups().isEmpty());
}

void TestPanelSafety::readBackMismatchIsAnError() {
    const QByteArray old = "st-120\r\n";
    WriteBytes(Disk("config.ini"), old);
    ForgetfulWriter writer;
    Form->SetFileWriter(&writer);
    QString error;
    QString recommendation;
    ModalAnswerer answers;
    answers.Do(ChooseDisk()).Press(QStringLiteral("B_Write"));
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(window);
        error = window->ST_Message->text();
        recommendation = window->ST_Recomendation->text();
        testsupport::SaveScreenshot(window, QStringLiteral("panel_write_read_back"));
        QTest::mouseClick(window->B_Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(answers.Unexpected(), 0); // no success message after it
    QVERIFY2(error.contains(QStringLiteral("не сохранил")), qPrintable(error));
    const QStringList backups = Backups();
    QCOMPARE(backups.size(), 1);
    QVERIFY2(recommendation.contains(backups[0]), qPrintable(recommendation));
    QCOMPARE(ReadBytes(QDir(Data->filePath("panel-backups")).filePath(backups[0])), old);
    QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
}

void TestPanelSafety::closeGuard_data() {
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("answer"); // "" when no question may come
    QTest::addColumn<bool>("closed");
    // clang-format off
    QTest::newRow("nothing changed")                     << ""            << ""               << true;
    QTest::newRow("opened with loops the rules correct") << "rules"       << ""               << true;
    QTest::newRow("edit, Отмена")                        << "edit"        << "B_CancelClose"  << false;
    QTest::newRow("edit, Не сохранять")                  << "edit"        << "B_DiscardEdits" << true;
    QTest::newRow("edit, Сохранить")                     << "edit"        << "B_SaveEdits"    << true;
    QTest::newRow("edit then save")                      << "edit,save"   << ""               << true;
    QTest::newRow("edit then write to the panel")        << "edit,device" << ""               << true;
    QTest::newRow("edit reverted by hand")               << "edit,revert" << ""               << true;
    // clang-format on
}

void TestPanelSafety::closeGuard() {
    QFETCH(QString, history);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    const QString saved = Base->filePath(QStringLiteral("saved.ini"));
    for (const QString& step : history.split(',', Qt::SkipEmptyParts)) {
        ModalAnswerer steps;
        if (step == "rules") {
            // Loop 3 "not used" with a delay, relay 3 unused with a time: the unload rules
            // change them, yet nothing was edited.
            const std::string text = "Velmora-Config QZT7 soft v.3.0\r\nks1-filekey\r\n"
                                     "lm3-7.30\r\nrm3-0.30\r\nrz3-2\r\n";
            Form->SetConfigText(text);
            Form->LoadFormFromFile(*State.WorkConfig, {});
            T_Command_DEVICE unloaded = *State.WorkConfig;
            ApplyTableUnloadRules(unloaded);
            QVERIFY(ConfigTextBytes(unloaded) != ConfigTextBytes(*State.WorkConfig));
        } else if (step == "edit" || step == "revert") {
            State.WorkConfig->SetShleifName(4, step == "edit" ? "Garage" : "");
            Form->Redraw_All();
        } else if (step == "save") {
            Dialogs.AnswerSave(saved);
            steps.Press(QStringLiteral("BitBtnContinue"));
            Form->B_SaveClick();
        } else if (step == "device") {
            steps.Do(ChooseDisk()).Press(QStringLiteral("BitBtnContinue"));
            Form->B_SaveToDeviceClick();
        }
        QCOMPARE(steps.Pending(), 0);
    }

    if (answer == QStringLiteral("B_SaveEdits")) {
        Dialogs.AnswerSave(saved);
    }
    ModalAnswerer answers;
    if (!answer.isEmpty())
        answers.Press(answer);
    if (answer == QStringLiteral("B_SaveEdits"))
        answers.Press(QStringLiteral("BitBtnContinue"));
    QCOMPARE(Form->close(), closed);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    if (answer == QStringLiteral("B_SaveEdits"))
        QCOMPARE(ReadBytes(saved), OurText());
    // The window stays for the next case.
    testsupport::ShowActive(Form.get());
}

QTEST_MAIN(TestPanelSafety)
#include "tst_panelsafety.moc"
