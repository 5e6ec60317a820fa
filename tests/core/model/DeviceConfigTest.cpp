/*
 * Checks T_Command_DEVICE, a configuration held as rows of T_Command records addressed by
 * parameter row and item, through its typed getters and setters. Slots and SlotsOf turn a record's
 * list slots into whole vectors so that loop-to-partition and partition-set records can be
 * compared at once, and ExpectDefaults holds every default value so that a new object and one
 * reset by SetDefault are checked the same way. The tests cover the record layout against
 * ParamTable, slot bookkeeping as loops move between partitions, partition bit sets, key markers
 * and codes, out-of-range item numbers and copying.
 */
#include "model/DeviceConfig.h"
#include "model/Catalogues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zanor {
namespace {

// Reads slots 1..kListSlots of one record; a missing record gives -1 in every slot, which differs
// from the zero padding SlotsOf uses.
std::vector<std::int32_t> Slots(const T_Command_DEVICE& cfg, int row, int item) {
    std::vector<std::int32_t> out;
    const T_Command* rec = cfg.Item(row, item);
    for (int i = 1; i <= kListSlots; ++i)
        out.push_back(rec ? rec->GetListItem(i) : -1);
    return out;
}

// Pads the leading values with zeros to kListSlots, so SlotsOf({}) stands for an empty list.
std::vector<std::int32_t> SlotsOf(std::initializer_list<std::int32_t> head) {
    std::vector<std::int32_t> out(head);
    out.resize(kListSlots, 0);
    return out;
}

// Every parameter of a default configuration, as a user sees it.
void ExpectDefaults(const T_Command_DEVICE& c) {
    EXPECT_EQ(c.GetVersion(), "Config QZT7 soft v.3.0");
    EXPECT_EQ(c.GetFileKey(1), "");
    EXPECT_EQ(c.GetFileKey(2), "");
    EXPECT_EQ(c.GetPasswordCommand(), "");
    EXPECT_EQ(c.CommandList(CMD_DEVICE_NAME)[0].GetText(1), "");
    EXPECT_EQ(c.CommandList(CMD_SMS_CODING)[0].GetValue(1), 0);
    EXPECT_TRUE(c.GetArmNoLink());
    EXPECT_TRUE(c.GetLogEnable());
    EXPECT_EQ(c.GetBuzzerLevel(), 1);
    EXPECT_EQ(c.GetSirenTime(), 90);
    EXPECT_EQ(c.GetSirenParts(), 0u);
    EXPECT_EQ(c.GetAccelLevel(), 3);
    EXPECT_EQ(c.GetExtIndicTime(), 90);
    for (int loop = 1; loop <= kLoopCount; ++loop) {
        SCOPED_TRACE(loop);
        EXPECT_EQ(c.GetShleifName(loop), "");
        EXPECT_EQ(c.GetShleifType(loop), 7);
        EXPECT_EQ(c.GetShleifDelay(loop), 90);
        EXPECT_EQ(c.GetShleifPart(loop), 1);
    }
    for (int part = 1; part <= kPartCount; ++part)
        EXPECT_EQ(c.GetPartDelay(part), 90) << part;
    // Relay 1 defaults to mode 4 and relay 2 to mode 2, both in partition 1; relays 3 and 4 have
    // mode 0 and no partition.
    const std::int32_t modes[] = {4, 2, 0, 0};
    const TPartsSet parts[] = {PartBit(1), PartBit(1), 0, 0};
    for (int relay = 1; relay <= kRelayCount; ++relay) {
        SCOPED_TRACE(relay);
        EXPECT_EQ(c.GetReleType(relay), modes[relay - 1]);
        EXPECT_EQ(c.GetReleDelay(relay), 90);
        EXPECT_EQ(c.GetReleParts(relay), parts[relay - 1]);
    }
    EXPECT_FALSE(c.GetRelePanic());
    // The four key checks are folded into one failure per key, so a wrong default is not reported
    // four times for every key.
    for (int key = 1; key <= kKeyCount; ++key) {
        if (c.GetKeyName(key) != "" || c.GetKeyType(key) != 0 || c.GetKeyCode(key) != "" ||
            c.GetKeyParts(key) != PartBit(1))
            ADD_FAILURE() << "key " << key << " is not at its defaults";
    }
    EXPECT_EQ(c.GetAlarmRepeat(), 0);
    EXPECT_TRUE(c.GetKeyDisarm());
    EXPECT_FALSE(c.GetEntryMessage());
    // By default partition 1 lists every loop in order, with slot i holding loop i, and every
    // other partition is empty.
    std::vector<std::int32_t> all(kListSlots);
    for (int i = 0; i < kListSlots; ++i)
        all[i] = i + 1;
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 1), all);
    for (int part = 2; part <= kPartCount; ++part)
        EXPECT_EQ(Slots(c, CMD_LOOP_PART, part), SlotsOf({})) << part;
    EXPECT_EQ(c.GetExtIndicPart(), 1);
    EXPECT_TRUE(c.GetReleTamper());
    EXPECT_EQ(c.GetBackupSignal(), 0);
}

