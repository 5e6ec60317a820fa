#pragma once
// The 250 users as a spreadsheet list and back: the export an installer hands to the site
// owner, and the import of the list he returns, every value through the key table's commit
// rules. Pure functions of the configuration, so the tool and the window share them.

#include "model/DeviceConfig.h"

#include <string>
#include <string_view>
#include <vector>

namespace zanor {

// The list's columns in the order the export writes them; the titles are UTF-8.
enum UsersCsvColumn : int {
    kUsersColNumber,
    kUsersColType,
    kUsersColName,
    kUsersColCode,
    kUsersColParts,
    kUsersColCount,
};
inline constexpr std::string_view kUsersCsvTitles[kUsersColCount] = {"№", "Тип", "Имя", "Код",
                                                                     "Разделы"};

enum class UsersCsvFault {
    NoTitleRow,     // nothing but blank rows
    UnknownColumn,  // a title that is none of the five
    RepeatedColumn, // a title given twice
    NoNumberColumn, // without "№" no row says whose it is
    FieldCount,     // a row with more or fewer fields than titles
    UnclosedQuote,  // a quoted field runs to the end of the file
    TextAfterQuote, // "ab"c
    NotWindows1251, // a character the panel cannot store
    BadNumber,      // not a user number 1..250
    RepeatedUser,   // a second row for the same user
    UnknownType,    // not a name of the user-type catalogue
    NameCharacter,  // a character the name editor does not take
    NameTooLong,    // longer than the user's mode allows
    CodeCharacter,  // not a hexadecimal digit or "*"
    CodeTooLong,    // more than 12 characters
    CodeHeld,       // another user holds the code
    BadParts,       // not partitions 1..16 as "1-3,5"
};

struct UsersCsvProblem {
    int row = 0;        // the row as a spreadsheet numbers it: 1 is the title row
    std::string column; // UTF-8: the column's title, or its position (from 1) past the titles
    UsersCsvFault fault = UsersCsvFault::NoTitleRow;
    std::string text; // UTF-8, for people
};

struct [[nodiscard]] UsersCsvImport {
    // The configuration with the rows applied; with any problem, the configuration as given.
    T_Command_DEVICE config;
    std::vector<UsersCsvProblem> problems; // in row order
    bool Ok() const { return problems.empty(); }
};

// The title row and one row per user 1..250, UTF-8, fields separated by ";", CR LF after
// every row; a field holding ";", a quote, a line break or an outer blank is quoted.
std::string UsersToCsv(const T_Command_DEVICE& cfg);

// Applies the rows of a list to a copy of `cfg`. The bytes may be UTF-8 with or without a
// byte-order mark, or Windows-1251 (taken when they are not UTF-8); rows end in CR LF, LF or
// CR. The title row names the columns present, in any order; "№" is required and a column
// left out keeps today's values. Rows come in any order, blank rows are skipped. A value equal
// to today's is left alone, so a list exported from a file brings back exactly that file; a
// changed value goes through the key table's commit rules, and the duplicate-code rule is
// applied to the users as the whole list leaves them (two users may swap codes).
UsersCsvImport ImportUsersCsv(const T_Command_DEVICE& cfg, std::string_view csv);

// Partitions written as PartsToText writes them ("1-3,5", blanks allowed around the numbers),
// or false when the text names anything but partitions 1..16 in ascending ranges.
[[nodiscard]] bool PartsFromText(std::string_view text, TPartsSet& parts);

} // namespace zanor
