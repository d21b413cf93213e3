/*
 * Screens links before handing them to the running engine's platform, and holds the quality level
 * and frame cap for the whole process. Link, quit and mobile calls go through Engine::Current(),
 * while the two settings are plain variables that their setters bring into range.
 */
#include "engine/core/Application.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {
namespace {
constexpr int kHighestQuality = 5;
int quality = kHighestQuality;
int targetFrameRate = -1;
// Repeats the initial values above; a setting left out here would keep its old value through a
// reset.
const StaticReset reset([] {
  quality = kHighestQuality;
  targetFrameRate = -1;
});

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool Application::IsOpenableURL(const std::string& url) {
  // Control characters have no place in an address and could smuggle a second one past the check.
  if (std::any_of(url.begin(), url.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return false;
  for (std::string_view scheme : {"http://", "https://", "market://"})
    if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  return false;
}

bool Application::CanOpenURL(const std::string& url) {
  return IsOpenableURL(url) && Engine::Current().GetPlatform().CanOpenURL(url);
}

bool Application::OpenURL(const std::string& url) {
  // Tested before the scheme check, which would also refuse it but log a warning.
  if (url == "#") return false;  // a link that designers have not filled in yet
  if (!IsOpenableURL(url)) {
    Log::Warning("not opening \"" + url + "\": only http, https and market addresses are opened");
    return false;
  }
  return Engine::Current().GetPlatform().OpenURL(url);
}
void Application::Quit() { Engine::Current().GetPlatform().Quit(); }
std::string Application::Identifier() { return "com.gatehold.game"; }
bool Application::IsMobilePlatform() { return Engine::Current().GetPlatform().IsMobile(); }

int Application::QualityLevel() { return quality; }
void Application::SetQualityLevel(int level) { quality = std::clamp(level, 0, kHighestQuality); }
int Application::TargetFrameRate() { return targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { targetFrameRate = fps <= 0 ? -1 : fps; }

}  // namespace engine