TEST(DeviceConfig, NewConfigurationHoldsTheDefaults) {
    const T_Command_DEVICE c;
    ExpectDefaults(c);
}

TEST(DeviceConfig, RecordListsFollowTheTable) {
    const T_Command_DEVICE c;
    // Each row holds RowItemCount(row) records carrying that row as their command and consecutive
    // indices starting at ParamTable[row].FirstIndex.
    for (int row = 0; row < kParamRowCount; ++row) {
        SCOPED_TRACE(row);
        const auto& list = c.CommandList(row);
        ASSERT_EQ(static_cast<int>(list.size()), RowItemCount(row));
        for (std::size_t j = 0; j < list.size(); ++j) {
            EXPECT_EQ(list[j].GetCommand(), row);
            EXPECT_EQ(list[j].GetIndex(), ParamTable[row].FirstIndex + static_cast<int>(j));
        }
    }
}

TEST(DeviceConfig, SetDefaultRestoresEverythingAfterChanges) {
    T_Command_DEVICE c;
    c.SetVersion("x");
    c.SetFileKey(1, "k1");
    c.SetFileKey(2, "k2");
    c.SetPasswordCommand("12345");
    c.CommandList(CMD_DEVICE_NAME)[0].SetText(1, "dev");
    c.CommandList(CMD_SMS_CODING)[0].SetValue(1, 1);
    c.SetArmNoLink(false);
    c.SetLogEnable(false);
    c.SetBuzzerLevel(4);
    c.SetSirenTime(5);
    c.SetSirenParts(PartBit(3));
    c.SetAccelLevel(0);
    c.SetExtIndicTime(7);
    for (int i = 1; i <= kLoopCount; ++i) {
        c.SetShleifName(i, "n");
        c.SetShleifType(i, 2);
        c.SetShleifDelay(i, 3);
        // Moves every loop into partition 16, so SetDefault must rebuild the partition lists as
        // well as the plain values.
        c.SetShleifPart(i, 16);
        c.SetPartDelay(i, 1);
    }
    for (int r = 1; r <= kRelayCount; ++r) {
        c.SetReleType(r, 10);
        c.SetReleDelay(r, 9);
        c.SetReleParts(r, PartBit(9));
    }
    c.SetRelePanic(true);
    for (int k = 1; k <= kKeyCount; ++k) {
        c.SetKeyName(k, "name");
        c.SetKeyType(k, 2);
        c.SetKeyCode(k, "ABCDEF012345");
        c.SetKeyParts(k, PartBit(4));
    }
    c.SetAlarmRepeat(9);
    c.SetKeyDisarm(false);
    c.SetEntryMessage(true);
    c.SetExtIndicPart(16);
    c.SetReleTamper(false);
    c.SetBackupSignal(1);

    c.SetDefault();
    ExpectDefaults(c);
}

TEST(DeviceConfig, LoopToPartitionKeepsGapsAndUsesFirstFreeSlot) {
    T_Command_DEVICE c;
    // Loop 5 leaves a 0 in its old slot instead of shifting the loops after it, and takes the
    // first free slot of partition 3.
    c.SetShleifPart(5, 3);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 1),
              SlotsOf({1, 2, 3, 4, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 3), SlotsOf({5}));
    EXPECT_EQ(c.GetShleifPart(5), 3);

    // The first zero in partition 1 is slot 5, the gap loop 5 left, so it returns there.
    c.SetShleifPart(5, 1); // back into the gap it left
    EXPECT_EQ(c.GetShleifPart(5), 1);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 1)[4], 5);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 3), SlotsOf({}));

    // The last loop leaves the last slot free and finds it again.
    c.SetShleifPart(16, 2);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 1)[15], 0);
    c.SetShleifPart(16, 1);
    EXPECT_EQ(c.GetShleifPart(16), 1);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 1),
              SlotsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 2), SlotsOf({}));

    // Partition 0 takes the loop out of every list, and its partition then reads as 0.
    c.SetShleifPart(5, 0); // in no partition
    EXPECT_EQ(c.GetShleifPart(5), 0);
    for (int part = 1; part <= kPartCount; ++part)
        for (std::int32_t v : Slots(c, CMD_LOOP_PART, part))
            EXPECT_NE(v, 5);

    // A loop listed twice (as a file may hold it) is reported by its lowest partition and
    // removed from both when moved.
    c.CommandList(CMD_LOOP_PART)[6].SetListItem(1, 9); // partition 7
    c.CommandList(CMD_LOOP_PART)[1].SetListItem(1, 9); // partition 2
    EXPECT_EQ(c.GetShleifPart(9), 1);
    c.SetShleifPart(9, 4);
    EXPECT_EQ(c.GetShleifPart(9), 4);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 7), SlotsOf({}));
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 2), SlotsOf({}));
}

