// What a solve tells its caller as it goes: the best term count and the trials done.
#pragma once

#include <functional>

namespace quintora {

struct SearchProgress {
    int BestTermCount = 0;
    int TrialsDone = 0;
    bool BestCountChanged = false; // the count to show changed (else only the trial count moved)
};
using ProgressFn = std::function<void(const SearchProgress &)>;

} // namespace quintora
