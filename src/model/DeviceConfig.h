#pragma once
// One complete panel configuration: a record for every command and item number.

#include "model/ParamTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanor {

// Partition numbers 1..16 as a mask: bit n stands for partition n.
using TPartsSet = std::uint32_t;

constexpr TPartsSet PartBit(int part) {
    return part >= 0 && part <= 31 ? TPartsSet(1) << part : 0;
}

// Members 1..16 ascending, runs of two or more as "first-last", joined by ","; e.g. 1-3,5,7-16.
std::string PartsToText(TPartsSet set);

// Numbers 1..250 ascending joined by ",", no ranges (a set of key numbers).
using TNumbersSet = std::array<bool, 251>;
std::string NumbersToText(const TNumbersSet& set);

inline constexpr int kLoopCount = 16;
inline constexpr int kPartCount = 16;
inline constexpr int kRelayCount = 4;
inline constexpr int kKeyCount = 250;
inline constexpr int kKeyTextLimit = 10; // characters of a key's marker and name
inline constexpr int kKeyCodeLength = 12;

class T_Command_DEVICE {
public:
    T_Command_DEVICE();

    // Every record back to its row's defaults, then the special defaults.
    void SetDefault();

    // The record list of a row (the reader and writer work on these directly).
    std::vector<T_Command>& CommandList(int row) { return Lists[row]; }
    const std::vector<T_Command>& CommandList(int row) const { return Lists[row]; }
    // Item n of a row (n counted from the row's FirstIndex); nullptr when out of range.
    T_Command* Item(int row, int n) {
        if (row < 0 || row >= kParamRowCount)
            return nullptr;
        const long pos = static_cast<long>(n) - ParamTable[row].FirstIndex;
        return pos >= 0 && pos < static_cast<long>(Lists[row].size()) ? &Lists[row][pos] : nullptr;
    }
    const T_Command* Item(int row, int n) const {
        return const_cast<T_Command_DEVICE*>(this)->Item(row, n);
    }

    // 1. Texts of single records.
    std::string GetVersion() const;
    void SetVersion(std::string text);
    std::string GetPasswordCommand() const;
    void SetPasswordCommand(std::string text);
    std::string GetFileKey(int keyNo) const;
    void SetFileKey(int keyNo, std::string text);

    // 2. Flags.
    bool GetArmNoLink() const;
    void SetArmNoLink(bool on);
    bool GetLogEnable() const;
    void SetLogEnable(bool on);
    bool GetKeyDisarm() const;
    void SetKeyDisarm(bool on);
    bool GetEntryMessage() const;
    void SetEntryMessage(bool on);
    bool GetRelePanic() const;
    void SetRelePanic(bool on);
    bool GetReleTamper() const;
    void SetReleTamper(bool on);

    // 3. Numbers of single records (no range check).
    std::int32_t GetBuzzerLevel() const;
    void SetBuzzerLevel(std::int32_t v);
    std::int32_t GetSirenTime() const;
    void SetSirenTime(std::int32_t v);
    std::int32_t GetAccelLevel() const;
    void SetAccelLevel(std::int32_t v);
    std::int32_t GetExtIndicTime() const;
    void SetExtIndicTime(std::int32_t v);
    std::int32_t GetAlarmRepeat() const;
    void SetAlarmRepeat(std::int32_t v);
    std::int32_t GetExtIndicPart() const;
    void SetExtIndicPart(std::int32_t v);
    std::int32_t GetBackupSignal() const;
    void SetBackupSignal(std::int32_t v); // only 0 or 1; anything else is ignored

    // 4. Numbers of one item.
    std::int32_t GetPartDelay(int part) const;
    void SetPartDelay(int part, std::int32_t v);
    std::int32_t GetShleifType(int loop) const;
    void SetShleifType(int loop, std::int32_t v);
    std::int32_t GetShleifDelay(int loop) const;
    void SetShleifDelay(int loop, std::int32_t v);
    std::int32_t GetReleType(int relay) const;
    void SetReleType(int relay, std::int32_t v);
    std::int32_t GetReleDelay(int relay) const;
    void SetReleDelay(int relay, std::int32_t v);

    // 5. Limits: selector 0 minimum, 1 default, 2 maximum.
    static std::int32_t PartDelayLimit(int which) { return ParamLimit(CMD_EXIT_DELAY, 1, which); }
    static std::int32_t SirenTimeLimit(int which) { return ParamLimit(CMD_SIREN_TIME, 1, which); }
    static std::int32_t ExtIndicTimeLimit(int which) {
        return ParamLimit(CMD_EXT_INDIC_TIME, 1, which);
    }
    static std::int32_t ShleifDelayLimit(int which) { return ParamLimit(CMD_LOOP_MODE, 2, which); }
    static std::int32_t ReleDelayLimit(int which) { return ParamLimit(CMD_RELAY_MODE, 2, which); }

    // 6. Captions (UTF-8) of the catalogues; out of range: the caption of code 0.
    std::string_view GetShleifTypeName(int loop) const;
    std::string_view GetReleTypeName(int relay) const;

    // 7. Loop names.
    std::string GetShleifName(int loop) const;
    void SetShleifName(int loop, std::string name);

    // 8. Partition sets.
    TPartsSet GetSirenParts() const;
    void SetSirenParts(TPartsSet set);
    TPartsSet GetReleParts(int relay) const;
    void SetReleParts(int relay, TPartsSet set);
    TPartsSet GetKeyParts(int key) const;
    void SetKeyParts(int key, TPartsSet set);

    // 9. Loop to partition: the lowest partition listing the loop, 0 for none.
    int GetShleifPart(int loop) const;
    // Removes the loop from every partition, then puts it into the first free slot of `part`
    // (1..16); 0 leaves it in no partition.
    void SetShleifPart(int loop, int part);

    // 10. Keys and users.
    int GetKeyType(int key) const;
    std::string GetKeyName(int key) const;
    void SetKeyName(int key, std::string_view name);
    void SetKeyType(int key, int type);
    std::string GetKeyCode(int key) const;
    void SetKeyCode(int key, std::string code);

    // The set a list record holds: every slot value 1..31 adds its bit.
    static TPartsSet SlotsToSet(const T_Command& rec);

private:
    std::array<std::vector<T_Command>, kParamRowCount> Lists;

    std::int32_t SingleValue(int row) const { return Lists[row][0].GetValue(1); }
    void SetSingleValue(int row, std::int32_t v) { Lists[row][0].SetValue(1, v); }
    static void SetToSlots(T_Command& rec, TPartsSet set);
};

} // namespace zanor
