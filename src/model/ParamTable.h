#pragma once
// The panel's thirty parameter commands and the record that holds one command instance.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zanor {

// Kind of a command's first or second value.
enum TParamKind : std::uint8_t {
    pkNone = 0,
    pkNumber = 1, // decimal number, range-checked on reading
    pkText = 2,   // one text item, blanks/commas/dashes/digits allowed, no point
    pkPhrase = 3, // words and points up to the line end
    pkList = 4,   // up to 16 numbers in the list slots
};

// Row numbers of ParamTable: a command's identity everywhere.
enum TCommandRow : std::uint8_t {
    CMD_HEADER = 0,
    CMD_VERSION = 1,
    CMD_READ_ENABLE = 2,
    CMD_FILE_KEY = 3,
    CMD_PASSWORD = 4,
    CMD_DEVICE_NAME = 5,
    CMD_SMS_CODING = 6,
    CMD_ARM_NO_LINK = 7,
    CMD_LOG_ENABLE = 8,
    CMD_BUZZER_LEVEL = 9,
    CMD_SIREN_TIME = 10,
    CMD_SIREN_PARTS = 11,
    CMD_ACCEL_LEVEL = 12,
    CMD_EXT_INDIC_TIME = 13,
    CMD_LOOP_NAME = 14,
    CMD_LOOP_MODE = 15,
    CMD_EXIT_DELAY = 16,
    CMD_RELAY_MODE = 17,
    CMD_RELAY_PARTS = 18,
    CMD_RELAY_PANIC = 19,
    CMD_USER_KEY = 20,
    CMD_ALARM_REPEAT = 21,
    CMD_KEY_DISARM = 22,
    CMD_ENTRY_MESSAGE = 23,
    CMD_LOOP_PART = 24,
    CMD_EXT_INDIC_PART = 25,
    CMD_KEY_PARTS = 26,
    CMD_RELAY_TAMPER = 27,
    CMD_BACKUP_SIGNAL = 28,
    CMD_END = 29,
};

inline constexpr int kParamRowCount = 30;
inline constexpr int kListSlots = 16;

// One row of ParamTable. The keyword is ASCII and written to the file as it is; the description
// is a program text (UTF-8) that documents the row and is never written.
struct TParamImage {
    std::string_view Keyword; // matched without regard to ASCII case; empty for rows 0 and 29
    std::uint8_t FirstIndex;
    std::uint8_t LastIndex; // equal to FirstIndex (both 0): one record without item number
    std::uint8_t Kind1;
    std::int32_t Min1, Default1, Max1;
    std::uint8_t Kind2;
    std::int32_t Min2, Default2, Max2;
    std::string_view Description; // "; ..." comment documenting the row; row 0: the header text
};

extern const std::array<TParamImage, kParamRowCount> ParamTable;

// Number of records (items) of a row.
int RowItemCount(int row);

// Min (which = 0), default (1) or max (2) of value 1 or 2 of a row; 0 for anything else.
std::int32_t ParamLimit(int row, int valueNo, int which);

// One command for one item number.
class T_Command {
public:
    T_Command() = default;
    T_Command(int row, int index);

    // Back to the row's defaults; Command and Index stay.
    void Reset() { ResetTo(ParamLimit(Command, 1, 1), ParamLimit(Command, 2, 1)); }
    // The same with the row's two defaults already at hand (resetting a whole list).
    void ResetTo(std::int32_t default1, std::int32_t default2) {
        Value1 = default1;
        Value2 = default2;
        Text1.clear();
        Text2.clear();
        List.fill(0);
    }

    std::uint8_t GetCommand() const { return Command; }
    void SetCommand(std::uint8_t row) { Command = row; }
    std::int32_t GetIndex() const { return Index; }
    void SetIndex(std::int32_t index) { Index = index; }

    // n = 0 addresses Index, 1 Value1, 2 Value2; other n: 0 / nothing.
    std::int32_t GetValue(int n) const {
        return n == 1 ? Value1 : n == 2 ? Value2 : n == 0 ? Index : 0;
    }
    void SetValue(int n, std::int32_t value) {
        if (n == 1)
            Value1 = value;
        else if (n == 2)
            Value2 = value;
        else if (n == 0)
            Index = value;
    }

    // n = 1 Text1, 2 Text2; other n: empty / nothing.
    const std::string& GetText(int n) const {
        static const std::string empty;
        return n == 1 ? Text1 : n == 2 ? Text2 : empty;
    }
    void SetText(int n, std::string text) {
        if (n == 1)
            Text1 = std::move(text);
        else if (n == 2)
            Text2 = std::move(text);
    }
    // The same from a view, copied into the text's own storage (no temporary string).
    void AssignText(int n, std::string_view text) {
        if (n == 1)
            CopyInto(Text1, text);
        else if (n == 2)
            CopyInto(Text2, text);
    }

    // Slots 1..16; other i: 0 / nothing.
    std::int32_t GetListItem(int i) const { return i >= 1 && i <= kListSlots ? List[i - 1] : 0; }
    void SetListItem(int i, std::int32_t value) {
        if (i >= 1 && i <= kListSlots)
            List[i - 1] = value;
    }

    void Assign(const T_Command& other) { *this = other; }

private:
    // Appending to a cleared text is a plain copy; assign also allows for a view into the
    // text itself, which costs more and is only needed then.
    static void CopyInto(std::string& to, std::string_view text) {
        const auto at = [](const char* p) {
            return reinterpret_cast<std::uintptr_t>(p);
        };
        if (at(text.data()) >= at(to.data()) && at(text.data()) <= at(to.data() + to.size())) {
            to.assign(text);
        } else {
            to.clear();
            to.append(text);
        }
    }

    std::uint8_t Command = 0;
    std::int32_t Index = 0;
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;
    std::string Text1;
    std::string Text2;
    std::array<std::int32_t, kListSlots> List{};
};

} // namespace zanor
