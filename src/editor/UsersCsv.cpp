/*
 * Turns the user table of a configuration into a semicolon-separated list and reads such a list
 * back into a copy of the configuration. Export walks every user and quotes fields through
 * CsvField. Import hands the bytes to an Importer: SplitRows cuts them into rows, the first
 * non-blank row maps titles to columns, and each later row passes its fields through per-column
 * checks that record problems instead of stopping. Code changes are held back until every row is
 * read, then committed together by CommitCodes. ImportUsersCsv keeps the result only when no
 * problem at all was recorded.
 */
#include "editor/UsersCsv.h"

#include "editor/TableRules.h"
#include "editor/TestLit.h"
#include "model/Catalogues.h"
#include "textformat/Cp1251.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zanor {

namespace {

// Separator between fields on export and import; EndsField also treats it as the end of an
// unquoted field.
constexpr char kSeparator = ';';
// Stripped from the start of the input before splitting; its presence alone marks the bytes as
// UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Written as the first row of every export, and quoted in the messages about a missing title row
// or an unknown column.
constexpr std::string_view kTitleRow = "№;Тип;Имя;Код;Разделы";

// ---- Splitting the bytes into rows and fields (RFC 4180 with ";") ------------------------

struct CsvRow {
    int row = 0;                     // counted from 1, blank rows included
    std::vector<std::string> fields; // raw bytes, quotes removed
    int badField = -1;               // the field with a quoting fault, or -1
    // Meaningful only while badField is set; it tells QuotingFine which of the two messages to
    // report.
    UsersCsvFault quoteFault = UsersCsvFault::UnclosedQuote;

