/*
 * Checks the users list exchanged as a semicolon-separated table. UsersToCsv writes a title row
 * and one row for each user 1 to 250, giving number, type, name, code and partitions.
 * ImportUsersCsv reads such a table into a copy of a configuration. An import takes UTF-8 or
 * Windows-1251, any line end and any column order, and changes only the columns present. Every bad
 * row is reported with its row and column, and when any problem is found the configuration comes
 * back unchanged.
 */
#include "editor/UsersCsv.h"

#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanor {
namespace {

std::string Cp(const std::string& utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

// Converts the UTF-8 test text to Windows-1251, turns its line breaks into CR LF and loads it with
// an empty file key, as a configuration read from a file.
T_Command_DEVICE FromText(const std::string& utf8Text) {
    T_Command_DEVICE cfg;
    TLexPipe pipe;
    TLexema lexema;
    LoadFormFromFile(cfg, pipe, lexema, PlainFileToConfigText(Cp(utf8Text)), {});
    return cfg;
}

// Users as a file may hold them: a name longer than the editor allows, partitions listed out of
// order with a gap and a number beyond 16, a code no editor could type, names with a blank and
// a quote.
const char* const kRichText = "ua01-!Иванов.CBA987654321\r\n"
                              "ua02-*Ночной обход.\r\n"
                              "ua03-Кладовщица_Анна.000000000000\r\n"
                              "ua04-[Охрана]~.**********\r\n"
                              "ua05-О\"Кей.\r\n"
                              "ua250-Ёлка.1\r\n"
                              "uz1-5,3,0,1\r\n"
                              "uz2-\r\n"
                              "uz3-20,2\r\n"
                              "uz250-16,15,14\r\n";

// Splits the export at each CR LF; bytes after the last CR LF are left out of the result, and the
// check below then fails.
std::vector<std::string> CsvLines(const std::string& csv) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(csv.substr(start, end - start));
    EXPECT_EQ(start, csv.size()) << "every row ends in CR LF";
    return lines;
}

TEST(UsersCsvExport, TitleTypeNamesRangesAndQuoting) {
    T_Command_DEVICE cfg;
    cfg.SetKeyType(1, 1);
    cfg.SetKeyName(1, Cp("Иван"));
    cfg.SetKeyCode(1, "12AB");
    cfg.SetKeyParts(1, PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5));
    cfg.SetKeyName(2, Cp("a;b\"c")); // only a file can hold these, but they must survive
    cfg.SetKeyName(3, Cp(" Пётр"));  // an outer blank that a spreadsheet might trim
    cfg.SetKeyType(4, 2);
    cfg.SetKeyParts(4, 0);
    // The list holds a title and all 250 users, named or not; users left as constructed show the
    // arm/disarm mode and partition 1.
    const std::vector<std::string> lines = CsvLines(UsersToCsv(cfg));
    ASSERT_EQ(lines.size(), 251u);
    EXPECT_EQ(lines[0], "№;Тип;Имя;Код;Разделы");
    // Type 1 shows as the duress mode, the code is filled with zeros to twelve characters, and
    // partitions 1, 2, 3 and 5 collapse to the ranges 1-3,5.
    EXPECT_EQ(lines[1], "1;Принуждение;Иван;12AB00000000;1-3,5");
    // A field holding a semicolon or a quote is quoted with its quotes doubled; a name with an
    // outer blank is quoted too; a patrol user with no partitions gets an empty last field.
    EXPECT_EQ(lines[2], "2;Постановка/Снятие;\"a;b\"\"c\";;1");
    EXPECT_EQ(lines[3], "3;Постановка/Снятие;\" Пётр\";;1");
    EXPECT_EQ(lines[4], "4;Патруль;;;");
    EXPECT_EQ(lines[250], "250;Постановка/Снятие;;;1");
}

TEST(UsersCsvImport, ExportedListBringsBackTheSameConfiguration) {
    const T_Command_DEVICE cfg = FromText(kRichText);
    // Exporting the awkward users of kRichText and importing them again must give the same
    // configuration text byte for byte.
    const UsersCsvImport result = ImportUsersCsv(cfg, UsersToCsv(cfg));
    ASSERT_TRUE(result.Ok()) << result.problems.front().text;
    EXPECT_EQ(ConfigTextBytes(result.config), ConfigTextBytes(cfg));
}

