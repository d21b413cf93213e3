#pragma once

namespace game {

/// How a mission run ended.
enum class MissionsCompletionStatus { Won = 0, Lost = 1, Cancelled = 2, Waiting = 3 };

}  // namespace game