    // A bare line break (one empty field) or a row of separators only, such as ";;", is blank and
    // skipped. A row with a quoting fault is never blank, so its fault still gets reported.
    bool Blank() const {
        return badField < 0 && std::all_of(fields.begin(), fields.end(),
                                           [](const std::string& f) { return f.empty(); });
    }
};

// CR and LF end a field as well as the separator, so an unquoted field stops at a line break and
// the row ends there.
bool EndsField(char c) {
    return c == kSeparator || c == '\r' || c == '\n';
}

// Scans the bytes once: each pass of the outer loop yields one row, each pass of the inner loop
// one field. Rows end at CR LF, a lone LF or a lone CR. Empty input gives no rows, and a last row
// without a line break is still kept.
std::vector<CsvRow> SplitRows(std::string_view s) {
    std::vector<CsvRow> rows;
    std::size_t i = 0;
    while (i < s.size()) {
        CsvRow& row = rows.emplace_back();
        // The number is the row's position in the list, so a row holding a quoted line break
        // counts once although it spans two lines of text.
        row.row = static_cast<int>(rows.size());
        for (;;) {
            std::string field;
            // Quoting is recognised only at the very start of a field; a quote later in a field is
            // kept as an ordinary character by the loop below.
            if (i < s.size() && s[i] == '"') {
                bool closed = false;
                for (++i; i < s.size(); ++i) {
                    if (s[i] != '"') {
                        field += s[i];
                    } else if (i + 1 < s.size() && s[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        ++i;
                        closed = true;
                        break;
                    }
                }
                // An unclosed quote has consumed everything to the end of the input, so this row
                // is necessarily the last one.
                if (!closed && row.badField < 0) {
                    row.badField = static_cast<int>(row.fields.size());
                    row.quoteFault = UsersCsvFault::UnclosedQuote;
                } else if (i < s.size() && !EndsField(s[i]) && row.badField < 0) {
                    row.badField = static_cast<int>(row.fields.size());
                    row.quoteFault = UsersCsvFault::TextAfterQuote;
                }
            }
            // Reads an unquoted field, or the rest after a quoted one, up to the next separator or
            // line break.
            while (i < s.size() && !EndsField(s[i]))
                field += s[i++];
            row.fields.push_back(std::move(field));
            // A separator starts another field of the same row, so "a;" ends with an empty second
            // field.
            if (i < s.size() && s[i] == kSeparator) {
                ++i;
                continue;
            }
            // CR is skipped first and LF after it, so CR LF counts as one line end and not as an
            // extra blank row.
            if (i < s.size() && s[i] == '\r')
                ++i;
            if (i < s.size() && s[i] == '\n')
                ++i;
            break;
        }
    }
    return rows;
}

// ---- Values ------------------------------------------------------------------------------

std::string_view TrimBlanks(std::string_view s) {
    // Only spaces and tabs are trimmed; other control characters stay part of the value.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal number of at most three digits (anything longer is out of every range here).
std::optional<int> SmallNumber(std::string_view s) {
    // Blanks around the digits are allowed, so " 12 " gives 12. Signs, empty text and four or more
    // digits give nullopt, which also keeps n far from overflow.
    s = TrimBlanks(s);
    if (s.empty() || s.size() > 3)
        return std::nullopt;
    int n = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string UserTypeName(int type) {
    // The catalogue caption of the type as UTF-8, used for export and in messages.
    return std::string(CaptionName(UserTypeCaption(type)));
}

int NameLimit(int type) {
    // Type 0 gets the full text limit, every other type one character less.
    return type == 0 ? kKeyTextLimit : kKeyTextLimit - 1; // the mark takes one character
}

// The first character outside the set, or nullopt.
std::optional<char> ForeignChar(std::string_view cp1251, InputRule rule) {
    // The backspace character is refused even if the rule's set would let it through. The byte
    // returned is still Windows-1251, which Quoted converts for the message.
    const TCharSet& set = RuleCharSet(rule);
    for (const char c : cp1251)
        if (c == '\b' || !set.test(static_cast<unsigned char>(c)))
            return c;
    return std::nullopt;
}

std::string Quoted(char cp1251) {
    // Converts one Windows-1251 character to UTF-8 and wraps it in guillemets for a message.
    return "«" + Cp1251ToUtf8(std::string_view(&cp1251, 1)) + "»";
}

std::string CsvField(std::string_view utf8) {
    // Quoting is needed when the text holds the separator, a quote or a line break, or starts or
    // ends with a space, so SplitRows and TrimBlanks give back the same text: a"b becomes "a""b".
    // An empty field stays unquoted.
    const bool quote = utf8.find_first_of(";\"\r\n") != std::string_view::npos ||
                       (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quote)
        return std::string(utf8);
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// ---- The import ------------------------------------------------------------------------------

class Importer {
public:
    // Keeps its own copy of the configuration, to which all rows are applied. Titles and type
    // names are stored upper-cased in Windows-1251, so fields decoded from either encoding compare
    // case-blind with one string comparison.
    explicit Importer(const T_Command_DEVICE& cfg) : Cfg(cfg) {
        for (int c = 0; c < kUsersColCount; ++c)
            Titles[c] = Cp1251UpperText(Utf8ToCp1251Lossy(kUsersCsvTitles[c]));
        for (const R_NAME_Type& entry : UserTypeCatalogue())
            TypeNames.emplace_back(Cp1251UpperText(Utf8ToCp1251Lossy(CaptionName(entry.Caption))),
                                   entry.Value);
    }

    // Call once per Importer: titles, users and pending codes accumulate in its members.
    std::vector<UsersCsvProblem> Run(std::string_view csv) {
        if (csv.starts_with(kByteOrderMark)) {
            csv.remove_prefix(kByteOrderMark.size());
            Utf8 = true;
        } else {
            // Without a byte-order mark, the bytes count as UTF-8 only if they are valid UTF-8;
            // otherwise every field is taken as Windows-1251 as it stands.
            Utf8 = IsUtf8(csv);
        }
        std::vector<CsvRow> rows = SplitRows(csv);
        auto row = rows.begin();
        // Blank rows before the titles are skipped, so the first non-blank row is always taken as
        // the title row.
        while (row != rows.end() && row->Blank())
            ++row;
        if (row == rows.end()) {
            // With no title row there is nothing to point at, so the problem goes on row 1 under
            // the number column.
            Report(1, std::string(kUsersCsvTitles[kUsersColNumber]), UsersCsvFault::NoTitleRow,
                   "нет строки заголовков; первая строка списка: " + std::string(kTitleRow));
            return std::move(Problems);
        }
        // Any fault in the titles stops the import before a single row is applied, since the rows'
        // columns would be unknown.
        if (!ReadTitles(*row))
            return std::move(Problems);
        for (++row; row != rows.end(); ++row)
            if (!row->Blank())
                ApplyRow(*row);
        // Codes go last, after every row is read, so the duplicate check sees the final state of
        // all users.
        CommitCodes();
        // A stable sort by row keeps each row's problems in the order found, and moves the code
        // problems reported by CommitCodes back among their rows.
        std::stable_sort(
            Problems.begin(), Problems.end(),
            [](const UsersCsvProblem& a, const UsersCsvProblem& b) { return a.row < b.row; });
        return std::move(Problems);
    }

    // Access to the copy with all rows applied, for ImportUsersCsv to move out.
    T_Command_DEVICE& Config() { return Cfg; }

private:
    struct PendingCode {
        int user;
        int row;
        std::string code; // upper-cased as the code editor leaves it
    };

    T_Command_DEVICE Cfg;
    // Upper-case Windows-1251 forms of the titles and of the user types' names, to match fields
    // in either letter case.
    std::array<std::string, kUsersColCount> Titles;
    std::vector<std::pair<std::string, int>> TypeNames;
    // Set by Run before splitting; decides whether Decode converts fields from UTF-8.
    bool Utf8 = true;
    std::vector<int> ColumnOf; // per field of a row: its UsersCsvColumn, -1 for none
    // Per column: the index of the field that holds it, or -1 when the title row lacks it; filled
    // in ReadTitles.
    std::array<int, kUsersColCount> FieldOf{};
    // Sized kKeyCount + 1 so a user number 1..kKeyCount indexes it directly; slot 0 stays unused.
    std::array<int, kKeyCount + 1> RowOfUser{}; // per user: the row that set it, 0 for none
    // Codes that differ from the stored ones, in row order, waiting for CommitCodes.
    std::vector<PendingCode> Codes;
    std::vector<UsersCsvProblem> Problems;

    void Report(int row, std::string column, UsersCsvFault fault, std::string text) {
        Problems.push_back({row, std::move(column), fault, std::move(text)});
    }

    // A field is named by its column's title, or by its position counted from 1 when it lies past
    // the titles or under a title that was not accepted.
    std::string ColumnName(std::size_t field) const {
        if (field < ColumnOf.size() && ColumnOf[field] >= 0)
            return std::string(kUsersCsvTitles[ColumnOf[field]]);
        return std::to_string(field + 1);
    }

    void ReportAt(const CsvRow& row, std::size_t field, UsersCsvFault fault, std::string text) {
        Report(row.row, ColumnName(field), fault, std::move(text));
    }

    // The field as Windows-1251 bytes, or nullopt after reporting a character the panel lacks.
    std::optional<std::string> Decode(const CsvRow& row, std::size_t field) {
        // Windows-1251 input is taken unchecked; only UTF-8 input can hold a character the panel
        // cannot store.
        if (!Utf8)
            return row.fields[field];
        Cp1251Conversion c = Utf8ToCp1251(row.fields[field]);
        if (c.ok)
            return std::move(c.text);
        ReportAt(row, field, UsersCsvFault::NotWindows1251,
                 "символ не из кодировки Windows-1251: в конфигурации его не сохранить");
        return std::nullopt;
    }

    // Reports the row's quoting fault once and tells the caller to skip the whole row.
    bool QuotingFine(const CsvRow& row) {
        if (row.badField < 0)
            return true;
        ReportAt(row, static_cast<std::size_t>(row.badField), row.quoteFault,
                 row.quoteFault == UsersCsvFault::UnclosedQuote
                     ? "кавычка не закрыта до конца файла"
                     : "после закрывающей кавычки идёт текст; кавычку внутри поля пишут дважды");
        return false;
    }

    bool ReadTitles(const CsvRow& row) {
        // Reset before anything else, so every column counts as absent if the title row fails.
        FieldOf.fill(-1);
        if (!QuotingFine(row))
            return false;
        bool fine = true;
        for (std::size_t f = 0; f < row.fields.size(); ++f) {
            // One entry per field, even for a failed title, so ColumnOf stays aligned with the
            // fields and its size is the field count every row must match.
            ColumnOf.push_back(-1);
            const std::optional<std::string> title = Decode(row, f);
            if (!title) {
                fine = false;
                // Keeps going after a fault, so every bad title of the row is reported in one
                // pass.
                continue;
            }
            const std::string wanted = Cp1251UpperText(TrimBlanks(*title));
            const auto known = std::find(Titles.begin(), Titles.end(), wanted);
            const int column = known == Titles.end() ? -1 : int(known - Titles.begin());
            // The trimmed title as written becomes the problem's column, so the message points at
            // the text in the list.
            const std::string shown = Cp1251ToUtf8(TrimBlanks(*title));
            if (column < 0) {
                Report(row.row, shown, UsersCsvFault::UnknownColumn,
                       "неизвестный столбец; столбцы списка: " + std::string(kTitleRow) +
                           " (через \";\")");
                fine = false;
            } else if (FieldOf[column] >= 0) {
                Report(row.row, shown, UsersCsvFault::RepeatedColumn, "столбец задан дважды");
                fine = false;
            } else {
                FieldOf[column] = static_cast<int>(f);
                ColumnOf.back() = column;
            }
        }
        // Checked only when every title was fine, so it is not added on top of other title faults.
        if (fine && FieldOf[kUsersColNumber] < 0) {
            Report(row.row, std::string(kUsersCsvTitles[kUsersColNumber]),
                   UsersCsvFault::NoNumberColumn,
                   "нет столбца \"№\": без номера не узнать, чья это строка");
            fine = false;
        }
        return fine;
    }

    // The field of a column in a row, or nullopt when the list has no such column or the field
    // was already reported.
    std::optional<std::string> Field(const CsvRow& row, int column) {
        // An absent column yields nullopt, which every Apply method takes as keeping the current
        // value.
        if (FieldOf[column] < 0)
            return std::nullopt;
        return Decode(row, static_cast<std::size_t>(FieldOf[column]));
    }

    void ApplyRow(const CsvRow& row) {
        if (!QuotingFine(row))
            return;
        // A row with another field count is rejected whole, since its fields cannot be matched to
        // columns. With five titles and three fields, first is 3 and the problem is named after
        // the fourth title; with six fields it is named "6".
        if (row.fields.size() != ColumnOf.size()) {
            const std::size_t first = std::min(row.fields.size(), ColumnOf.size());
            ReportAt(row, first, UsersCsvFault::FieldCount,
                     "в строке " + std::to_string(row.fields.size()) + " пол" +
                         (row.fields.size() == 1 ? "е" : "ей") + ", а столбцов " +
                         std::to_string(ColumnOf.size()));
            return;
        }
        // A number field that failed to decode drops the row without another report, since Decode
        // already made one.
        const std::optional<std::string> numberText = Field(row, kUsersColNumber);
        if (!numberText)
            return;
        const std::optional<int> user = SmallNumber(*numberText);
        if (!user || *user < 1 || *user > kKeyCount) {
            ReportAt(row, FieldOf[kUsersColNumber], UsersCsvFault::BadNumber,
                     "номер пользователя — число от 1 до " + std::to_string(kKeyCount));
            return;
        }
        // Only the first row for a user is applied; a later one is reported together with the row
        // that set the user.
        if (const int earlier = RowOfUser[*user]; earlier != 0) {
            ReportAt(row, FieldOf[kUsersColNumber], UsersCsvFault::RepeatedUser,
                     "пользователь №" + std::to_string(*user) + " уже задан в строке " +
                         std::to_string(earlier));
            return;
        }
        // The user is marked before any field is applied, so even a row whose other fields fail
        // blocks a second row for that user.
        RowOfUser[*user] = row.row;
        // Type comes before name, because the name's length limit depends on the type just
        // applied.
        ApplyType(row, *user);
        ApplyName(row, *user);
        ApplyCode(row, *user);
        ApplyParts(row, *user);
    }

    // The user type whose catalogue name the text is, letter case aside.
    std::optional<int> UserTypeFromName(std::string_view cp1251) const {
        // Compared in the same upper-case form as TypeNames, after trimming blanks.
        const std::string wanted = Cp1251UpperText(TrimBlanks(cp1251));
        for (const auto& [name, type] : TypeNames)
            if (name == wanted)
                return type;
        return std::nullopt;
    }

    void ApplyType(const CsvRow& row, int user) {
        const std::optional<std::string> text = Field(row, kUsersColType);
        if (!text)
            return;
        const std::optional<int> type = UserTypeFromName(*text);
        if (!type) {
            std::string names;
            // The message lists every catalogue name, comma-separated, in catalogue order.
            for (const R_NAME_Type& entry : UserTypeCatalogue())
                names += (names.empty() ? "" : ", ") + std::string(CaptionName(entry.Caption));
            ReportAt(row, FieldOf[kUsersColType], UsersCsvFault::UnknownType,
                     "неизвестный режим работы; возможны: " + names);
            return;
        }
        // Setting the same type again would cut a long name read from a file.
        if (*type != Cfg.GetKeyType(user))
            Cfg.SetKeyType(user, *type);
    }

    void ApplyName(const CsvRow& row, int user) {
        const std::optional<std::string> name = Field(row, kUsersColName);
        // A name equal byte for byte to the stored one is left alone without checks, so a stored
        // name the rules would now refuse survives a round trip.
        if (!name || *name == Cfg.GetKeyName(user))
            return;
        const std::size_t field = FieldOf[kUsersColName];
        if (const std::optional<char> c = ForeignChar(*name, InputRule::Text)) {
            ReportAt(row, field, UsersCsvFault::NameCharacter,
                     "символ " + Quoted(*c) +
                         " не принимается в имени: только буквы, цифры и знаки [\\]^_`{|}~");
            return;
        }
        const int type = Cfg.GetKeyType(user);
        // Counted in Windows-1251 bytes, one per character: type 0 allows kKeyTextLimit
        // characters, any other type one less.
        if (name->size() > static_cast<std::size_t>(NameLimit(type))) {
            ReportAt(row, field, UsersCsvFault::NameTooLong,
                     "имя длиннее " + std::to_string(NameLimit(type)) +
                         " символов, больше не помещается в режиме \"" + UserTypeName(type) + "\"");
            return;
        }
        Cfg.SetKeyName(user, *name);
    }

    void ApplyCode(const CsvRow& row, int user) {
        const std::optional<std::string> text = Field(row, kUsersColCode);
        if (!text)
            return;
        const std::string_view typed = TrimBlanks(*text);
        // The trimmed text is compared before upper-casing, so an unchanged code skips every
        // check.
        if (typed == Cfg.GetKeyCode(user))
            return;
        const std::size_t field = FieldOf[kUsersColCode];
        if (ForeignChar(typed, InputRule::HexAndStar)) {
            ReportAt(row, field, UsersCsvFault::CodeCharacter,
                     "код — шестнадцатеричные цифры 0-9, A-F; \"*\" скрывает код");
            return;
        }
        if (typed.size() > static_cast<std::size_t>(kKeyCodeLength)) {
            ReportAt(row, field, UsersCsvFault::CodeTooLong,
                     "код длиннее " + std::to_string(kKeyCodeLength) + " символов");
            return;
        }
        // The code editor upper-cases what is typed; the stored codes are compared that way.
        std::string code = Cp1251UpperText(typed);
        // Queued only when the upper-cased code, normalised, still differs from the stored one; it
        // is queued in its upper-cased form.
        if (NormaliseKeyCode(code) != Cfg.GetKeyCode(user))
            Codes.push_back({user, row.row, std::move(code)});
    }

    void ApplyParts(const CsvRow& row, int user) {
        const std::optional<std::string> text = Field(row, kUsersColParts);
        if (!text)
            return;
        TPartsSet parts = 0;
        // Blank text is accepted as the empty set, so an empty field clears the user's partitions.
        if (!PartsFromText(*text, parts)) {
            ReportAt(row, FieldOf[kUsersColParts], UsersCsvFault::BadParts,
                     "разделы — номера от 1 до " + std::to_string(kPartCount) +
                         " и диапазоны через запятую, например 1-3,5");
            return;
        }
        // Slots are rewritten only for a different set: a list read from a file keeps its order.
        if (PartsToText(parts) != PartsToText(Cfg.GetKeyParts(user)))
            Cfg.SetKeyParts(user, parts);
    }

    // Every changed code leaves its user first, so the duplicate rule sees the users as the list
    // leaves them: a code is refused only when a user keeps or takes it too.
    void CommitCodes() {
        // First pass: every changed user's code is cleared. When users 1 and 2 swap codes, user 1
        // can then take user 2's old code, because at that moment user 2 holds nothing.
        for (const PendingCode& p : Codes)
            Cfg.SetKeyCode(p.user, std::string());
        // Second pass, in row order; a refusal names the holder, and as a problem it makes
        // ImportUsersCsv return the configuration as given.
        for (const PendingCode& p : Codes) {
            const KeyCodeCommit result = CommitKeyCode(Cfg, p.user, p.code);
            if (!result.stored)
                Report(p.row, std::string(kUsersCsvTitles[kUsersColCode]), UsersCsvFault::CodeHeld,
                       "Повтор (ключ №" + std::to_string(result.holder) + ")");
        }
    }
};

} // namespace

bool PartsFromText(std::string_view text, TPartsSet& parts) {
    // Cleared first, so a false result leaves parts empty; the parsed set is stored only after
    // every item has passed.
    parts = 0;
    if (TrimBlanks(text).empty())
        return true;
    TPartsSet set = 0;
    while (true) {
        // Each comma-separated item is one number or a range; for "1-3,5" the first item sets bits
        // 1, 2 and 3, the second bit 5.
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t dash = item.find('-');
        const std::optional<int> first = SmallNumber(item.substr(0, dash));
        const std::optional<int> last =
            dash == std::string_view::npos ? first : SmallNumber(item.substr(dash + 1));
        // A reversed range such as 3-1, a 0, a number past kPartCount, or an empty item as after a
        // trailing comma fails the whole text.
        if (!first || !last || *first < 1 || *last > kPartCount || *first > *last)
            return false;
        for (int p = *first; p <= *last; ++p)
            set |= PartBit(p);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    parts = set;
    return true;
}

std::string UsersToCsv(const T_Command_DEVICE& cfg) {
    std::string out;
    // About 64 bytes per row is only an estimate; the string still grows if rows are longer.
    out.reserve(64 * (kKeyCount + 1));
    // The title row always lists all five columns, so an exported list imports back unchanged.
    out.append(kTitleRow).append("\r\n");
    for (int user = 1; user <= kKeyCount; ++user) {
        out += std::to_string(user);
        out += kSeparator;
        out += CsvField(UserTypeName(cfg.GetKeyType(user)));
        out += kSeparator;
        // Names and codes are held in Windows-1251 and written as UTF-8, so the list is UTF-8
        // without a byte-order mark.
        out += CsvField(Cp1251ToUtf8(cfg.GetKeyName(user)));
        out += kSeparator;
        out += CsvField(Cp1251ToUtf8(cfg.GetKeyCode(user)));
        out += kSeparator;
        // Partitions bypass CsvField and are written in the form PartsFromText reads back.
        out += PartsToText(cfg.GetKeyParts(user));
        out += "\r\n";
    }
    return out;
}

UsersCsvImport ImportUsersCsv(const T_Command_DEVICE& cfg, std::string_view csv) {
    // A fresh Importer for each call, since Run accumulates state in it.
    Importer importer(cfg);
    std::vector<UsersCsvProblem> problems = importer.Run(csv);
    // With any problem the given configuration comes back, so a list is never applied partly.
    if (!problems.empty())
        return {cfg, std::move(problems)};
    return {std::move(importer.Config()), {}};
}

} // namespace zanor
