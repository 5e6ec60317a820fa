#pragma once
// What committing a value in the loop, relay and key tables does to a configuration: the rules
// that tie one column to another (a loop type without a delay, a relay mode without partitions).
// The window calls these, then rewrites its cells from the configuration.

#include "model/DeviceConfig.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zanor {

// Catalogue codes the rules name.
inline constexpr std::int32_t kLoopTypeDelayed = 1;
inline constexpr std::int32_t kLoopTypeUnused = 7;
inline constexpr std::int32_t kLoopTypePatrol = 14;
inline constexpr std::int32_t kLoopTypeControl = 15;
inline constexpr std::int32_t kLoopTypeFixedDelay = 16;
inline constexpr std::int32_t kRelayModeUnused = 0;
inline constexpr std::int32_t kRelayModeLock = 10;
inline constexpr int kUserTypePatrol = 2;

inline constexpr std::string_view kKeyCodeZero = "000000000000";
inline constexpr std::string_view kKeyCodeHidden = "************";

// Loop types 1 and 16 have a delay; the others keep 0.
bool LoopTypeHasDelay(std::int32_t type);
// Loop types that stay in a partition when a value is committed (all but 7 and 14).
bool LoopTypeKeepsPartition(std::int32_t type);
// Loop types whose partition the table shows and lets edit (all but 14; a loop of type 7 read
// from a file may still sit in a partition until the next commit).
bool LoopTypeShowsPartition(std::int32_t type);
// Relay modes with a time (all but 0 and 10).
bool RelayModeHasTime(std::int32_t mode);
// Relay modes with partitions (all but 0); mode 10 has exactly one.
bool RelayModeHasParts(std::int32_t mode);
bool RelayModeSinglePart(std::int32_t mode);

// A new loop type: a delayed type without a delay gets the default delay, other types lose
// theirs; types 7 and 14 leave their partition, others in no partition join partition 1.
void CommitLoopType(T_Command_DEVICE& cfg, int loop, std::int32_t type);
// The delay is kept only by a delayed type; any other type stores 0.
void CommitLoopDelay(T_Command_DEVICE& cfg, int loop, std::int32_t delay);
// Moves the loop into partition 0..16; types 7 and 14 always go to no partition. Other
// partition numbers change nothing.
void CommitLoopPart(T_Command_DEVICE& cfg, int loop, int part);

// A new relay mode: a mode with a time gets the default time when it has none, others store 0;
// mode 0 loses its partitions, other modes get partition 1 when they have none, and mode 10
// keeps only its lowest partition.
void CommitRelayMode(T_Command_DEVICE& cfg, int relay, std::int32_t mode);
// The time is kept only by a mode with a time; any other mode stores 0.
void CommitRelayTime(T_Command_DEVICE& cfg, int relay, std::int32_t time);
// Stores the set; returns the set as stored (members beyond 16 are dropped).
TPartsSet CommitRelayParts(T_Command_DEVICE& cfg, int relay, TPartsSet parts);

// A typed key code as it would be stored: any "*" hides the whole code, a shorter non-empty
// code is filled with "0" to 12 characters, an empty code stays empty.
std::string NormaliseKeyCode(std::string_view typed);

struct [[nodiscard]] KeyCodeCommit {
    bool stored = false; // false: the configuration was not changed
    int holder = 0;      // when refused: the user who already has the code
    std::string code;    // the code as normalised
};
// Stores the code unless another user already holds it.
KeyCodeCommit CommitKeyCode(T_Command_DEVICE& cfg, int key, std::string_view typed);

// The item of the alarm-repeat list that shows a stored value: "Все" (0) for 0 and for any value
// outside 1..9, else the value.
int AlarmRepeatItem(std::int32_t value);

// The type rules applied to every loop with its own stored type, as unloading the loop page does.
void ApplyLoopRules(T_Command_DEVICE& cfg);
// The mode rules applied to every relay with its own stored mode.
void ApplyRelayRules(T_Command_DEVICE& cfg);
// What unloading the loop and relay pages does to a configuration whose page controls show it
// unchanged: the loop and relay rules, the alarm-repeat value through its list, and the two
// relay flags through their check boxes.
void ApplyTableUnloadRules(T_Command_DEVICE& cfg);

} // namespace zanor
