#include "engine/core/Application.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {
namespace {
int quality = 2;
int targetFrameRate = -1;
[[maybe_unused]] const bool reset = (Engine::OnReset([] {
                                       quality = 2;
                                       targetFrameRate = -1;
                                     }),
                                     true);
}  // namespace

bool Application::OpenURL(const std::string& url) { return Engine::Current().GetPlatform().OpenURL(url); }
void Application::Quit() { Engine::Current().GetPlatform().Quit(); }
std::string Application::Identifier() { return "com.gatehold.game"; }
bool Application::IsMobilePlatform() { return Engine::Current().GetPlatform().IsMobile(); }

const std::vector<std::string>& Application::QualityNames() {
  static const std::vector<std::string> names{"Low", "Medium", "High"};
  return names;
}

int Application::QualityLevel() { return quality; }
void Application::SetQualityLevel(int level) {
  quality = std::clamp(level, 0, static_cast<int>(QualityNames().size()) - 1);
}
int Application::TargetFrameRate() { return targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { targetFrameRate = fps <= 0 ? -1 : fps; }

}  // namespace engine
