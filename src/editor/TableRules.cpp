/*
 * Keeps the columns of the loop and relay tables consistent when one value is committed, and
 * stores a key code only when no other user holds it. Each Commit function checks its item number,
 * writes the value, then fixes the dependent columns from the type or mode now stored, so a type
 * or mode must be committed before the delay, time or partition that depends on it. The Apply
 * functions rerun the type and mode rules over every item with its stored value.
 */
#include "editor/TableRules.h"

#include "editor/Rules.h"

namespace zanor {

namespace {

bool IsLoop(int loop) {
    return loop >= 1 && loop <= kLoopCount;
}
bool IsRelay(int relay) {
    return relay >= 1 && relay <= kRelayCount;
}

// Used to strip members outside the real partitions before a relay's set is kept.
constexpr TPartsSet kAllParts = ((TPartsSet(1) << kPartCount) - 1) << 1; // bits 1..16

// Returns the lowest member as a one-bit set: {3, 5} gives {3}; an empty set gives 0.
TPartsSet LowestPart(TPartsSet set) {
    for (int p = 1; p <= kPartCount; ++p)
        if (set & PartBit(p))
            return PartBit(p);
    return 0;
}

} // namespace

bool LoopTypeHasDelay(std::int32_t type) {
    return type == kLoopTypeDelayed || type == kLoopTypeFixedDelay;
}

bool LoopTypeKeepsPartition(std::int32_t type) {
    return type != kLoopTypeUnused && type != kLoopTypePatrol;
}

bool LoopTypeShowsPartition(std::int32_t type) {
    return type != kLoopTypePatrol;
}

bool RelayModeHasTime(std::int32_t mode) {
    return mode != kRelayModeUnused && mode != kRelayModeLock;
}

bool RelayModeHasParts(std::int32_t mode) {
    return mode != kRelayModeUnused;
}

bool RelayModeSinglePart(std::int32_t mode) {
    return mode == kRelayModeLock;
}

void CommitLoopType(T_Command_DEVICE& cfg, int loop, std::int32_t type) {
    if (!IsLoop(loop))
        return;
    cfg.SetShleifType(loop, type);
    // A delayed type keeps a nonzero delay it already had and only a zero one gets the default;
    // other types are zeroed, so switching type 1 to 7 and back to 1 brings the default, not the
    // old delay.
    if (LoopTypeHasDelay(type)) {
        if (cfg.GetShleifDelay(loop) == 0)
            cfg.SetShleifDelay(loop, T_Command_DEVICE::ShleifDelayLimit(1));
    } else {
        cfg.SetShleifDelay(loop, 0);
    }
    if (!LoopTypeKeepsPartition(type))
        cfg.SetShleifPart(loop, 0);
    else if (cfg.GetShleifPart(loop) == 0)
        cfg.SetShleifPart(loop, 1);
}

void CommitLoopDelay(T_Command_DEVICE& cfg, int loop, std::int32_t delay) {
    if (!IsLoop(loop))
        return;
    // Reads the type already stored, so a delay committed while the loop has a type without a
    // delay is stored as 0.
    cfg.SetShleifDelay(loop, LoopTypeHasDelay(cfg.GetShleifType(loop)) ? delay : 0);
}

void CommitLoopPart(T_Command_DEVICE& cfg, int loop, int part) {
    if (!IsLoop(loop) || part < 0 || part > kPartCount)
        return;
    cfg.SetShleifPart(loop, LoopTypeKeepsPartition(cfg.GetShleifType(loop)) ? part : 0);
}

void CommitRelayMode(T_Command_DEVICE& cfg, int relay, std::int32_t mode) {
    if (!IsRelay(relay))
        return;
    cfg.SetReleType(relay, mode);
    if (RelayModeHasTime(mode)) {
        if (cfg.GetReleDelay(relay) == 0)
            cfg.SetReleDelay(relay, T_Command_DEVICE::ReleDelayLimit(1));
    } else {
        cfg.SetReleDelay(relay, 0);
    }
    TPartsSet parts = 0;
    if (RelayModeHasParts(mode)) {
        // A list read from a file may name partitions beyond 16; they are no partitions, and a
        // relay holding only such numbers must still end up with one it can work on.
        parts = cfg.GetReleParts(relay) & kAllParts;
        // Example for mode 10 with {3, 5, 20}: the mask leaves {3, 5} and the lowest gives {3}; a
        // set of only {20} becomes {1}.
        if (parts == 0)
            parts = PartBit(1);
        else if (RelayModeSinglePart(mode))
            parts = LowestPart(parts);
    }
    cfg.SetReleParts(relay, parts);
}

void CommitRelayTime(T_Command_DEVICE& cfg, int relay, std::int32_t time) {
    if (!IsRelay(relay))
        return;
    cfg.SetReleDelay(relay, RelayModeHasTime(cfg.GetReleType(relay)) ? time : 0);
}

// No range check on the relay here; the set is read back so the caller shows what the
// configuration kept.
TPartsSet CommitRelayParts(T_Command_DEVICE& cfg, int relay, TPartsSet parts) {
    cfg.SetReleParts(relay, parts);
    return cfg.GetReleParts(relay);
}

std::string NormaliseKeyCode(std::string_view typed) {
    if (typed.find('*') != std::string_view::npos)
        return std::string(kKeyCodeHidden);
    std::string code(typed);
    // Codes of full length or longer are kept as typed; "123" gets zeros appended up to
    // kKeyCodeLength.
    if (!code.empty() && code.size() < static_cast<std::size_t>(kKeyCodeLength))
        code.append(kKeyCodeLength - code.size(), '0');
    return code;
}

KeyCodeCommit CommitKeyCode(T_Command_DEVICE& cfg, int key, std::string_view typed) {
    KeyCodeCommit result;
    result.code = NormaliseKeyCode(typed);
    if (key < 1 || key > kKeyCount)
        return result;
    // User 0 searches every user, so the key's own stored code is found too; that case, holder ==
    // key, is let through. Empty and hidden codes never match and are always stored.
    const int holder = Check_Code_Double(cfg, 0, result.code);
    if (holder != 0 && holder != key) {
        result.holder = holder;
        return result;
    }
    cfg.SetKeyCode(key, result.code);
    result.stored = true;
    return result;
}

int AlarmRepeatItem(std::int32_t value) {
    return value >= 1 && value <= 9 ? value : 0;
}

void ApplyLoopRules(T_Command_DEVICE& cfg) {
    for (int loop = 1; loop <= kLoopCount; ++loop)
        CommitLoopType(cfg, loop, cfg.GetShleifType(loop));
}

void ApplyRelayRules(T_Command_DEVICE& cfg) {
    for (int relay = 1; relay <= kRelayCount; ++relay)
        CommitRelayMode(cfg, relay, cfg.GetReleType(relay));
}

void ApplyTableUnloadRules(T_Command_DEVICE& cfg) {
    ApplyLoopRules(cfg);
    cfg.SetAlarmRepeat(AlarmRepeatItem(cfg.GetAlarmRepeat()));
    ApplyRelayRules(cfg);
    cfg.SetRelePanic(cfg.GetRelePanic());
    cfg.SetReleTamper(cfg.GetReleTamper());
}

} // namespace zanor
