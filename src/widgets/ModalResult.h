#pragma once
// Results of the program's own modal windows (the values a caller compares exec() with).

namespace zanor {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2, // also the close box
    mrRetry = 4,
};

} // namespace zanor
