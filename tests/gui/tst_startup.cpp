// The start-up objects: the program's folder and the shared configurations.
#include "model/SharedState.h"

#include <QTest>

using namespace zanor;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void programDir_data();
    void programDir();
    void sharedObjects();
};

void TestStartup::programDir_data() {
    QTest::addColumn<QString>("path");
    // The separator is passed as a char, so Windows and Linux paths are each tested with their own
    // separator on any platform.
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("folder");
    // clang-format off
    QTest::newRow("Windows path")      << "C:\\Tools\\Cfg\\prog.exe" << '\\' << "C:\\Tools\\Cfg\\";
    QTest::newRow("Linux path")        << "/opt/zanor/bin/zanor-configurator" << '/' << "/opt/zanor/bin/";
    // The folder keeps its trailing separator, so a program in the root folder gives "/".
    QTest::newRow("root")              << "/prog" << '/' << "/";
    // When the given separator does not occur in the path, the folder is empty, whether the path
    // has no separator at all or only the other kind.
    QTest::newRow("no separator")      << "prog.exe" << '\\' << "";
    QTest::newRow("other separator")   << "/opt/prog" << '\\' << "";
    QTest::newRow("empty")             << "" << '/' << "";
    QTest::newRow("Cyrillic folder")   << "/home/пользователь/prog" << '/' << "/home/пользователь/";
    // clang-format on
}

void TestStartup::programDir() {
    QFETCH(QString, path);
    QFETCH(char, separator);
    QFETCH(QString, folder);
    // The path goes to the function as a UTF-8 std::string and comes back the same way, so the
    // Cyrillic row checks that multibyte characters survive the cut.
    QCOMPARE(QString::fromStdString(ProgramDirFromPath(path.toStdString(), separator)), folder);
}

void TestStartup::sharedObjects() {
    SharedState state;
    // Before CreateObjects nothing is made; afterwards Created reports true.
    QVERIFY(!state.Created());
    state.CreateObjects();
    QVERIFY(state.Created());
    // A new lexeme starts as end-of-line with empty text and value 0.
    QCOMPARE(state.CurLexema->GetKind(), std::uint8_t(lkEol));
    QVERIFY(state.CurLexema->GetText().empty());
    QCOMPARE(state.CurLexema->GetValue(), 0);

    // Both start as the defaults and never share a record.
    const T_Command_DEVICE defaults;
    QCOMPARE(state.WorkConfig->GetShleifName(3), defaults.GetShleifName(3));
    // One configuration is written and the other read, both ways round; if they shared a record,
    // the change would show up in the other.
    state.WorkConfig->SetShleifName(3, "work");
    state.ScratchConfig->SetSirenTime(defaults.GetSirenTime() + 1);
    QCOMPARE(state.ScratchConfig->GetShleifName(3), defaults.GetShleifName(3));
    QCOMPARE(state.WorkConfig->GetSirenTime(), defaults.GetSirenTime());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
