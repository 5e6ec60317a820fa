/*
 * Tests the configuration rule checks. ListViolations collects every broken rule as a
 * RuleViolation, and Listed reduces each one to its (rule, item) pair. DescribeViolation supplies
 * the texts, the form and the page, control, row and column a violation points to.
 * ApplyRuleDefault resets the offending value when the violation's form allows it. The per-item
 * checks Check_Shleif_Rule, Check_Shleif_Key, Check_Code_Double and Check_Common_KeyCrypto are
 * also called directly. Each test changes a few setters on a T_Command_DEVICE and then asserts the
 * listed pairs in order, so the reporting order is part of what is tested.
 */
#include "editor/Rules.h"
#include "editor/TableRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zanor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The default configuration with a file key: it breaks no rule.
T_Command_DEVICE CleanConfig() {
    // A default-constructed configuration breaks only the file-key rule, and only key slot 1 is
    // checked. Filling slot 1 therefore gives a configuration with no violations.
    T_Command_DEVICE cfg;
    cfg.SetFileKey(1, "secret");
    return cfg;
}

// (rule, item) of every listed violation.
std::vector<std::pair<int, int>> Listed(const T_Command_DEVICE& cfg) {
    // Keeping only (rule, item) lets expectations use ElementsAre, which also checks the order
    // ListViolations reports in.
    std::vector<std::pair<int, int>> out;
    for (const RuleViolation& v : ListViolations(cfg))
        out.emplace_back(v.rule, v.item);
    return out;
}

TEST(RulesTest, CleanConfigurationBreaksNoRule) {
    EXPECT_THAT(ListViolations(CleanConfig()), IsEmpty());
}

TEST(RulesTest, DefaultConfigurationLacksOnlyTheFileKey) {
    // Rules about a single setting rather than a table row report item 0.
    EXPECT_THAT(Listed(T_Command_DEVICE()), ElementsAre(std::pair(kRuleFileKey, 0)));
}