// The same two rows in every form a spreadsheet or an editor may save them.
TEST(UsersCsvImport, ReadsEveryEncodingLineEndAndQuoting) {
    const std::string title = "№;Тип;Имя;Код;Разделы";
    const std::string row12 = "12;принуждение;Ёжик;ab12;2-4,16";
    const std::string row7 = "7;Патруль;\"Пост1\";*;";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The LF text ends every row with a break, while the CR LF text leaves the last one off.
    const std::string lf = title + "\n" + row12 + "\n" + row7 + "\n";
    const std::string crlf = title + "\r\n" + row12 + "\r\n" + row7;
    // A row of empty fields is skipped like a blank row, titles may be quoted and stand in any
    // order, and a lower-case mode name is still recognised.
    const std::vector<Case> cases = {
        {"UTF-8, LF", lf},
        {"UTF-8 with byte-order mark, CR LF, no line end at the end", "\xEF\xBB\xBF" + crlf},
        {"Windows-1251, CR LF", Cp(crlf)},
        {"Windows-1251, LF", Cp(lf)},
        {"rows in another order with blank rows between",
         title + "\r\n\r\n" + row7 + "\r\n;;;;\r\n" + row12 + "\r\n\r\n"},
        {"every field quoted, columns in another order",
         "\"Разделы\";\"№\";\"Код\";\"Имя\";\"Тип\"\r\n\"2-4,16\";\"12\";\"ab12\";\"Ёжик\";"
         "\"Принуждение\"\r\n\"\";\"7\";\"*\";\"Пост1\";\"Патруль\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UsersCsvImport result = ImportUsersCsv(T_Command_DEVICE(), c.bytes);
        ASSERT_TRUE(result.Ok()) << result.problems.front().row << " "
                                 << result.problems.front().column << " "
                                 << result.problems.front().text;
        const T_Command_DEVICE& cfg = result.config;
        EXPECT_EQ(cfg.GetKeyType(12), 1);
        EXPECT_EQ(cfg.GetKeyName(12), Cp("Ёжик"));
        EXPECT_EQ(cfg.GetKeyCode(12), "AB1200000000") << "upper-cased and filled as typed";
        EXPECT_EQ(PartsToText(cfg.GetKeyParts(12)), "2-4,16");
        EXPECT_EQ(cfg.GetKeyType(7), 2);
        EXPECT_EQ(cfg.GetKeyName(7), Cp("Пост1"));
        // A code of one asterisk is filled out to twelve asterisks, and an empty partitions field
        // clears every partition.
        EXPECT_EQ(cfg.GetKeyCode(7), "************");
        EXPECT_EQ(cfg.GetKeyParts(7), 0u);
        EXPECT_EQ(PartsToText(cfg.GetKeyParts(8)), "1") << "users without a row keep theirs";
    }
}

TEST(UsersCsvImport, MissingColumnsKeepTodaysValues) {
    const T_Command_DEVICE cfg = FromText(kRichText);
    // Only the partitions and number columns are given: user 1 gets 7-9, and user 3's empty field
    // clears its partitions, while names, codes and types stay as loaded.
    const UsersCsvImport result = ImportUsersCsv(cfg, "Разделы;№\r\n7-9;1\r\n;3\r\n");
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(PartsToText(result.config.GetKeyParts(1)), "7-9");
    EXPECT_EQ(result.config.GetKeyParts(3), 0u);
    for (int user : {1, 3}) {
        EXPECT_EQ(result.config.GetKeyName(user), cfg.GetKeyName(user));
        EXPECT_EQ(result.config.GetKeyCode(user), cfg.GetKeyCode(user));
        EXPECT_EQ(result.config.GetKeyType(user), cfg.GetKeyType(user));
    }
}

TEST(UsersCsvImport, DuplicateCodesAreJudgedAsTheListLeavesTheUsers) {
    T_Command_DEVICE cfg;
    cfg.SetKeyCode(1, "111");
    cfg.SetKeyCode(2, "222");
    cfg.SetKeyCode(9, "999");

    // Duplicates are judged on the codes the users hold after the list is applied, so users 1 and
    // 2 exchanging codes is no conflict; short codes are filled with zeros to twelve.
    const UsersCsvImport swap = ImportUsersCsv(cfg, "№;Код\n1;222\n2;111\n");
    ASSERT_TRUE(swap.Ok()) << "two users may swap codes";
    EXPECT_EQ(swap.config.GetKeyCode(1), "222000000000");
    EXPECT_EQ(swap.config.GetKeyCode(2), "111000000000");

    // 0 and twelve zeros both fill to twelve zeros, and * and ** both fill to twelve asterisks;
    // these codes may repeat across users.
    const UsersCsvImport shared = ImportUsersCsv(cfg, "№;Код\n1;0\n2;000000000000\n3;*\n4;**\n");
    EXPECT_TRUE(shared.Ok()) << "no-key codes may be shared";

    // The title counts as row 1. Code 999 at row 2 clashes with user 9, whom the list leaves
    // alone. aB at row 3 becomes AB0000000000, and Ab0 at row 4 fills to the same code, so row 4
    // clashes with user 6.
    const UsersCsvImport held = ImportUsersCsv(cfg, "№;Код\n5;999\n6;aB\n7;Ab0\n");
    ASSERT_EQ(held.problems.size(), 2u);
    EXPECT_EQ(held.problems[0].row, 2);
    EXPECT_EQ(held.problems[0].text, "Повтор (ключ №9)") << "a user outside the list";
    EXPECT_EQ(held.problems[1].row, 4);
    EXPECT_EQ(held.problems[1].text, "Повтор (ключ №6)") << "a user given the code earlier";
    EXPECT_EQ(held.problems[1].column, "Код");
    EXPECT_EQ(held.config.GetKeyCode(5), "") << "a refused list changes nothing";
}

TEST(UsersCsvImport, NameLimitFollowsTheModeTheRowLeaves) {
    struct Case {
        const char* csv;
        bool ok;
    };
    // clang-format off
    const Case cases[] = {
        {"№;Тип;Имя\n1;Постановка/Снятие;Абвгдежзий\n", true},   // 10 without a mark
        {"№;Тип;Имя\n1;Постановка/Снятие;Абвгдежзийк\n", false},
        {"№;Тип;Имя\n1;Принуждение;Абвгдежзи\n", true},          // 9 beside the mark
        {"№;Тип;Имя\n1;Патруль;Абвгдежзий\n", false},
        {"№;Имя\n2;Абвгдежзий\n", false},                        // user 2 is already a patrol
    };
    // clang-format on
    T_Command_DEVICE cfg;
    // User 2 is made a patrol, so a row without a type column is judged by the mode already held;
    // ten letters pass only in the arm/disarm mode, and duress allows nine.
    cfg.SetKeyType(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        const UsersCsvImport result = ImportUsersCsv(cfg, Cp(c.csv));
        EXPECT_EQ(result.Ok(), c.ok);
        if (!c.ok) {
            ASSERT_EQ(result.problems.size(), 1u);
            EXPECT_EQ(result.problems[0].fault, UsersCsvFault::NameTooLong);
        }
    }
}

struct BadCase {
    const char* name;
    std::string csv;
    int row;
    std::string column;
    UsersCsvFault fault;
};

TEST(UsersCsvImport, EveryBadRowIsNamedAndNothingChanges) {
    const std::string t = "№;Тип;Имя;Код;Разделы\r\n";
    // clang-format off
    const std::vector<BadCase> cases = {
        {"empty file",             "",                             1, "№",       UsersCsvFault::NoTitleRow},
        {"unknown title",          "№;Тип;Фамилия\n",              1, "Фамилия", UsersCsvFault::UnknownColumn},
        {"comma separated",        "№,Тип\n1,Патруль\n",           1, "№,Тип",   UsersCsvFault::UnknownColumn},
        {"title twice",            "№;Имя;имя\n",                  1, "имя",     UsersCsvFault::RepeatedColumn},
        {"no number column",       "Имя;Код\nИван;12\n",           1, "№",       UsersCsvFault::NoNumberColumn},
        {"short row",              t + "1;Патруль;Иван\r\n",       2, "Код",     UsersCsvFault::FieldCount},
        {"long row",               t + "1;Патруль;Иван;1;1;x\r\n", 2, "6",       UsersCsvFault::FieldCount},
        {"quote never closed",     t + "\r\n1;Патруль;\"Иван;1;1\r\n2;;;;\r\n",
                                                                   3, "Имя",     UsersCsvFault::UnclosedQuote},
        {"text after a quote",     t + "1;Патруль;\"Ив\"ан;1;1\r\n", 2, "Имя",   UsersCsvFault::TextAfterQuote},
        {"not in Windows-1251",    t + "1;Патруль;Ива\xE2\x84\xA2\xF0\x9F\x98\x80;1;1\r\n",
                                                                   2, "Имя",     UsersCsvFault::NotWindows1251},
        {"user 0",                 t + "0;Патруль;;;\r\n",         2, "№",       UsersCsvFault::BadNumber},
        {"user 251",               t + "251;Патруль;;;\r\n",       2, "№",       UsersCsvFault::BadNumber},
        {"no number",              t + ";Патруль;;;\r\n",          2, "№",       UsersCsvFault::BadNumber},
        {"user twice",             t + "5;Патруль;;;\r\n6;Патруль;;;\r\n05;Патруль;;;\r\n",
                                                                   4, "№",       UsersCsvFault::RepeatedUser},
        {"unknown mode",           t + "1;Охрана;;;\r\n",          2, "Тип",     UsersCsvFault::UnknownType},
        {"blank in a name",        t + "1;Патруль;Иван И;;\r\n",   2, "Имя",     UsersCsvFault::NameCharacter},
        {"point in a name",        t + "1;Патруль;Иван.;;\r\n",    2, "Имя",     UsersCsvFault::NameCharacter},
        {"name too long",          t + "1;Патруль;Абвгдежзий;;\r\n", 2, "Имя",   UsersCsvFault::NameTooLong},
        {"letter beyond F",        t + "1;Патруль;;12G;\r\n",      2, "Код",     UsersCsvFault::CodeCharacter},
        {"13 digits",              t + "1;Патруль;;1234567890ABC;\r\n",
                                                                   2, "Код",     UsersCsvFault::CodeTooLong},
        {"partition 17",           t + "1;Патруль;;;1-3,17\r\n",   2, "Разделы", UsersCsvFault::BadParts},
        {"partition 0",            t + "1;Патруль;;;0\r\n",        2, "Разделы", UsersCsvFault::BadParts},
        {"range backwards",        t + "1;Патруль;;;5-3\r\n",      2, "Разделы", UsersCsvFault::BadParts},
        {"empty item",             t + "1;Патруль;;;1,,3\r\n",     2, "Разделы", UsersCsvFault::BadParts},
    };
    // clang-format on
    const T_Command_DEVICE cfg = FromText(kRichText);
    // The unclosed quote is reported at the row where it opened, with the blank row counted; a
    // long row's extra field is named by its position, 6; comma-separated text is read as one
    // unknown title; and 05 repeats user 5.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A good row before the bad one must not be applied either.
        std::string csv = c.csv;
        // Where a case starts with the full title, a good row for user 3 goes right after it,
        // which moves every later row down by one.
        if (csv.starts_with(t))
            csv.insert(t.size(), "3;Патруль;Новое;ABC;9\r\n");
        const UsersCsvImport result = ImportUsersCsv(cfg, csv);
        ASSERT_EQ(result.problems.size(), 1u) << result.problems.front().text;
        const UsersCsvProblem& p = result.problems.front();
        EXPECT_EQ(p.fault, c.fault) << p.text;
        // Only cases that got the extra row, and whose fault lies below the title, add one; faults
        // in the title stay at row 1.
        EXPECT_EQ(p.row, c.row + (csv.size() != c.csv.size() && c.row > 1 ? 1 : 0));
        EXPECT_EQ(p.column, c.column);
        EXPECT_FALSE(p.text.empty());
        EXPECT_EQ(ConfigTextBytes(result.config), ConfigTextBytes(cfg));
    }
}

