#pragma once
// Undo and redo for the editor: one whole configuration per step (a configuration is small),
// kept with the text it would be written as, so that a commit which changed nothing is no step.

#include "model/DeviceConfig.h"

#include <any>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace zanor {

struct UndoStep {
    T_Command_DEVICE Config;
    std::string Text; // Config as written
    std::any Note;    // what the caller keeps beside the configuration (where it came from)
};

class UndoHistory {
public:
    static constexpr std::size_t kDefaultDepth = 100;

    // `depth`: how many steps can be undone at most (at least 1).
    explicit UndoHistory(std::size_t depth = kDefaultDepth);

    // Forgets every step; `config` is where undoing stops.
    void Start(const T_Command_DEVICE& config, std::string text, std::any note = {});
    bool Started() const { return !Steps.empty(); }

    // Makes `config` the newest step when its text differs from the current step's, and forgets
    // what could be redone. False: nothing changed (or the history is not started).
    bool Record(const T_Command_DEVICE& config, std::string text, std::any note = {});

    // One step back or forward: the step that is now current, or nullptr when there is none.
    const UndoStep* Undo();
    const UndoStep* Redo();

    // Replaces what the caller keeps beside the current step.
    void SetCurrentNote(std::any note) {
        if (!Steps.empty())
            Steps[Position].Note = std::move(note);
    }
    const UndoStep* Current() const { return Steps.empty() ? nullptr : &Steps[Position]; }
    std::size_t UndoCount() const { return Position; }
    std::size_t RedoCount() const { return Steps.empty() ? 0 : Steps.size() - 1 - Position; }

private:
    std::size_t Depth;
    std::deque<UndoStep> Steps; // the oldest first
    std::size_t Position = 0;   // the current step
};

} // namespace zanor
