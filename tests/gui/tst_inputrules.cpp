// The input rules on real line edits: typed characters go through the key filter, pasted and
// set texts through the change filter.

#include "support/Widgets.h"
#include "widgets/InputRule.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace zanor;
using namespace zanor::testsupport;

class TestInputRules : public QObject {
    Q_OBJECT

private slots:
    void typed_data();
    void typed();
    void pasted_data();
    void pasted();
    void backspaceAndEditingKeysPassEveryRule();
    void cyrillicYoSeparatesKeysFromNames();
    void keyFilterAloneStillRefusesCharactersWithoutACode();
    void typingInTheMiddleKeepsTheCaret();
    void lengthLimitHolds();
};

namespace {
// Owns a real QLineEdit; by default the whole rule is attached, key filter and change filter,
// while change = false attaches the key filter only, as name editors do.
struct Field {
    QLineEdit edit;
    explicit Field(InputRule rule, bool change = true) {
        if (change)
            AttachInputRule(&edit, rule);
        else
            AttachKeyFilter(&edit, rule);
    }
};
} // namespace

void TestInputRules::typed_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("password: letter refused")   << int(InputRule::Digital)     << "12a3"            << "123";
    QTest::newRow("file key: blank, _ and я")   << int(InputRule::TextSpace)   << "Ключ 1_z"        << "Ключ 1_z";
    QTest::newRow("file key: , ! - ~ refused")  << int(InputRule::TextSpace)   << "a,b!c-d~e"       << "abcde";
    QTest::newRow("name: tilde, no blank")      << int(InputRule::Text)        << "Имя ~1 {x}"      << "Имя~1{x}";
    // The phone rule keeps +, digits, # and *, dropping blanks, brackets and the letter.
    QTest::newRow("phone")                      << int(InputRule::PhoneNumber) << "+7 (900) 1#2*a"  << "+79001#2*";
    QTest::newRow("hex")                        << int(InputRule::Hex)         << "0aF9gG*"         << "0aF9";
    QTest::newRow("hex and star")               << int(InputRule::HexAndStar)  << "*12ab-XY"        << "*12ab";
    // Characters Windows-1251 cannot hold are refused even where the rule allows letters: the CJK
    // character and ß go, € stays.
    QTest::newRow("outside Windows-1251")       << int(InputRule::Text)        << "a中bß€"          << "ab€";
    // clang-format on
}

void TestInputRules::typed() {
    QFETCH(int, rule);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The row's int is cast back to the enum; TypeText then sends the text as key presses.
    Field field{InputRule(rule)};
    TypeText(&field.edit, typed);
    QCOMPARE(field.edit.text(), shown);
}

void TestInputRules::pasted_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("file key: minus dropped")     << int(InputRule::TextSpace) << "ab c-12"   << "ab c12";
    // Under the file-key rule capital Ё is dropped while the rest is kept; the name rule keeps it.
    QTest::newRow("file key: capital yo first")  << int(InputRule::TextSpace) << "Ёлка"      << "лка";
    QTest::newRow("name keeps yo")               << int(InputRule::Text)      << "Ёлка"      << "Ёлка";
    QTest::newRow("digits")                      << int(InputRule::Digital)   << "1 2\t3"    << "123";
    QTest::newRow("emoji and CJK")               << int(InputRule::TextSpace) << "a😀b中c"   << "abc";
    // When every character is refused the field ends empty.
    QTest::newRow("nothing left")                << int(InputRule::Hex)       << "xyz"       << "";
    // clang-format on
}

void TestInputRules::pasted() {
    QFETCH(int, rule);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    {
        Field field{InputRule(rule)};
        PasteInto(&field.edit, pasted);
        QCOMPARE(field.edit.text(), shown);
        // After a filtered paste the caret stands at the end of what was kept, e.g. 6 for "ab
        // c12".
        QCOMPARE(field.edit.cursorPosition(), int(shown.size()));
    }
    {
        // Ctrl+V from the keyboard reaches the field and meets the change filter.
        Field field{InputRule(rule)};
        // Ctrl+V pastes from the system clipboard, so the text is put there first.
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&field.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.edit.text(), shown);
    }
    {
        // Setting the text from code is filtered the same way.
        Field field{InputRule(rule)};
        field.edit.setText(pasted);
        QCOMPARE(field.edit.text(), shown);
    }
}

void TestInputRules::backspaceAndEditingKeysPassEveryRule() {
    // Every rule must let editing keys through although none of them is a character the rule
    // allows.
    for (InputRule rule : {InputRule::TextSpace, InputRule::Text, InputRule::PhoneNumber,
                           InputRule::Digital, InputRule::Hex, InputRule::HexAndStar}) {
        Field field(rule);
        QTest::keyClicks(&field.edit, QStringLiteral("123"));
        // Backspace removes the 3; Home then Delete removes the 1, leaving "2".
        QTest::keyClick(&field.edit, Qt::Key_Backspace);
        QCOMPARE(field.edit.text(), QStringLiteral("12"));
        QTest::keyClick(&field.edit, Qt::Key_Home);
        QTest::keyClick(&field.edit, Qt::Key_Delete);
        QCOMPARE(field.edit.text(), QStringLiteral("2"));
        QTest::keyClick(&field.edit, Qt::Key_Return); // does nothing to the text
        QCOMPARE(field.edit.text(), QStringLiteral("2"));
    }
}

// The key field carries the file-key rule with both filters, the name field the name rule with the
// key filter only; the same typing loses both yo letters in one and keeps them in the other.
void TestInputRules::cyrillicYoSeparatesKeysFromNames() {
    Field key(InputRule::TextSpace);
    Field name(InputRule::Text, false);
    TypeText(&key.edit, QStringLiteral("ёЁж"));
    TypeText(&name.edit, QStringLiteral("ёЁж"));
    QCOMPARE(key.edit.text(), QStringLiteral("ж"));
    QCOMPARE(name.edit.text(), QStringLiteral("ёЁж"));
}

// Name editors take the key filter only: a pasted blank stays, a character that Windows-1251
// cannot hold does not.
void TestInputRules::keyFilterAloneStillRefusesCharactersWithoutACode() {
    Field name(InputRule::Text, false);
    PasteInto(&name.edit, QStringLiteral("a b中"));
    QCOMPARE(name.edit.text(), QStringLiteral("a b"));
    // The blank is refused while the c after it is accepted.
    TypeText(&name.edit, QStringLiteral(" c")); // typing a blank is still refused
    QCOMPARE(name.edit.text(), QStringLiteral("a bc"));
}

void TestInputRules::typingInTheMiddleKeepsTheCaret() {
    Field field(InputRule::Digital);
    QTest::keyClicks(&field.edit, QStringLiteral("1234"));
    // With the caret between 2 and 3, the 9 is inserted there and the x refused, so the caret
    // moves on by one only.
    field.edit.setCursorPosition(2);
    QTest::keyClicks(&field.edit, QStringLiteral("9x"));
    QCOMPARE(field.edit.text(), QStringLiteral("12934"));
    QCOMPARE(field.edit.cursorPosition(), 3);
}

void TestInputRules::lengthLimitHolds() {
    Field field(InputRule::Digital);
    // Letters are refused and digits stop at five: "1a2b3c4d5e6f" keeps 1 to 5, the 6 being
    // blocked by the limit.
    field.edit.setMaxLength(5);
    QTest::keyClicks(&field.edit, QStringLiteral("1a2b3c4d5e6f"));
    QCOMPARE(field.edit.text(), QStringLiteral("12345"));
}

QTEST_MAIN(TestInputRules)
#include "tst_inputrules.moc"
