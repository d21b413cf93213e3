/*
 * Folds overlapping away causes into queued attention states, and refuses every link, warning only
 * once.
 */
#include "engine/platform/Platform.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

bool Platform::OpenURL(const std::string& url) {
  if (!warnedUrl_) {
    warnedUrl_ = true;
    Log::Warning("this platform cannot open links; not opened: " + url);
  }
  return false;
}

void Platform::NotifyAway(Away cause, bool away) {
  away_[static_cast<size_t>(cause)] = away;
  // With Unfocused and Minimised both set, ending one still queues false; ending both queues true.
  focusChanges_.push_back(std::none_of(away_.begin(), away_.end(), [](bool a) { return a; }));
}

}  // namespace engine
