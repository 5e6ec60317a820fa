#pragma once
// Consistency rules run over a configuration before it is saved or written to the panel.
// The window shows each violation and offers its default or a jump to the field; the tool lists
// them. Both take the rules, texts and default actions from here.

#include "model/DeviceConfig.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanor {

// Rule numbers, in the order the checks run.
enum CheckRule : int {
    kRuleExtIndicTime = 1,
    kRuleSirenTime = 2,
    kRulePartDelay = 3,
    kRuleLoopDelay = 4,
    kRuleControlLoopTwice = 5, // two control loops in one partition
    kRuleControlLoopAndKey = 6,
    kRuleRelayTime = 7,
    kRuleKeyCodeDouble = 8,
    kRuleAdminPassword = 9,
    kRuleFileKey = 10,
};
inline constexpr int kRuleCount = 10;

// How the error window is prepared for a rule.
enum class RuleWindowForm {
    ErrorWithDefault, // "Исправить" and "Установить \"по-умолчанию\""
    ErrorWithoutDefault, // "Исправить" only, through the continue set-up
    ErrorToFix,          // "Исправить" only, through the plain message set-up
};

// Where the fix answer leads: a page and a control by object name; for a table rule also the
// grid cell (row = the item, column of the value). Row and column are 0 for a plain field.
struct RuleTarget {
    std::string_view page;
    std::string_view control;
    int row = 0;
    int column = 0;
};

struct RuleViolation {
    int rule = 0;      // CheckRule
    int item = 0;      // partition, loop, relay or user number; 0 for a rule on a single value
    std::string error; // UTF-8
    std::string recommendation; // UTF-8, limits filled in
    bool hasDefault = false;    // ApplyRuleDefault can mend it
    RuleWindowForm form = RuleWindowForm::ErrorToFix;
    RuleTarget target;
};

// Single rules: true when the rule holds.
bool Check_Indic_ExtIndic(const T_Command_DEVICE& cfg);
bool Check_Indic_Sirena(const T_Command_DEVICE& cfg);
bool Check_Common_SMS_Password(const T_Command_DEVICE& cfg);
bool Check_Common_KeyCrypto(const T_Command_DEVICE& cfg);

// Per-item rules: true when the rule holds for the item.
bool Check_Part_Delay(const T_Command_DEVICE& cfg, int part);
bool Check_Shleif_Delay(const T_Command_DEVICE& cfg, int loop);
bool Check_Shleif_Rule(const T_Command_DEVICE& cfg, int loop);
bool Check_Shleif_Key(const T_Command_DEVICE& cfg, int loop);
bool Check_Rele_Delay(const T_Command_DEVICE& cfg, int relay);

// The lowest-numbered user other than `user` whose stored code equals the code, or 0.
// With user 1..250 the code is that user's own stored code and `code` is not looked at; with
// user 0 the given code is searched and any user may be returned. Empty, all-zero and hidden
// ("************") codes never match.
int Check_Code_Double(const T_Command_DEVICE& cfg, int user, std::string_view code = {});

// Codes that stand for "no key" and may be shared by any number of users.
bool IsUnmatchedKeyCode(std::string_view code);

// The violation of one rule for one item (item 0 for single rules), with its texts, form and
// target; the rule's predicate decides nothing here.
RuleViolation DescribeViolation(int rule, int item);

// Every item's first violated rule, in the order the checks meet them: rules 1 and 2, the
// partitions, the loops (rules 4, 5, 6: the first that fails), the relays, the users, rules 9
// and 10. A default action only touches its own item, so applying the defaults of earlier
// entries leaves the later entries as they are.
std::vector<RuleViolation> ListViolations(const T_Command_DEVICE& cfg);

// Puts the limit's default into the violated value. False (nothing changed) for a rule without
// a default or an item out of range.
bool ApplyRuleDefault(T_Command_DEVICE& cfg, const RuleViolation& violation);

} // namespace zanor
