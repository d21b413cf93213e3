#pragma once

namespace game {

/// The two currencies; the numbers are part of the stored data.
enum class Currencies { Money = 0, Diamonds = 1 };

}  // namespace game