// Each value at, below and above its limits; a violation is listed under its rule and item and
// nothing else is.
TEST(RulesTest, EveryRangeRuleAtItsLimits) {
    using Set = std::function<void(T_Command_DEVICE&, std::int32_t)>;
    // One boundary probe: set applies value to a clean configuration, and holds says whether no
    // rule at all may be listed. When holds is false, exactly (rule, item) must be listed.
    struct Case {
        const char* what;
        int rule;
        int item;
        Set set;
        std::int32_t value;
        bool holds;
    };
    // The external indicator time holds from 1 to 999, while the siren time below also accepts 0.
    const Set extIndic = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetExtIndicTime(v);
    };
    const Set siren = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetSirenTime(v);
    };
    // Exit delay of partition 5 holds from 0 to 180 and is reported with item 5.
    const Set part5 = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetPartDelay(5, v);
    };
    // A delayed loop needs a delay from 1 to 180, so 0 is reported as well as 181.
    const Set delayed3 = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetShleifType(3, kLoopTypeDelayed);
        c.SetShleifDelay(3, v);
    };
    // The fixed-delay type is checked like the delayed type, here on loop 16.
    const Set fixed16 = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetShleifType(16, kLoopTypeFixedDelay);
        c.SetShleifDelay(16, v);
    };
    // The delay of a type-2 loop is not checked, so 0 and 500 both pass.
    const Set guard3 = [](T_Command_DEVICE& c, std::int32_t v) { // type 2: no delay to check
        c.SetShleifType(3, 2);
        c.SetShleifDelay(3, v);
    };
    const Set relay1 = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetReleDelay(1, v);
    };
    // A relay in lock mode has no time rule: 0 and 5000 both pass.
    const Set lock4 = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetReleType(4, kRelayModeLock);
        c.SetReleDelay(4, v);
    };
    // Relay 4 keeps its default mode here, and a time of 0 is then not reported.
    const Set unused4 = [](T_Command_DEVICE& c, std::int32_t v) {
        c.SetReleDelay(4, v);
    };
    // Mode 1 puts relay 4 under the 1..999 time rule, which shows that the last relay is checked
    // too.
    const Set timed4 = [](T_Command_DEVICE& c, std::int32_t v) { // the last relay, mode 1
        c.SetReleType(4, 1);
        c.SetReleDelay(4, v);
    };
    // clang-format off
    const Case cases[] = {
        {"ext indicator",   kRuleExtIndicTime, 0,  extIndic, 0,    false},
        {"ext indicator",   kRuleExtIndicTime, 0,  extIndic, 1,    true},
        {"ext indicator",   kRuleExtIndicTime, 0,  extIndic, 999,  true},
        {"ext indicator",   kRuleExtIndicTime, 0,  extIndic, 1000, false},
        {"siren",           kRuleSirenTime,    0,  siren,    -1,   false},
        {"siren",           kRuleSirenTime,    0,  siren,    0,    true},
        {"siren",           kRuleSirenTime,    0,  siren,    999,  true},
        {"siren",           kRuleSirenTime,    0,  siren,    1000, false},
        {"exit delay",      kRulePartDelay,    5,  part5,    -1,   false},
        {"exit delay",      kRulePartDelay,    5,  part5,    0,    true},
        {"exit delay",      kRulePartDelay,    5,  part5,    180,  true},
        {"exit delay",      kRulePartDelay,    5,  part5,    181,  false},
        {"delayed loop",    kRuleLoopDelay,    3,  delayed3, 0,    false},
        {"delayed loop",    kRuleLoopDelay,    3,  delayed3, 1,    true},
        {"delayed loop",    kRuleLoopDelay,    3,  delayed3, 180,  true},
        {"delayed loop",    kRuleLoopDelay,    3,  delayed3, 181,  false},
        {"fixed delay",     kRuleLoopDelay,    16, fixed16,  0,    false},
        {"fixed delay",     kRuleLoopDelay,    16, fixed16,  1,    true},
        {"fixed delay",     kRuleLoopDelay,    16, fixed16,  181,  false},
        {"undelayed loop",  kRuleLoopDelay,    3,  guard3,   0,    true},
        {"undelayed loop",  kRuleLoopDelay,    3,  guard3,   500,  true},
        {"relay time",      kRuleRelayTime,    1,  relay1,   0,    false},
        {"relay time",      kRuleRelayTime,    1,  relay1,   1,    true},
        {"relay time",      kRuleRelayTime,    1,  relay1,   999,  true},
        {"relay time",      kRuleRelayTime,    1,  relay1,   1000, false},
        {"lock relay",      kRuleRelayTime,    4,  lock4,    0,    true},
        {"lock relay",      kRuleRelayTime,    4,  lock4,    5000, true},
        {"unused relay",    kRuleRelayTime,    4,  unused4,  0,    true},
        {"timed relay 4",   kRuleRelayTime,    4,  timed4,   0,    false},
        {"timed relay 4",   kRuleRelayTime,    4,  timed4,   999,  true},
        {"timed relay 4",   kRuleRelayTime,    4,  timed4,   1000, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Several rows share a label, so the value is added to tell failures apart.
        SCOPED_TRACE(std::string(c.what) + " = " + std::to_string(c.value));
        // Starting from a clean configuration means any listed violation comes from this one
        // change.
        T_Command_DEVICE cfg = CleanConfig();
        c.set(cfg, c.value);
        if (c.holds)
            EXPECT_THAT(Listed(cfg), IsEmpty());
        else
            EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(c.rule, c.item)));
    }
}

// The password rule passes when the password is empty or has 5 or 6 characters; lengths 1 to 4 are
// reported. An empty key breaks the key rule as well, and the password pair is listed before the
// key pair.
TEST(RulesTest, PasswordAndFileKey) {
    struct Case {
        std::string password;
        std::string fileKey;
        std::vector<std::pair<int, int>> listed;
    };
    const std::vector<Case> cases = {
        {"", "k", {}},
        {"1", "k", {{kRuleAdminPassword, 0}}},
        {"1234", "k", {{kRuleAdminPassword, 0}}},
        {"12345", "k", {}},
        {"123456", "k", {}},
        {"1234", "", {{kRuleAdminPassword, 0}, {kRuleFileKey, 0}}},
        // Blanks around a key are trimmed before it is used, so blanks alone are no key.
        {"", "   ", {{kRuleFileKey, 0}}},
        {"", " x ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("password \"" + c.password + "\", key \"" + c.fileKey + "\"");
        T_Command_DEVICE cfg;
        cfg.SetPasswordCommand(c.password);
        cfg.SetFileKey(1, c.fileKey);
        EXPECT_EQ(Listed(cfg), c.listed);
    }
}

