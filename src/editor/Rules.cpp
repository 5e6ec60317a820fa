/*
 * Checks a configuration against the numbered consistency rules and turns each failure into a
 * violation record. Each record carries its Russian message, recommendation, window form and jump
 * target. Single predicates read one value; per-item predicates take a partition, loop, relay or
 * user number, and an out-of-range or inapplicable item counts as holding. ListViolations runs the
 * predicates in rule order and collects DescribeViolation for each failure, while ApplyRuleDefault
 * writes a default back for the rules whose form offers one. Limit functions are asked with 0 for
 * the minimum, 1 for the default and 2 for the maximum.
 */
#include "editor/Rules.h"

#include "crypto/CryptoFile.h"
#include "editor/TableRules.h"

#include <algorithm>
#include <array>
#include <string>

namespace zanor {

namespace {

using Limit = std::int32_t (*)(int which);

// Both ends are inclusive; the limit function is asked for its minimum (0) and maximum (2) on each
// call.
bool InLimits(std::int32_t v, Limit limit) {
    return v >= limit(0) && v <= limit(2);
}

// Example: Range(0, 255) gives "0..255"; callers append their unit text themselves.
std::string Range(std::int32_t min, std::int32_t max) {
    return std::to_string(min) + ".." + std::to_string(max);
}

// One row per rule, indexed by the rule number itself, which is why the table has an empty entry 0
// and kRuleCount + 1 rows.
struct RuleInfo {
    std::string_view error;
    RuleWindowForm form;
    RuleTarget target; // row filled in per item
};

// clang-format off
constexpr RuleInfo kRules[kRuleCount + 1] = {
    {},
    {"Недопустимая величина времени работы выносного индикатора",
     RuleWindowForm::ErrorWithDefault, {"Tab_Indic", "E_Indic_ExtIndic", 0, 0}},
    {"Недопустимая величина времени работы сирены",
     RuleWindowForm::ErrorWithDefault, {"Tab_Indic", "E_Indic_Sirena", 0, 0}},
    {"Недопустимая величина времени выхода для раздела.",
     RuleWindowForm::ErrorWithDefault, {"Tab_Parts", "SG_Parts", 0, 1}},
    {"Недопустимая величина времени задержки сработки по шлейфу.",
     RuleWindowForm::ErrorWithDefault, {"Tab_Shleifs", "SG_Shleifs", 0, 2}},
    {"Для раздела задано больше одного управляющего шлейфа.",
     RuleWindowForm::ErrorWithoutDefault, {"Tab_Shleifs", "SG_Shleifs", 0, 1}},
    {"Для управления разделом задан ключ и управляющий шлейф.",
     RuleWindowForm::ErrorWithoutDefault, {"Tab_Shleifs", "SG_Shleifs", 0, 1}},
    {"Недопустимая величина времени работы реле.",
     RuleWindowForm::ErrorWithDefault, {"Tab_Rele", "SG_Reles", 0, 2}},
    {"Для двух или более пользователей заданы одинаковые коды управления",
     RuleWindowForm::ErrorWithoutDefault, {"Tab_Keys", "SG_Keys", 0, 3}},
    {"Пароль администратора должен иметь длину 5 символов",
     RuleWindowForm::ErrorToFix, {"Tab_Common", "E_Common_Password", 0, 0}},
    {"Не задан ключ шифрования файла конфигурации",
     RuleWindowForm::ErrorToFix, {"Tab_Common", "E_Common_KEY", 0, 0}},
};
// clang-format on

std::string Recommendation(int rule) {
    using D = T_Command_DEVICE;
    // Texts for rules with limits ask the limit functions each time, so they show the current
    // range; rule 4 shows the minimum plus one to match its check. A rule number without a case
    // gives an empty recommendation.
    switch (rule) {
    case kRuleExtIndicTime:
        return "Время работы выносного индикатора должно находится в диапазоне " +
               Range(D::ExtIndicTimeLimit(0), D::ExtIndicTimeLimit(2)) + "сек.";
    case kRuleSirenTime:
        return "Время работы сирены должно находится в диапазоне " +
               Range(D::SirenTimeLimit(0), D::SirenTimeLimit(2)) + "сек.";
    case kRulePartDelay:
        return "Задержка времени выхода может быть задана в диапазоне " +
               Range(D::PartDelayLimit(0), D::PartDelayLimit(2)) + " секунд";
    case kRuleLoopDelay:
        return "Задержка сработки по шлейфу может быть задана в диапазоне " +
               Range(D::ShleifDelayLimit(0) + 1, D::ShleifDelayLimit(2)) + " секунд";
    case kRuleControlLoopTwice:
        return "Измените тип шлейфа или номер закрепленного раздела";
    case kRuleControlLoopAndKey:
        return "Одновременное управление разделом при помощи шлейфа и ключа недопустимо";
    case kRuleRelayTime:
        return "Время работы может быть задано в диапазоне " +
               Range(D::ReleDelayLimit(0), D::ReleDelayLimit(2)) + " секунд";
    case kRuleKeyCodeDouble:
        return "Следует удалить дублирующиеся коды управления";
    case kRuleAdminPassword:
        return "Введите 5 символов пароля администратора";
    case kRuleFileKey:
        return "Для защиты информации в приборе следует задать ключ шифрования";
    default:
        return {};
    }
}

} // namespace

bool Check_Indic_ExtIndic(const T_Command_DEVICE& cfg) {
    return InLimits(cfg.GetExtIndicTime(), &T_Command_DEVICE::ExtIndicTimeLimit);
}

bool Check_Indic_Sirena(const T_Command_DEVICE& cfg) {
    return InLimits(cfg.GetSirenTime(), &T_Command_DEVICE::SirenTimeLimit);
}

// Holds for an empty password or one of five bytes or more; size() counts bytes of the stored
// string.
bool Check_Common_SMS_Password(const T_Command_DEVICE& cfg) {
    const std::string password = cfg.GetPasswordCommand();
    return password.empty() || password.size() >= 5;
}

bool Check_Common_KeyCrypto(const T_Command_DEVICE& cfg) {
    // A key of blanks alone is no key: the cipher trims it away, so no file could be read.
    return !CryptoKeyMaterial(cfg.GetFileKey(1)).empty();
}

bool Check_Part_Delay(const T_Command_DEVICE& cfg, int part) {
    return InLimits(cfg.GetPartDelay(part), &T_Command_DEVICE::PartDelayLimit);
}

bool Check_Shleif_Delay(const T_Command_DEVICE& cfg, int loop) {
    // Loops whose type has no delay hold, whatever delay they store.
    if (!LoopTypeHasDelay(cfg.GetShleifType(loop)))
        return true;
    // A delayed loop with no delay is no delayed loop: the minimum itself is refused.
    const std::int32_t v = cfg.GetShleifDelay(loop);
    return v >= T_Command_DEVICE::ShleifDelayLimit(0) + 1 &&
           v <= T_Command_DEVICE::ShleifDelayLimit(2);
}

// Compares only with later loops, so the last loop of a clashing group holds: control loops 3 and
// 7 in partition 2 make loop 3 fail and loop 7 hold; add loop 9 and loops 3 and 7 fail.
// Out-of-range loops and other types hold.
bool Check_Shleif_Rule(const T_Command_DEVICE& cfg, int loop) {
    if (loop < 1 || loop > kLoopCount || cfg.GetShleifType(loop) != kLoopTypeControl)
        return true;
    // Partition 0 counts like any other: two control loops in no partition clash too.
    const int part = cfg.GetShleifPart(loop);
    for (int other = loop + 1; other <= kLoopCount; ++other)
        if (cfg.GetShleifType(other) == kLoopTypeControl && cfg.GetShleifPart(other) == part)
            return false;
    return true;
}

// Fails when a control loop's partition is in the partition set of any user whose type is not
// patrol; loops in no partition or of another type hold. Only partition sets and user types are
// read, not the users' codes.
bool Check_Shleif_Key(const T_Command_DEVICE& cfg, int loop) {
    if (loop < 1 || loop > kLoopCount || cfg.GetShleifType(loop) != kLoopTypeControl)
        return true;
    const int part = cfg.GetShleifPart(loop);
    if (part == 0)
        return true;
    for (int user = 1; user <= kKeyCount; ++user)
        if ((cfg.GetKeyParts(user) & PartBit(part)) && cfg.GetKeyType(user) != kUserTypePatrol)
            return false;
    return true;
}

bool Check_Rele_Delay(const T_Command_DEVICE& cfg, int relay) {
    if (!RelayModeHasTime(cfg.GetReleType(relay)))
        return true;
    return InLimits(cfg.GetReleDelay(relay), &T_Command_DEVICE::ReleDelayLimit);
}

bool IsUnmatchedKeyCode(std::string_view code) {
    return code.empty() || code == kKeyCodeZero || code == kKeyCodeHidden;
}

int Check_Code_Double(const T_Command_DEVICE& cfg, int user, std::string_view code) {
    std::string own;
    // A nonzero user outside 1..kKeyCount returns 0 at once; with user 0 the skip below never
    // fires, since other starts at 1.
    if (user != 0) {
        if (user < 1 || user > kKeyCount)
            return 0;
        own = cfg.GetKeyCode(user);
        code = own;
    }
    if (IsUnmatchedKeyCode(code))
        return 0;
    // Read in place, not copied: importing a list runs this once per changed code.
    for (int other = 1; other <= kKeyCount; ++other) {
        if (other == user)
            continue;
        const std::string& stored = cfg.Item(CMD_USER_KEY, other)->GetText(2);
        if (stored == code && !IsUnmatchedKeyCode(stored))
            return other;
    }
    return 0;
}

namespace {

// Which users share their code with another user (index = user), found from the 250 codes
// taken once and sorted, where the users of one code stand side by side.
std::array<bool, kKeyCount + 1> UsersWithSharedCode(const T_Command_DEVICE& cfg) {
    std::array<std::string, kKeyCount + 1> codes;
    std::array<int, kKeyCount> users{};
    int count = 0;
    for (int user = 1; user <= kKeyCount; ++user) {
        codes[user] = cfg.GetKeyCode(user);
        if (!IsUnmatchedKeyCode(codes[user]))
            users[count++] = user;
    }
    // Only users with a real code are sorted, by code, so equal codes end up adjacent: users 4, 9
    // and 17 sharing one code sit together and the pass below marks all three.
    std::sort(users.begin(), users.begin() + count,
              [&codes](int a, int b) { return codes[a] < codes[b]; });
    std::array<bool, kKeyCount + 1> shared{};
    // Each entry is compared with the one before it; with count 0 or 1 nothing is marked.
    for (int i = 1; i < count; ++i) {
        if (codes[users[i]] == codes[users[i - 1]]) {
            shared[users[i]] = true;
            shared[users[i - 1]] = true;
        }
    }
    return shared;
}

} // namespace

RuleViolation DescribeViolation(int rule, int item) {
    RuleViolation v;
    // An unknown rule number returns a violation with rule 0 and empty texts.
    if (rule < 1 || rule > kRuleCount)
        return v;
    const RuleInfo& info = kRules[rule];
    v.rule = rule;
    v.item = item;
    v.error = std::string(info.error);
    v.recommendation = Recommendation(rule);
    v.form = info.form;
    v.hasDefault = info.form == RuleWindowForm::ErrorWithDefault;
    v.target = info.target;
    // Only table rules have a nonzero column, so only they take the item as row: rule 3 for
    // partition 5 leads to row 5, column 1 of the partition grid, while rule 9 leads to the plain
    // field.
    if (v.target.column != 0)
        v.target.row = item;
    return v;
}

std::vector<RuleViolation> ListViolations(const T_Command_DEVICE& cfg) {
    std::vector<RuleViolation> out;
    // The lambda reports a failure and passes the result on, so the && chain below stops at the
    // first failing loop rule.
    auto note = [&out](bool holds, int rule, int item) {
        if (!holds)
            out.push_back(DescribeViolation(rule, item));
        return holds;
    };
    note(Check_Indic_ExtIndic(cfg), kRuleExtIndicTime, 0);
    note(Check_Indic_Sirena(cfg), kRuleSirenTime, 0);
    for (int part = 1; part <= kPartCount; ++part)
        note(Check_Part_Delay(cfg, part), kRulePartDelay, part);
    for (int loop = 1; loop <= kLoopCount; ++loop) {
        // Only the first failing rule of a loop is reported.
        if (note(Check_Shleif_Delay(cfg, loop), kRuleLoopDelay, loop) &&
            note(Check_Shleif_Rule(cfg, loop), kRuleControlLoopTwice, loop))
            note(Check_Shleif_Key(cfg, loop), kRuleControlLoopAndKey, loop);
    }
    for (int relay = 1; relay <= kRelayCount; ++relay)
        note(Check_Rele_Delay(cfg, relay), kRuleRelayTime, relay);
    // Codes are compared once here instead of calling Check_Code_Double per user; every member of
    // a shared group is listed, both users of a pair included.
    const std::array<bool, kKeyCount + 1> shared = UsersWithSharedCode(cfg);
    for (int user = 1; user <= kKeyCount; ++user)
        note(!shared[user], kRuleKeyCodeDouble, user);
    note(Check_Common_SMS_Password(cfg), kRuleAdminPassword, 0);
    note(Check_Common_KeyCrypto(cfg), kRuleFileKey, 0);
    return out;
}

// Cases exist only for the rules of form ErrorWithDefault (1, 2, 3, 4 and 7); rules 1 and 2 ignore
// the item. The value written is the limit's default, limit(1), not the nearest bound.
bool ApplyRuleDefault(T_Command_DEVICE& cfg, const RuleViolation& violation) {
    using D = T_Command_DEVICE;
    const int item = violation.item;
    switch (violation.rule) {
    case kRuleExtIndicTime:
        cfg.SetExtIndicTime(D::ExtIndicTimeLimit(1));
        return true;
    case kRuleSirenTime:
        cfg.SetSirenTime(D::SirenTimeLimit(1));
        return true;
    case kRulePartDelay:
        if (item < 1 || item > kPartCount)
            return false;
        cfg.SetPartDelay(item, D::PartDelayLimit(1));
        return true;
    case kRuleLoopDelay:
        if (item < 1 || item > kLoopCount)
            return false;
        cfg.SetShleifDelay(item, D::ShleifDelayLimit(1));
        return true;
    case kRuleRelayTime:
        if (item < 1 || item > kRelayCount)
            return false;
        cfg.SetReleDelay(item, D::ReleDelayLimit(1));
        return true;
    default:
        return false;
    }
}

} // namespace zanor