TEST(UsersCsvImport, ReportsEveryBadRowAtOnceInRowOrder) {
    // Rows 2 to 4 each hold a fault and all four are reported; within row 4 the type is reported
    // before the partitions, though its column stands after them in the file.
    const UsersCsvImport result =
        ImportUsersCsv(T_Command_DEVICE(), "№;Код;Разделы;Тип\n1;X;1;Патруль\n2;1;1;?\n3;;99;x\n");
    std::vector<std::pair<int, std::string>> got;
    for (const UsersCsvProblem& p : result.problems)
        got.emplace_back(p.row, p.column);
    const std::vector<std::pair<int, std::string>> want = {
        {2, "Код"}, {3, "Тип"}, {4, "Тип"}, {4, "Разделы"}};
    EXPECT_EQ(got, want);
}

// The set for 1-16 is 0x1FFFE, bits 1 to 16 with bit 0 clear, so partition n is bit n. Blanks
// around numbers and repeats are allowed, but 0001 is refused, though a user number of 05 reads as
// 5.
TEST(UsersCsvParts, RangesAndRefusals) {
    struct Case {
        const char* text;
        bool ok;
        TPartsSet parts;
    };
    // clang-format off
    const Case cases[] = {
        {"1-3,5",          true,  PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5)},
        {" 1 - 3 , 5 ",    true,  PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5)},
        {"16",             true,  PartBit(16)},
        {"5,1,1",          true,  PartBit(1) | PartBit(5)},
        {"4-4",            true,  PartBit(4)},
        {"",               true,  0},
        {"1-16",           true,  0x1FFFE},
        {"17",             false, 0},
        {"0-2",            false, 0},
        {"3-1",            false, 0},
        {"1,",             false, 0},
        {"-3",             false, 0},
        {"1--3",           false, 0},
        {"1;2",            false, 0},
        {"0001",           false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from a value that no case expects shows that a refusal leaves zero and a
        // success replaces the whole set.
        TPartsSet parts = 12345;
        EXPECT_EQ(PartsFromText(c.text, parts), c.ok);
        EXPECT_EQ(parts, c.parts);
    }
}

} // namespace
} // namespace zanor
