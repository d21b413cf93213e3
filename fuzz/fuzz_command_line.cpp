// Arbitrary bytes as the game's arguments (split at NUL bytes): the parser may refuse them with a
// message, but never crash, and what it accepts is a launch the game can carry out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const std::vector<std::string> scenes = {"Menu", "Game"};
  app::CommandLine o;
  std::string error;
  if (!app::Parse(args, scenes, o, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const bool sceneKnown = o.scene.empty() || o.scene == "Menu" || o.scene == "Game";
  const bool numbersInRange = o.frames >= 0 && o.frames <= 100'000'000 && o.maxSeconds >= 1 &&
                              (!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0));
  const bool fits = (!o.campaign || (o.headless && !o.autoplay)) && (o.screenshot.empty() || !o.headless);
  if (!sceneKnown || !numbersInRange || !fits) std::abort();
  return 0;
}