// Only file-key slot 1 satisfies the key check, so a key in slot 2 alone fails it.
TEST(RulesTest, OnlyTheFirstFileKeyCounts) {
    T_Command_DEVICE cfg;
    cfg.SetFileKey(2, "old");
    EXPECT_FALSE(Check_Common_KeyCrypto(cfg));
}

// Loops of type 15 in the given partitions (loop number, partition).
T_Command_DEVICE WithControlLoops(std::initializer_list<std::pair<int, int>> loops) {
    T_Command_DEVICE cfg = CleanConfig();
    // Clearing every user's partitions keeps the control-loop-and-key rule quiet, so only clashes
    // between control loops remain.
    for (int user = 1; user <= kKeyCount; ++user)
        cfg.SetKeyParts(user, 0);
    for (const auto& [loop, part] : loops) {
        cfg.SetShleifType(loop, kLoopTypeControl);
        cfg.SetShleifPart(loop, part);
    }
    return cfg;
}

TEST(RulesTest, TwoControlLoopsInOnePartitionReportTheLowerOne) {
    // Loops 4 and 9 share partition 3. Only the lower loop, 4, fails and is listed; loop 12, alone
    // in partition 5, passes.
    T_Command_DEVICE cfg = WithControlLoops({{4, 3}, {9, 3}, {12, 5}});
    EXPECT_FALSE(Check_Shleif_Rule(cfg, 4));
    EXPECT_TRUE(Check_Shleif_Rule(cfg, 9));
    EXPECT_TRUE(Check_Shleif_Rule(cfg, 12));
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleControlLoopTwice, 4)));

    // A clash between control loops has no default value, and its target is the loop's own row (4)
    // in column 1.
    const RuleViolation v = ListViolations(cfg).front();
    EXPECT_FALSE(v.hasDefault);
    EXPECT_EQ(v.target.page, "Tab_Shleifs");
    EXPECT_EQ(v.target.control, "SG_Shleifs");
    EXPECT_EQ(v.target.row, 4);
    EXPECT_EQ(v.target.column, 1);
}

TEST(RulesTest, ControlLoopsInNoPartitionClashToo) {
    // Partition 0 counts as a shared partition for control loops, so loops 2 and 7 clash and loop
    // 2 is reported.
    T_Command_DEVICE cfg = WithControlLoops({{2, 0}, {7, 0}});
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleControlLoopTwice, 2)));
}

TEST(RulesTest, FirstAndLastLoopClashInOnePartition) {
    // Loop 1 and loop 16 in partition 16 clash, which shows that both ends of the loop and
    // partition ranges are checked.
    T_Command_DEVICE cfg = WithControlLoops({{1, 16}, {16, 16}});
    EXPECT_FALSE(Check_Shleif_Rule(cfg, 1));
    EXPECT_TRUE(Check_Shleif_Rule(cfg, 16));
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleControlLoopTwice, 1)));
}

TEST(RulesTest, ControlLoopAndKeyUnlessEveryHolderIsPatrol) {
    // Loop 6 controls partition 2. Users 10 and 200 hold partition 2 but are patrol users, so the
    // check still passes.
    T_Command_DEVICE cfg = WithControlLoops({{6, 2}});
    cfg.SetKeyParts(10, PartBit(2) | PartBit(4));
    cfg.SetKeyType(10, kUserTypePatrol);
    cfg.SetKeyParts(200, PartBit(2));
    cfg.SetKeyType(200, kUserTypePatrol);
    EXPECT_TRUE(Check_Shleif_Key(cfg, 6)) << "patrol users do not control a partition";

    // A user holding the partition breaks the rule whatever its code, and type 0 is enough.
    cfg.SetKeyParts(120, PartBit(2)); // no code, type 0: still a controlling user
    EXPECT_FALSE(Check_Shleif_Key(cfg, 6));
    cfg.SetKeyType(120, 1); // duress users control as well
    EXPECT_FALSE(Check_Shleif_Key(cfg, 6));
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleControlLoopAndKey, 6)));

    // Once user 120 holds only partition 3, no non-patrol user holds partition 2 and the check
    // passes again.
    cfg.SetKeyParts(120, PartBit(3));
    EXPECT_TRUE(Check_Shleif_Key(cfg, 6));
}