TEST(DeviceConfig, LoopToPartitionOutOfRangeChangesNothing) {
    T_Command_DEVICE c;
    // Loops 0 and 17 fall outside the loop numbers and are ignored by the setter.
    c.SetShleifPart(0, 2);
    c.SetShleifPart(17, 2);
    EXPECT_EQ(Slots(c, CMD_LOOP_PART, 2), SlotsOf({}));
    EXPECT_EQ(c.GetShleifPart(0), 0);
    EXPECT_EQ(c.GetShleifPart(17), 0);
}

TEST(DeviceConfig, PartitionSetsFromSlots) {
    T_Command_DEVICE c;
    // Slots hold members in ascending order whatever order the set was built in.
    c.SetReleParts(1, PartBit(3) | PartBit(1) | PartBit(16));
    EXPECT_EQ(Slots(c, CMD_RELAY_PARTS, 1), SlotsOf({1, 3, 16}));
    EXPECT_EQ(c.GetReleParts(1), PartBit(1) | PartBit(3) | PartBit(16));

    // Members above 16 are not stored.
    c.SetKeyParts(9, PartBit(2) | PartBit(17) | PartBit(31));
    // Bits 17 and 31 have no partition and are dropped when written.
    EXPECT_EQ(Slots(c, CMD_KEY_PARTS, 9), SlotsOf({2}));

    // Read side: 0 and values above 31 add nothing; 17..31 add their bit.
    T_Command& rec = c.CommandList(CMD_SIREN_PARTS)[0];
    // Traced: 0 adds nothing, 5 sets bit 5, 32 nothing, 31 bit 31, -1 nothing, 17 bit 17, the
    // repeated 5 changes nothing, and 1000 nothing.
    const std::int32_t raw[] = {0, 5, 32, 31, -1, 17, 5, 1000};
    for (int i = 0; i < 8; ++i)
        rec.SetListItem(i + 1, raw[i]);
    EXPECT_EQ(c.GetSirenParts(), PartBit(5) | PartBit(31) | PartBit(17));

    // Relay 0, relay 5 and key 251 are out of range and read as empty sets; the writes below to
    // relay 5 and key 0 leave relay 4 and the rest unchanged.
    EXPECT_EQ(c.GetReleParts(0), 0u);
    EXPECT_EQ(c.GetReleParts(5), 0u);
    EXPECT_EQ(c.GetKeyParts(251), 0u);
    c.SetReleParts(5, PartBit(2));
    c.SetKeyParts(0, PartBit(2));
    EXPECT_EQ(Slots(c, CMD_RELAY_PARTS, 4), SlotsOf({}));
}

