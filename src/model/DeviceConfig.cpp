/*
 * Keeps a panel configuration as one list of T_Command records per parameter row, and turns it
 * into typed values. Texts, flags, numbers, partition sets and key names are read from and written
 * to the numbered values, texts and list slots of those records. The constructor creates each
 * row's items, numbered from the row's FirstIndex, and then applies SetDefault. Per-item accessors
 * go through Item, and when it gives null they read 0 or empty and ignore writes. PartsToText and
 * NumbersToText turn sets into text.
 */
#include "model/DeviceConfig.h"

#include "model/Catalogues.h"

namespace zanor {

// Writes runs of consecutive partitions as ranges: partitions 1, 2, 3 and 5 give "1-3,5", 4 and 5
// alone give "4-5", and an empty set gives an empty string.
std::string PartsToText(TPartsSet set) {
    std::string out;
    int p = 1;
    while (p <= kPartCount) {
        if (!(set & PartBit(p))) {
            ++p;
            continue;
        }
        int last = p;
        while (last + 1 <= kPartCount && (set & PartBit(last + 1)))
            ++last;
        if (!out.empty())
            out += ',';
        out += std::to_string(p);
        if (last > p) {
            out += '-';
            out += std::to_string(last);
        }
        p = last + 1;
    }
    return out;
}

// Lists the set numbers from 1 upward without ranges, and index 0 is never shown: {1, 2, 4} gives
// "1,2,4".
std::string NumbersToText(const TNumbersSet& set) {
    std::string out;
    for (int n = 1; n < static_cast<int>(set.size()); ++n) {
        if (!set[n])
            continue;
        if (!out.empty())
            out += ',';
        out += std::to_string(n);
    }
    return out;
}

T_Command_DEVICE::T_Command_DEVICE() {
    for (int row = 0; row < kParamRowCount; ++row) {
        const int first = ParamTable[row].FirstIndex;
        const int count = RowItemCount(row);
        // Item j of a row carries the number FirstIndex + j.
        Lists[row].reserve(count);
        for (int j = 0; j < count; ++j)
            Lists[row].emplace_back(row, first + j);
    }
    // A new configuration is the default configuration, special defaults included.
    SetDefault();
}

// Resets every record to the row's two defaults from ParamLimit, then overwrites the rows whose
// defaults differ, so each call returns the configuration to the same state.
void T_Command_DEVICE::SetDefault() {
    for (int row = 0; row < kParamRowCount; ++row) {
        const std::int32_t default1 = ParamLimit(row, 1, 1), default2 = ParamLimit(row, 2, 1);
        for (T_Command& rec : Lists[row])
            rec.ResetTo(default1, default2);
        switch (row) {
        case CMD_VERSION:
            Lists[row][0].SetText(1, "Config QZT7 soft v.3.0");
            break;
        case CMD_RELAY_MODE: {
            // Default modes of the four relays, relay 1 first.
            static constexpr std::int32_t modes[kRelayCount] = {4, 2, 0, 0};
            for (int r = 0; r < kRelayCount; ++r)
                Lists[row][r].SetValue(1, modes[r]);
            break;
        }
        // Relays 1 and 2 follow partition 1, and relays 3 and 4 follow none; SetReleParts clears
        // the slots before filling them.
        case CMD_RELAY_PARTS:
            SetReleParts(1, PartBit(1));
            SetReleParts(2, PartBit(1));
            SetReleParts(3, 0);
            SetReleParts(4, 0);
            break;
        case CMD_LOOP_PART:
            // Every loop moved to partition 1 in turn: the lists are empty, so loop n takes slot n.
            for (int loop = 1; loop <= kLoopCount; ++loop)
                Lists[row][0].SetListItem(loop, loop);
            break;
        case CMD_EXT_INDIC_PART:
            SetExtIndicPart(1);
            break;
        case CMD_KEY_PARTS:
            // Every key in partition 1; the reset lists are empty, so that is slot 1.
            for (T_Command& rec : Lists[row])
                rec.SetListItem(1, 1);
            break;
        default:
            break;
        }
    }
}

// --- 1. texts of single records

std::string T_Command_DEVICE::GetVersion() const {
    return Lists[CMD_VERSION][0].GetText(1);
}
void T_Command_DEVICE::SetVersion(std::string text) {
    Lists[CMD_VERSION][0].SetText(1, std::move(text));
}
std::string T_Command_DEVICE::GetPasswordCommand() const {
    return Lists[CMD_PASSWORD][0].GetText(1);
}
void T_Command_DEVICE::SetPasswordCommand(std::string text) {
    Lists[CMD_PASSWORD][0].SetText(1, std::move(text));
}
std::string T_Command_DEVICE::GetFileKey(int keyNo) const {
    const T_Command* rec = Item(CMD_FILE_KEY, keyNo);
    return rec ? rec->GetText(1) : std::string();
}
void T_Command_DEVICE::SetFileKey(int keyNo, std::string text) {
    if (T_Command* rec = Item(CMD_FILE_KEY, keyNo))
        rec->SetText(1, std::move(text));
}

// --- 2. flags

bool T_Command_DEVICE::GetArmNoLink() const {
    return SingleValue(CMD_ARM_NO_LINK) != 0;
}
void T_Command_DEVICE::SetArmNoLink(bool on) {
    SetSingleValue(CMD_ARM_NO_LINK, on ? 1 : 0);
}
bool T_Command_DEVICE::GetLogEnable() const {
    return SingleValue(CMD_LOG_ENABLE) != 0;
}
void T_Command_DEVICE::SetLogEnable(bool on) {
    SetSingleValue(CMD_LOG_ENABLE, on ? 1 : 0);
}
bool T_Command_DEVICE::GetKeyDisarm() const {
    return SingleValue(CMD_KEY_DISARM) != 0;
}
void T_Command_DEVICE::SetKeyDisarm(bool on) {
    SetSingleValue(CMD_KEY_DISARM, on ? 1 : 0);
}
bool T_Command_DEVICE::GetEntryMessage() const {
    return SingleValue(CMD_ENTRY_MESSAGE) != 0;
}
void T_Command_DEVICE::SetEntryMessage(bool on) {
    SetSingleValue(CMD_ENTRY_MESSAGE, on ? 1 : 0);
}
bool T_Command_DEVICE::GetRelePanic() const {
    return SingleValue(CMD_RELAY_PANIC) != 0;
}
void T_Command_DEVICE::SetRelePanic(bool on) {
    SetSingleValue(CMD_RELAY_PANIC, on ? 1 : 0);
}
bool T_Command_DEVICE::GetReleTamper() const {
    return SingleValue(CMD_RELAY_TAMPER) != 0;
}
void T_Command_DEVICE::SetReleTamper(bool on) {
    SetSingleValue(CMD_RELAY_TAMPER, on ? 1 : 0);
}

// --- 3. numbers of single records

std::int32_t T_Command_DEVICE::GetBuzzerLevel() const {
    return SingleValue(CMD_BUZZER_LEVEL);
}
void T_Command_DEVICE::SetBuzzerLevel(std::int32_t v) {
    SetSingleValue(CMD_BUZZER_LEVEL, v);
}
std::int32_t T_Command_DEVICE::GetSirenTime() const {
    return SingleValue(CMD_SIREN_TIME);
}
void T_Command_DEVICE::SetSirenTime(std::int32_t v) {
    SetSingleValue(CMD_SIREN_TIME, v);
}
std::int32_t T_Command_DEVICE::GetAccelLevel() const {
    return SingleValue(CMD_ACCEL_LEVEL);
}
void T_Command_DEVICE::SetAccelLevel(std::int32_t v) {
    SetSingleValue(CMD_ACCEL_LEVEL, v);
}
std::int32_t T_Command_DEVICE::GetExtIndicTime() const {
    return SingleValue(CMD_EXT_INDIC_TIME);
}
void T_Command_DEVICE::SetExtIndicTime(std::int32_t v) {
    SetSingleValue(CMD_EXT_INDIC_TIME, v);
}
std::int32_t T_Command_DEVICE::GetAlarmRepeat() const {
    return SingleValue(CMD_ALARM_REPEAT);
}
void T_Command_DEVICE::SetAlarmRepeat(std::int32_t v) {
    SetSingleValue(CMD_ALARM_REPEAT, v);
}
std::int32_t T_Command_DEVICE::GetExtIndicPart() const {
    return SingleValue(CMD_EXT_INDIC_PART);
}
void T_Command_DEVICE::SetExtIndicPart(std::int32_t v) {
    SetSingleValue(CMD_EXT_INDIC_PART, v);
}
std::int32_t T_Command_DEVICE::GetBackupSignal() const {
    return SingleValue(CMD_BACKUP_SIGNAL);
}
// Only 0 and 1 are stored; any other value leaves the record as it was.
void T_Command_DEVICE::SetBackupSignal(std::int32_t v) {
    if (v == 0 || v == 1)
        SetSingleValue(CMD_BACKUP_SIGNAL, v);
}

// --- 4. numbers of one item

namespace {
// A missing item reads 0 and takes no writes, so out-of-range numbers never reach a record.
std::int32_t ValueOf(const T_Command* rec, int n) {
    return rec ? rec->GetValue(n) : 0;
}
void SetValueOf(T_Command* rec, int n, std::int32_t v) {
    if (rec)
        rec->SetValue(n, v);
}
} // namespace

std::int32_t T_Command_DEVICE::GetPartDelay(int part) const {
    return ValueOf(Item(CMD_EXIT_DELAY, part), 1);
}
void T_Command_DEVICE::SetPartDelay(int part, std::int32_t v) {
    SetValueOf(Item(CMD_EXIT_DELAY, part), 1, v);
}
// A loop's mode record holds its type as value 1 and its delay as value 2; the relay mode record
// uses the same layout.
std::int32_t T_Command_DEVICE::GetShleifType(int loop) const {
    return ValueOf(Item(CMD_LOOP_MODE, loop), 1);
}
void T_Command_DEVICE::SetShleifType(int loop, std::int32_t v) {
    SetValueOf(Item(CMD_LOOP_MODE, loop), 1, v);
}
std::int32_t T_Command_DEVICE::GetShleifDelay(int loop) const {
    return ValueOf(Item(CMD_LOOP_MODE, loop), 2);
}
void T_Command_DEVICE::SetShleifDelay(int loop, std::int32_t v) {
    SetValueOf(Item(CMD_LOOP_MODE, loop), 2, v);
}
std::int32_t T_Command_DEVICE::GetReleType(int relay) const {
    return ValueOf(Item(CMD_RELAY_MODE, relay), 1);
}
void T_Command_DEVICE::SetReleType(int relay, std::int32_t v) {
    SetValueOf(Item(CMD_RELAY_MODE, relay), 1, v);
}
std::int32_t T_Command_DEVICE::GetReleDelay(int relay) const {
    return ValueOf(Item(CMD_RELAY_MODE, relay), 2);
}
void T_Command_DEVICE::SetReleDelay(int relay, std::int32_t v) {
    SetValueOf(Item(CMD_RELAY_MODE, relay), 2, v);
}

// --- 6. captions

std::string_view T_Command_DEVICE::GetShleifTypeName(int loop) const {
    // The caption comes from the catalogue, and it is empty for a code the catalogue lacks.
    return LoopTypeCaption(GetShleifType(loop));
}
std::string_view T_Command_DEVICE::GetReleTypeName(int relay) const {
    return RelayModeCaption(GetReleType(relay));
}

// --- 7. loop names

std::string T_Command_DEVICE::GetShleifName(int loop) const {
    const T_Command* rec = Item(CMD_LOOP_NAME, loop);
    return rec ? rec->GetText(1) : std::string();
}
void T_Command_DEVICE::SetShleifName(int loop, std::string name) {
    if (T_Command* rec = Item(CMD_LOOP_NAME, loop))
        rec->SetText(1, std::move(name));
}

// --- 8. partition sets

TPartsSet T_Command_DEVICE::SlotsToSet(const T_Command& rec) {
    // Empty slots hold 0 and are skipped, as is any value outside 1..31; slots holding 3, 1 and 3
    // give the set of partitions 1 and 3.
    TPartsSet set = 0;
    for (int i = 1; i <= kListSlots; ++i) {
        const std::int32_t v = rec.GetListItem(i);
        if (v >= 1 && v <= 31)
            set |= PartBit(v);
    }
    return set;
}

void T_Command_DEVICE::SetToSlots(T_Command& rec, TPartsSet set) {
    // Clears every slot, then writes the partitions in rising order from slot 1, so the set {5, 2}
    // is stored as 2, 5, 0 and so on.
    int slot = 1;
    for (int i = 1; i <= kListSlots; ++i)
        rec.SetListItem(i, 0);
    for (int p = 1; p <= kPartCount; ++p)
        if (set & PartBit(p))
            rec.SetListItem(slot++, p);
}

TPartsSet T_Command_DEVICE::GetSirenParts() const {
    return SlotsToSet(Lists[CMD_SIREN_PARTS][0]);
}
void T_Command_DEVICE::SetSirenParts(TPartsSet set) {
    SetToSlots(Lists[CMD_SIREN_PARTS][0], set);
}
TPartsSet T_Command_DEVICE::GetReleParts(int relay) const {
    const T_Command* rec = Item(CMD_RELAY_PARTS, relay);
    return rec ? SlotsToSet(*rec) : 0;
}
void T_Command_DEVICE::SetReleParts(int relay, TPartsSet set) {
    if (T_Command* rec = Item(CMD_RELAY_PARTS, relay))
        SetToSlots(*rec, set);
}
TPartsSet T_Command_DEVICE::GetKeyParts(int key) const {
    const T_Command* rec = Item(CMD_KEY_PARTS, key);
    return rec ? SlotsToSet(*rec) : 0;
}
void T_Command_DEVICE::SetKeyParts(int key, TPartsSet set) {
    if (T_Command* rec = Item(CMD_KEY_PARTS, key))
        SetToSlots(*rec, set);
}

// --- 9. loop to partition

int T_Command_DEVICE::GetShleifPart(int loop) const {
    // Searches the slots of every partition record. The loop's partition is the number of the
    // first record that lists it, and 0 when no record does or the loop number is out of range.
    if (loop < 1 || loop > kLoopCount)
        return 0;
    for (const T_Command& rec : Lists[CMD_LOOP_PART])
        for (int i = 1; i <= kListSlots; ++i)
            if (rec.GetListItem(i) == loop)
                return rec.GetIndex();
    return 0;
}

void T_Command_DEVICE::SetShleifPart(int loop, int part) {
    if (loop < 1 || loop > kLoopCount)
        return;
    // Removes the loop from every partition first, so afterwards it is listed in at most one; the
    // 0 gaps left behind are reused by later moves.
    for (T_Command& rec : Lists[CMD_LOOP_PART])
        for (int i = 1; i <= kListSlots; ++i)
            if (rec.GetListItem(i) == loop)
                rec.SetListItem(i, 0);
    // A part with no record leaves the loop in no partition, and so does a target whose slots are
    // all taken.
    T_Command* target = Item(CMD_LOOP_PART, part);
    if (!target)
        return;
    for (int i = 1; i <= kListSlots; ++i) {
        if (target->GetListItem(i) == 0) {
            target->SetListItem(i, loop);
            return;
        }
    }
}

// --- 10. keys and users

namespace {
// A key's user type is kept as the first character of its text: "!" for type 1, "*" for type 2,
// and nothing for any other type.
std::string_view KeyMarker(int type) {
    return type == 1 ? "!" : type == 2 ? "*" : "";
}
// Cuts by bytes, not characters.
std::string CutToKeyLimit(std::string text) {
    if (text.size() > static_cast<std::size_t>(kKeyTextLimit))
        text.resize(kKeyTextLimit);
    return text;
}
} // namespace

// Gives 0 for a missing item, an empty text, or a text that starts with neither marker.
int T_Command_DEVICE::GetKeyType(int key) const {
    const T_Command* rec = Item(CMD_USER_KEY, key);
    if (!rec || rec->GetText(1).empty())
        return 0;
    const char first = rec->GetText(1).front();
    return first == '!' ? 1 : first == '*' ? 2 : 0;
}

std::string T_Command_DEVICE::GetKeyName(int key) const {
    const T_Command* rec = Item(CMD_USER_KEY, key);
    if (!rec)
        return {};
    const std::string& text = rec->GetText(1);
    if (GetKeyType(key) == 0)
        return text;
    // The limit counts the marker, so a marked name is at most kKeyTextLimit - 1 long; "!Guard"
    // gives "Guard".
    return CutToKeyLimit(text).substr(1);
}

void T_Command_DEVICE::SetKeyName(int key, std::string_view name) {
    T_Command* rec = Item(CMD_USER_KEY, key);
    if (!rec)
        return;
    // Keeps the present marker in front of the new name, so cutting to the limit shortens the name
    // and never the marker.
    std::string text(KeyMarker(GetKeyType(key)));
    text += name;
    rec->SetText(1, CutToKeyLimit(std::move(text)));
}

void T_Command_DEVICE::SetKeyType(int key, int type) {
    T_Command* rec = Item(CMD_USER_KEY, key);
    if (!rec)
        return;
    // The name is read before the text is replaced, so the old marker is dropped and the new one
    // added; type 0 leaves the bare name.
    std::string text(KeyMarker(type));
    text += GetKeyName(key);
    rec->SetText(1, CutToKeyLimit(std::move(text)));
}

// Text 2 of the same record holds the key's code.
std::string T_Command_DEVICE::GetKeyCode(int key) const {
    const T_Command* rec = Item(CMD_USER_KEY, key);
    return rec ? rec->GetText(2) : std::string();
}

void T_Command_DEVICE::SetKeyCode(int key, std::string code) {
    T_Command* rec = Item(CMD_USER_KEY, key);
    if (!rec)
        return;
    // A short code is padded on the right with '0' up to kKeyCodeLength, so with a length of 6
    // "1A2" becomes "1A2000". An empty code is stored empty, and a longer one is stored as given.
    if (!code.empty() && code.size() < static_cast<std::size_t>(kKeyCodeLength))
        code.append(kKeyCodeLength - code.size(), '0');
    rec->SetText(2, std::move(code));
}

} // namespace zanor