TEST(RulesTest, ControlLoopInPartitionOneClashesWithDefaultUsers) {
    // CleanConfig leaves loop 1 in partition 1, which every user holds, so a control loop there is
    // reported under the key rule.
    T_Command_DEVICE cfg = CleanConfig(); // every user holds partition 1
    cfg.SetShleifType(1, kLoopTypeControl);
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleControlLoopAndKey, 1)));
}

TEST(RulesTest, ControlLoopInNoPartitionNeverClashesWithKeys) {
    T_Command_DEVICE cfg = CleanConfig();
    cfg.SetShleifType(1, kLoopTypeControl);
    // In partition 0 the control loop passes the key check, even though every user holds partition
    // 1.
    cfg.SetShleifPart(1, 0);
    EXPECT_TRUE(Check_Shleif_Key(cfg, 1));
}

// Rules 4, 5 and 6 on one loop: only the first that fails is reported for it.
TEST(RulesTest, LoopReportsOnlyItsFirstFailingRule) {
    // User 1 now holds partition 3, so both loops break the key rule. Loop 4 already fails the
    // control-loop rule and is reported only for that; loop 9 passes it, so its key-rule failure
    // is what is listed.
    T_Command_DEVICE cfg = WithControlLoops({{4, 3}, {9, 3}});
    cfg.SetKeyParts(1, PartBit(3)); // breaks rule 6 for both loops
    EXPECT_FALSE(Check_Shleif_Key(cfg, 4));
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleControlLoopTwice, 4),
                                         std::pair(kRuleControlLoopAndKey, 9)));

    // A delay violation on loop 2 is listed ahead of loops 4 and 9, so the list follows loop
    // number rather than rule number.
    cfg.SetShleifType(2, kLoopTypeDelayed);
    cfg.SetShleifDelay(2, 0);
    EXPECT_THAT(Listed(cfg),
                ElementsAre(std::pair(kRuleLoopDelay, 2), std::pair(kRuleControlLoopTwice, 4),
                            std::pair(kRuleControlLoopAndKey, 9)));
}

TEST(RulesTest, CodeDoubleIgnoresEmptyZeroAndHiddenCodes) {
    T_Command_DEVICE cfg = CleanConfig();
    // Users 1 to 3 share the zero code and users 4 and 5 the hidden code, yet no duplicate is
    // listed. Asking with user 0 for an empty, zero or hidden code also returns 0.
    for (int user : {1, 2, 3})
        cfg.SetKeyCode(user, std::string(kKeyCodeZero));
    for (int user : {4, 5})
        cfg.SetKeyCode(user, std::string(kKeyCodeHidden));
    EXPECT_THAT(Listed(cfg), IsEmpty());
    for (std::string_view code : {std::string_view(), kKeyCodeZero, kKeyCodeHidden})
        EXPECT_EQ(Check_Code_Double(cfg, 0, code), 0) << code;
}

TEST(RulesTest, CodeDoubleFindsTheLowestOtherHolder) {
    // Check_Code_Double returns the lowest-numbered other user with the same code, or 0 if there
    // is none.
    T_Command_DEVICE cfg = CleanConfig();
    cfg.SetKeyCode(7, "00AB00CD00EF");
    cfg.SetKeyCode(3, "00AB00CD00EF");
    cfg.SetKeyCode(250, "00AB00CD00EF");
    cfg.SetKeyCode(8, "00ab00cd00ef"); // compared character for character
    EXPECT_EQ(Check_Code_Double(cfg, 7), 3);
    EXPECT_EQ(Check_Code_Double(cfg, 3), 7);
    EXPECT_EQ(Check_Code_Double(cfg, 8), 0);
    EXPECT_EQ(Check_Code_Double(cfg, 0, "00AB00CD00EF"), 3) << "no user given: any user";
    // When a user is given, that user's stored code is matched: user 3's code is shared with 7,
    // whatever code is passed.
    EXPECT_EQ(Check_Code_Double(cfg, 3, "FFFFFFFFFFFF"), 7) << "a given user's own code counts";
    EXPECT_EQ(Check_Code_Double(cfg, 251), 0);
    // Every holder of a shared code is listed, in user order, including user 250.
    EXPECT_THAT(Listed(cfg),
                ElementsAre(std::pair(kRuleKeyCodeDouble, 3), std::pair(kRuleKeyCodeDouble, 7),
                            std::pair(kRuleKeyCodeDouble, 250)));
}

