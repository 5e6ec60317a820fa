// The consistency checks run before saving and writing to the panel: each violation is shown in
// the error window, whose answer sets the default, leads to the field, or ends the checks.
#include "editor/ui/MainWindow.h"

#include "editor/Rules.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "widgets/FormError.h"
#include "widgets/StringGrid.h"

#include <QTabWidget>

#include <algorithm>
#include <initializer_list>

namespace zanor {

// The checks run in page order and stop at the first one that fails, so the pages after it are not
// checked on that run.
bool TForm2::Check_All() {
    return Check_Mode() && Check_Indic() && Check_Parts() && Check_Shleifs() && Check_Rele() &&
           Check_Keys() && Check_Common();
}

bool TForm2::Check_Mode() {
    return true;
}

bool TForm2::Check_Indic() {
    return CheckRules({kRuleExtIndicTime, kRuleSirenTime});
}

bool TForm2::Check_Parts() {
    return CheckRules({kRulePartDelay});
}

bool TForm2::Check_Shleifs() {
    return CheckRules({kRuleLoopDelay, kRuleControlLoopTwice, kRuleControlLoopAndKey});
}

bool TForm2::Check_Rele() {
    return CheckRules({kRuleRelayTime});
}

bool TForm2::Check_Keys() {
    return CheckRules({kRuleKeyCodeDouble});
}

bool TForm2::Check_Common() {
    return CheckRules({kRuleAdminPassword, kRuleFileKey});
}

// Goes through the violations of the listed rules in the order ListViolations gives them and
// returns false at the first one not settled by its default; true when none is found.
bool TForm2::CheckRules(std::initializer_list<int> rules) {
    // A default only touches its own item, so the list taken once stays true while the defaults
    // of earlier items are put in.
    for (const RuleViolation& violation : ListViolations(*State.WorkConfig)) {
        if (std::find(rules.begin(), rules.end(), violation.rule) == rules.end())
            continue;
        // One unsettled violation ends this page's checks and, through Check_All, all the others.
        if (!ReportViolation(violation))
            return false;
    }
    return true;
}

// Returns true only when the answer is mrOk and ApplyRuleDefault succeeds. A failed default,
// mrRetry and any other answer all return false.
bool TForm2::ReportViolation(const RuleViolation& violation) {
    const QString error = QString::fromStdString(violation.error);
    const QString recommendation = QString::fromStdString(violation.recommendation);
    switch (violation.form) {
    case RuleWindowForm::ErrorWithDefault:
        FormErrorMessage->SetErrorContinue(error, recommendation, true);
        break;
    case RuleWindowForm::ErrorWithoutDefault:
        FormErrorMessage->SetErrorContinue(error, recommendation, false);
        break;
    case RuleWindowForm::ErrorToFix:
        FormErrorMessage->SetMessages(error, recommendation, false, true);
        break;
    }
    const int answer = FormErrorMessage->exec();
    if (answer == mrOk && ApplyRuleDefault(*State.WorkConfig, violation)) {
        // The changed value must reach the page on screen, or the next save would write what the
        // page still shows.
        RedrawRulePage(violation.rule);
        return true;
    }
    // mrRetry also leads to the field where the value is to be fixed.
    if (answer == mrRetry)
        GotoRuleTarget(violation.target);
    return false;
}

// Only the rules listed here have a page redrawn. Any other rule number, such as the control-loop,
// key, password and file-key rules, redraws nothing.
void TForm2::RedrawRulePage(int rule) {
    switch (rule) {
    case kRuleExtIndicTime:
    case kRuleSirenTime:
        Tab_Indic->Redraw_Indic();
        break;
    case kRulePartDelay:
        Tab_Parts->Redraw_Parts();
        break;
    case kRuleLoopDelay:
        Tab_Shleifs->Redraw_Shleifs();
        break;
    case kRuleRelayTime:
        Tab_Rele->Redraw_Rele();
        break;
    default:
        break;
    }
}

void TForm2::GotoRuleTarget(const RuleTarget& target) {
    auto named = [this](std::string_view name) {
        // The length is passed on, since a string_view need not end in a zero byte.
        return findChild<QWidget*>(QString::fromLatin1(name.data(), qsizetype(name.size())));
    };
    QWidget* control = named(target.control);
    GotoItem(named(target.page), control);
    // A grid cell is chosen only when the control is a TStringGrid and the column is above 0.
    if (auto* grid = qobject_cast<TStringGrid*>(control); grid && target.column > 0)
        grid->SetCurrentGridCell(target.column, target.row);
}

} // namespace zanor
