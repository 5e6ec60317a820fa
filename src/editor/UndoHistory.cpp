/*
 * Keeps a bounded list of configuration steps with a cursor that moves on undo and redo, and drops
 * the redo tail when a new step is recorded.
 */
#include "editor/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace zanor {

UndoHistory::UndoHistory(std::size_t depth) : Depth(std::max<std::size_t>(depth, 1)) {}

void UndoHistory::Start(const T_Command_DEVICE& config, std::string text, std::any note) {
    Steps.clear();
    Steps.push_back({config, std::move(text), std::move(note)});
    Position = 0;
}

bool UndoHistory::Record(const T_Command_DEVICE& config, std::string text, std::any note) {
    if (Steps.empty() || text == Steps[Position].Text)
        return false;
    Steps.erase(Steps.begin() + static_cast<std::ptrdiff_t>(Position) + 1, Steps.end());
    Steps.push_back({config, std::move(text), std::move(note)});
    // Depth + 1 steps are kept so Depth undos remain: with depth 2 and steps A B C, recording D
    // drops A and leaves two undos.
    if (Steps.size() > Depth + 1)
        Steps.pop_front();
    Position = Steps.size() - 1;
    return true;
}

const UndoStep* UndoHistory::Undo() {
    if (Position == 0)
        return nullptr;
    return &Steps[--Position];
}

const UndoStep* UndoHistory::Redo() {
    if (Steps.empty() || Position + 1 >= Steps.size())
        return nullptr;
    return &Steps[++Position];
}

} // namespace zanor