TEST(RulesTest, CodeDoubleReportsEveryHolderOfEachSharedCode) {
    T_Command_DEVICE cfg = CleanConfig();
    cfg.SetKeyCode(1, "0000000000A1");
    cfg.SetKeyCode(2, "0000000000B2");
    cfg.SetKeyCode(3, "0000000000A0"); // a neighbour of both in sorted order, shared by none
    cfg.SetKeyCode(4, "0000000000B2");
    cfg.SetKeyCode(5, "0000000000A1");
    cfg.SetKeyCode(6, "0000000000B2");
    // Users 1 and 5 share one code and users 2, 4 and 6 another. All five are listed in user
    // order, each once, and user 3 is not listed.
    EXPECT_THAT(Listed(cfg),
                ElementsAre(std::pair(kRuleKeyCodeDouble, 1), std::pair(kRuleKeyCodeDouble, 2),
                            std::pair(kRuleKeyCodeDouble, 4), std::pair(kRuleKeyCodeDouble, 5),
                            std::pair(kRuleKeyCodeDouble, 6)));
}

// For each rule, checks the texts DescribeViolation gives, the form, and where the violation
// points. Table rules put the item in the target row and a fixed column in the column;
// single-field rules use row 0, column 0. hasDefault is true exactly when the form is
// ErrorWithDefault.
TEST(RulesTest, ViolationTextsCarryTheLimits) {
    struct Case {
        int rule;
        int item;
        const char* error;
        const char* recommendation;
        RuleWindowForm form;
        RuleTarget target;
    };
    using F = RuleWindowForm;
    // clang-format off
    const Case cases[] = {
        {kRuleExtIndicTime, 0, "Недопустимая величина времени работы выносного индикатора",
         "Время работы выносного индикатора должно находится в диапазоне 1..999сек.",
         F::ErrorWithDefault, {"Tab_Indic", "E_Indic_ExtIndic", 0, 0}},
        {kRuleSirenTime, 0, "Недопустимая величина времени работы сирены",
         "Время работы сирены должно находится в диапазоне 0..999сек.",
         F::ErrorWithDefault, {"Tab_Indic", "E_Indic_Sirena", 0, 0}},
        {kRulePartDelay, 16, "Недопустимая величина времени выхода для раздела.",
         "Задержка времени выхода может быть задана в диапазоне 0..180 секунд",
         F::ErrorWithDefault, {"Tab_Parts", "SG_Parts", 16, 1}},
        {kRuleLoopDelay, 2, "Недопустимая величина времени задержки сработки по шлейфу.",
         "Задержка сработки по шлейфу может быть задана в диапазоне 1..180 секунд",
         F::ErrorWithDefault, {"Tab_Shleifs", "SG_Shleifs", 2, 2}},
        {kRuleControlLoopTwice, 9, "Для раздела задано больше одного управляющего шлейфа.",
         "Измените тип шлейфа или номер закрепленного раздела",
         F::ErrorWithoutDefault, {"Tab_Shleifs", "SG_Shleifs", 9, 1}},
        {kRuleControlLoopAndKey, 5, "Для управления разделом задан ключ и управляющий шлейф.",
         "Одновременное управление разделом при помощи шлейфа и ключа недопустимо",
         F::ErrorWithoutDefault, {"Tab_Shleifs", "SG_Shleifs", 5, 1}},
        {kRuleRelayTime, 3, "Недопустимая величина времени работы реле.",
         "Время работы может быть задано в диапазоне 1..999 секунд",
         F::ErrorWithDefault, {"Tab_Rele", "SG_Reles", 3, 2}},
        {kRuleKeyCodeDouble, 250,
         "Для двух или более пользователей заданы одинаковые коды управления",
         "Следует удалить дублирующиеся коды управления",
         F::ErrorWithoutDefault, {"Tab_Keys", "SG_Keys", 250, 3}},
        {kRuleAdminPassword, 0, "Пароль администратора должен иметь длину 5 символов",
         "Введите 5 символов пароля администратора",
         F::ErrorToFix, {"Tab_Common", "E_Common_Password", 0, 0}},
        {kRuleFileKey, 0, "Не задан ключ шифрования файла конфигурации",
         "Для защиты информации в приборе следует задать ключ шифрования",
         F::ErrorToFix, {"Tab_Common", "E_Common_KEY", 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const RuleViolation v = DescribeViolation(c.rule, c.item);
        EXPECT_EQ(v.rule, c.rule);
        EXPECT_EQ(v.item, c.item);
        EXPECT_EQ(v.error, c.error);
        EXPECT_EQ(v.recommendation, c.recommendation);
        EXPECT_EQ(v.form, c.form);
        EXPECT_EQ(v.hasDefault, c.form == F::ErrorWithDefault);
        EXPECT_EQ(v.target.page, c.target.page);
        EXPECT_EQ(v.target.control, c.target.control);
        EXPECT_EQ(v.target.row, c.target.row);
        EXPECT_EQ(v.target.column, c.target.column);
    }
}

TEST(RulesTest, DefaultActionsMendTheirValueAndNothingElse) {
    // Six violations are set up: the indicator, the siren, partition 16, loop 2, relay 2 and the
    // password.
    T_Command_DEVICE cfg = CleanConfig();
    cfg.SetExtIndicTime(0);
    cfg.SetSirenTime(1000);
    cfg.SetPartDelay(16, 500);
    cfg.SetShleifType(2, kLoopTypeFixedDelay);
    cfg.SetShleifDelay(2, 0);
    cfg.SetReleDelay(2, 1000);
    cfg.SetPasswordCommand("12");
    const std::vector<RuleViolation> found = ListViolations(cfg);
    ASSERT_EQ(found.size(), 6u);
    for (const RuleViolation& v : found) {
        SCOPED_TRACE(v.rule);
        // ApplyRuleDefault returns hasDefault, so it reports success for the five range rules and
        // failure for the password.
        EXPECT_EQ(ApplyRuleDefault(cfg, v), v.hasDefault);
    }
    // Every repaired value becomes 90. Partition 15 also reads 90, so partition 16's repair
    // matches the untouched default of its neighbour.
    EXPECT_EQ(cfg.GetExtIndicTime(), 90);
    EXPECT_EQ(cfg.GetSirenTime(), 90);
    EXPECT_EQ(cfg.GetPartDelay(16), 90);
    EXPECT_EQ(cfg.GetPartDelay(15), 90);
    EXPECT_EQ(cfg.GetShleifDelay(2), 90);
    EXPECT_EQ(cfg.GetReleDelay(2), 90);
    EXPECT_EQ(cfg.GetPasswordCommand(), "12");
    // The password is left as it was, so its violation is the only one still listed.
    EXPECT_THAT(Listed(cfg), ElementsAre(std::pair(kRuleAdminPassword, 0)));
}

TEST(RulesTest, DefaultActionRefusesForeignItems) {
    T_Command_DEVICE cfg = CleanConfig();
    // Item 17 is past the last partition, so no default is applied. A code duplicate has no
    // default at all, and 11 is no rule, so DescribeViolation returns rule 0.
    RuleViolation v = DescribeViolation(kRulePartDelay, 17);
    EXPECT_FALSE(ApplyRuleDefault(cfg, v));
    v = DescribeViolation(kRuleKeyCodeDouble, 1);
    EXPECT_FALSE(ApplyRuleDefault(cfg, v));
    EXPECT_EQ(DescribeViolation(11, 0).rule, 0);
}

} // namespace
} // namespace zanor