TEST(DeviceConfig, KeyNamesTypesAndMarkers) {
    T_Command_DEVICE c;
    c.SetKeyName(7, "Office");
    EXPECT_EQ(c.CommandList(CMD_USER_KEY)[6].GetText(1), "Office");
    // The type is stored as a prefix on the name text: '!' for type 1, '*' for type 2, nothing for
    // type 0.
    c.SetKeyType(7, 1);
    EXPECT_EQ(c.CommandList(CMD_USER_KEY)[6].GetText(1), "!Office");
    EXPECT_EQ(c.GetKeyType(7), 1);
    EXPECT_EQ(c.GetKeyName(7), "Office");
    // With a marker the name keeps 9 characters, so the stored text stays at 10.
    c.SetKeyName(7, "Backdoorkeeper");
    EXPECT_EQ(c.CommandList(CMD_USER_KEY)[6].GetText(1), "!Backdoork");
    c.SetKeyType(7, 2);
    EXPECT_EQ(c.CommandList(CMD_USER_KEY)[6].GetText(1), "*Backdoork");
    c.SetKeyType(7, 0);
    // Dropping the marker frees a character, but the name cut earlier stays at 9.
    EXPECT_EQ(c.CommandList(CMD_USER_KEY)[6].GetText(1), "Backdoork");
    c.SetKeyType(7, 5); // an unknown type carries no marker
    EXPECT_EQ(c.GetKeyType(7), 0);

    // Without a marker a name keeps 10 characters.
    c.SetKeyName(8, "ABCDEFGHIJKL");
    EXPECT_EQ(c.GetKeyName(8), "ABCDEFGHIJ");
    // Cyrillic counts single-byte characters: "Сторож-охрана" in Windows-1251 has 13.
    const std::string watchman = "\xD1\xF2\xEE\xF0\xEE\xE6-\xEE\xF5\xF0\xE0\xED\xE0";
    c.SetKeyType(9, 2);
    c.SetKeyName(9, watchman);
    EXPECT_EQ(c.CommandList(CMD_USER_KEY)[8].GetText(1), "*" + watchman.substr(0, 9));
    EXPECT_EQ(c.GetKeyName(9), watchman.substr(0, 9));

    // A marker-only text, and a text longer than 10 read from a file.
    c.CommandList(CMD_USER_KEY)[9].SetText(1, "!");
    EXPECT_EQ(c.GetKeyType(10), 1);
    EXPECT_EQ(c.GetKeyName(10), "");
    // On reading, a text with a marker gives at most 9 characters after it, while a text without
    // one comes back whole, past 10.
    c.CommandList(CMD_USER_KEY)[10].SetText(1, "*123456789ABC");
    EXPECT_EQ(c.GetKeyName(11), "123456789");
    c.CommandList(CMD_USER_KEY)[11].SetText(1, "123456789ABC");
    EXPECT_EQ(c.GetKeyName(12), "123456789ABC");
}

TEST(DeviceConfig, KeyCodesAreFilledToTwelve) {
    T_Command_DEVICE c;
    // clang-format off
    const struct { const char* in; const char* stored; } cases[] = {
        {"ABCD", "ABCD00000000"},
        {"", ""},
        {"0123456789AB", "0123456789AB"},
        {"0123456789ABCDEF", "0123456789ABCDEF"},
        {"************", "************"},
    };
    // clang-format on
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.in);
        c.SetKeyCode(3, cs.in);
        EXPECT_EQ(c.GetKeyCode(3), cs.stored);
    }
}

TEST(DeviceConfig, ItemNumbersOutOfRangeReadNothingAndChangeNothing) {
    T_Command_DEVICE c;
    const T_Command_DEVICE reference;
    // Each setter gets an item number just outside its range, plus INT_MIN, written as -2147483647
    // - 1 because 2147483648 does not fit in an int literal of that type.
    const std::vector<std::function<void()>> setters = {
        [&] { c.SetFileKey(0, "x"); },
        [&] { c.SetFileKey(3, "x"); },
        [&] { c.SetPartDelay(0, 1); },
        [&] { c.SetPartDelay(17, 1); },
        [&] { c.SetShleifType(17, 1); },
        [&] { c.SetShleifDelay(0, 1); },
        [&] { c.SetReleType(5, 1); },
        [&] { c.SetReleDelay(0, 1); },
        [&] { c.SetShleifName(17, "x"); },
        [&] { c.SetKeyName(251, "x"); },
        [&] { c.SetKeyName(0, "x"); },
        [&] { c.SetKeyType(251, 1); },
        [&] { c.SetKeyCode(0, "1"); },
        [&] { c.SetKeyCode(-5, "1"); },
        [&] { c.SetPartDelay(-2147483647 - 1, 1); },
    };
    for (const auto& set : setters)
        set();
    // Every record's first two values and texts must match a fresh configuration, so no
    // out-of-range write landed anywhere.
    for (int row = 0; row < kParamRowCount; ++row)
        for (std::size_t j = 0; j < c.CommandList(row).size(); ++j) {
            const T_Command& a = c.CommandList(row)[j];
            const T_Command& b = reference.CommandList(row)[j];
            EXPECT_TRUE(a.GetValue(1) == b.GetValue(1) && a.GetValue(2) == b.GetValue(2) &&
                        a.GetText(1) == b.GetText(1) && a.GetText(2) == b.GetText(2))
                << "row " << row << " item " << j;
        }
    EXPECT_EQ(c.GetFileKey(3), "");
    EXPECT_EQ(c.GetPartDelay(17), 0);
    EXPECT_EQ(c.GetShleifType(0), 0);
    EXPECT_EQ(c.GetReleDelay(5), 0);
    EXPECT_EQ(c.GetShleifName(0), "");
    EXPECT_EQ(c.GetKeyType(251), 0);
    EXPECT_EQ(c.GetKeyName(251), "");
    EXPECT_EQ(c.GetKeyCode(0), "");
    // Item gives nullptr for key 251 and for the row just past the last.
    EXPECT_EQ(c.Item(CMD_USER_KEY, 251), nullptr);
    EXPECT_EQ(c.Item(kParamRowCount, 0), nullptr);
}

TEST(DeviceConfig, SingleValuesStoreWithoutRangeCheckButBackupSignal) {
    T_Command_DEVICE c;
    c.SetSirenTime(5000);
    EXPECT_EQ(c.GetSirenTime(), 5000);
    c.SetBackupSignal(1);
    // SetBackupSignal keeps 1 and ignores 2 and -1, unlike SirenTime, which stored 5000 unchecked.
    c.SetBackupSignal(2);
    c.SetBackupSignal(-1);
    EXPECT_EQ(c.GetBackupSignal(), 1);
    // The flag reads as on for any non-zero value, 7 included.
    c.CommandList(CMD_ARM_NO_LINK)[0].SetValue(1, 7); // any non-zero value is on
    EXPECT_TRUE(c.GetArmNoLink());
    // The limits are static lookups by index, needing no object.
    EXPECT_EQ(T_Command_DEVICE::ShleifDelayLimit(0), 0);
    EXPECT_EQ(T_Command_DEVICE::ReleDelayLimit(0), 1);
    EXPECT_EQ(T_Command_DEVICE::ExtIndicTimeLimit(2), 999);
    EXPECT_EQ(T_Command_DEVICE::PartDelayLimit(2), 180);
    EXPECT_EQ(T_Command_DEVICE::SirenTimeLimit(1), 90);
}

TEST(DeviceConfig, CaptionsOfLoopsAndRelays) {
    T_Command_DEVICE c;
    EXPECT_EQ(CaptionName(c.GetShleifTypeName(1)), "не используется");
    EXPECT_EQ(CaptionName(c.GetReleTypeName(1)), "СИРЕНА-1(охрана)");
    // Relay 0 is out of range yet yields the caption for relay mode code 0, whereas loop 17 yields
    // empty text.
    EXPECT_EQ(c.GetReleTypeName(0), RelayModeCaption(0));
    EXPECT_EQ(c.GetShleifTypeName(17), "");
    // Code 13 is stored, but with no matching loop type its caption is empty.
    c.SetShleifType(2, 13); // no loop type has code 13
    EXPECT_EQ(c.GetShleifTypeName(2), "");
}

TEST(DeviceConfig, TwoConfigurationsAreIndependent) {
    T_Command_DEVICE work, scratch;
    work.SetKeyName(1, "A");
    work.SetShleifPart(3, 2);
    work.SetReleParts(4, PartBit(8));
    EXPECT_EQ(scratch.GetKeyName(1), "");
    // scratch keeps loop 3 in partition 1, so the partition lists are not shared between objects.
    EXPECT_EQ(scratch.GetShleifPart(3), 1);
    EXPECT_EQ(scratch.GetReleParts(4), 0u);
    scratch.SetDefault();
    EXPECT_EQ(work.GetKeyName(1), "A");

    // Changing the copy leaves the original's records untouched.
    T_Command_DEVICE copy = work; // a copy owns its own records
    copy.SetKeyName(1, "B");
    EXPECT_EQ(work.GetKeyName(1), "A");
}

TEST(PartsText, RangesAndSingles) {
    auto set = [](std::initializer_list<int> parts) {
        TPartsSet s = 0;
        for (int p : parts)
            s |= PartBit(p);
        return s;
    };
    // clang-format off
    const struct { TPartsSet set; const char* text; } cases[] = {
        {0, ""},
        {set({16}), "16"},
        {set({15, 16}), "15-16"},
        {set({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), "1-16"},
        {set({1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), "1-3,5,7-16"},
        {set({4, 5}), "4-5"},
        {set({1, 3, 5}), "1,3,5"},
        {set({0, 17, 31}), ""}, // bits without a partition
        {set({2, 17}), "2"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PartsToText(c.set), c.text);
    }
}

TEST(PartsText, NumbersAreCommaListsWithoutRanges) {
    TNumbersSet s{};
    EXPECT_EQ(NumbersToText(s), "");
    s[1] = s[2] = s[3] = s[250] = true;
    EXPECT_EQ(NumbersToText(s), "1,2,3,250");
    // Index 0 is set but skipped, since only numbers from 1 are listed.
    s[0] = true; // 0 is no key number
    EXPECT_EQ(NumbersToText(s), "1,2,3,250");
}

} // namespace
} // namespace zanor
