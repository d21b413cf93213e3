#include "game/battle/GuidedStart.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/battle/EnemyController.hpp"
#include "game/battle/GamePlayManager.hpp"
#include "game/battle/InputManager.hpp"
#include "game/battle/MissionRun.hpp"
#include "game/battle/PlayerController.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_COMPONENT(GuidedStart) {
  Field("Hint", &GuidedStart::Hint);
  Field("Label", &GuidedStart::Label);
  Field("SkipButton", &GuidedStart::SkipButton);
  Field("Hud", &GuidedStart::Hud);
  Field("FireText", &GuidedStart::FireText);
  Field("AimText", &GuidedStart::AimText);
  Field("HoldSeconds", &GuidedStart::HoldSeconds).Min(0);
  Field("SteerSeconds", &GuidedStart::SteerSeconds).Min(0);
  Field("OffLine", &GuidedStart::OffLine).Min(0);
  Field("MaxSeconds", &GuidedStart::MaxSeconds).Min(1);
  Field("Gap", &GuidedStart::Gap).Min(0);
  Method("Skip", &GuidedStart::Skip);
}

std::optional<engine::Rect> GuidedStart::FreeSpot(engine::Rect area, engine::Vec2 size,
                                                  std::span<const engine::Rect> taken, float gap) {
  // A best spot touches the area's edges or a taken rect, or sits in the middle: try each of
  // those lines, across and up, and keep the free one nearest the bottom middle.
  std::vector<float> xs{area.Center().x - size.x / 2, area.x + gap, area.XMax() - gap - size.x};
  std::vector<float> ys{area.y + gap, area.YMax() - gap - size.y};
  for (const engine::Rect& r : taken) {
    xs.insert(xs.end(), {r.XMax() + gap, r.x - gap - size.x});
    ys.insert(ys.end(), {r.YMax() + gap, r.y - gap - size.y});
  }
  const engine::Vec2 want{area.Center().x, area.y};
  std::optional<engine::Rect> best;
  float bestDistance = INFINITY;
  for (float x : xs)
    for (float y : ys) {
      const engine::Rect c{x, y, size.x, size.y};
      if (c.x < area.x + gap || c.y < area.y + gap || c.XMax() > area.XMax() - gap ||
          c.YMax() > area.YMax() - gap)
        continue;
      bool free = true;
      for (const engine::Rect& r : taken) {
        const engine::Rect around{r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap};
        const engine::Rect o = c.Intersect(around);
        // Touching at the gap's edge is clear.
        free = free && !(o.width > 0.01f && o.height > 0.01f);
      }
      const float d = std::hypot(c.Center().x - want.x, c.y - want.y);
      if (free && d < bestDistance) best = c, bestDistance = d;
    }
  return best;
}

void GuidedStart::Start() {
  if (engine::GameObject* h = Hint.Get()) h->SetActive(false);
  if (engine::Button* b = SkipButton.Get()) skipClick = b->onClick.Subscribe([this] { Skip(); });
}

// The run knows its mission from its own first frame, which may come after this one's.
void GuidedStart::Decide() {
  const MissionRun* run = MissionRun::Playing.Get();
  if (!run || run->PlayingIndex() < 0) return;
  // Each of these players already knows the battle.
  if (run->PlayingIndex() != 0 || PrefsStore::GetBool(SEEN_KEY, false) || run->WonBefore()) {
    step = Step::Over;
    return;
  }
  step = Step::Fire;
  Show(FireText);
}

void GuidedStart::Update() {
  if (step == Step::Waiting) Decide();
  if (step == Step::Waiting || step == Step::Over) return;
  const MissionRun* run = MissionRun::Playing.Get();
  const float dt = engine::Time::DeltaTime();
  shownFor += dt;
  if (!run || run->Completed() || shownFor >= MaxSeconds) return Finish();
  if (step == Step::Fire) {
    heldFor = InputManager::Attack() ? heldFor + dt : 0;
    if (heldFor < HoldSeconds) return Place();
    step = Step::Aim;
    heldFor = 0;
    if (engine::GameObject* h = Hint.Get()) h->SetActive(false);
  }
  // Aiming is asked for once there is something to aim at.
  if (!aimAsked) {
    if (!EnemyOffLine()) return;
    aimAsked = true;
    Show(AimText);
  }
  if (std::fabs(InputManager::CurrentInput()) > 0.1f) heldFor += dt;
  if (heldFor >= SteerSeconds) return Finish();
  Place();
}

bool GuidedStart::EnemyOffLine() const {
  const GamePlayManager* manager = GamePlayManager::INSTENCE.Get();
  const PlayerController* player = manager ? manager->CurrentPlayerController.Get() : nullptr;
  if (!player) return false;
  const float x = player->GetTransform().Position().x;
  for (const EnemyController* e : engine::Engine::Current().FindObjectsOfType<EnemyController>())
    if (e->Alive && std::fabs(e->GetTransform().Position().x - x) > OffLine) return true;
  return false;
}

void GuidedStart::Show(const std::string& text) {
  if (engine::Text* l = Label.Get()) l->SetText(text);
  if (engine::GameObject* h = Hint.Get()) h->SetActive(true);
  Place();
}

// Laid out again every frame: the window may change its shape at any time.
void GuidedStart::Place() {
  engine::GameObject* h = Hint.Get();
  engine::RectTransform* rt = h ? h->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt || !h->GetTransform().Parent()) return;
  const engine::UiFrame parent = engine::RectTransform::FrameOf(h->GetTransform().Parent()->Owner());
  taken.clear();
  // Only what shows: a part that comes up later (a notice) moves the hint at once.
  for (const auto& part : Hud)
    if (const engine::GameObject* o = part.Get(); o && o->ActiveInHierarchy()) {
      const engine::Rect r = engine::RectTransform::ScreenRectOf(*o);
      if (r.width > 0 && r.height > 0) taken.push_back(r);
    }
  const float scale = parent.PixelScale();
  const std::optional<engine::Rect> spot =
      FreeSpot(parent.ScreenRect(), rt->sizeDelta * scale, taken, Gap * scale);
  h->SetActive(spot.has_value());
  if (!spot) return;
  // The spot's corner in the parent's layout, less where the hint's anchor and pivot put it.
  const engine::Vec2 corner = parent.ToLayout(spot->Min());
  const engine::Vec2 anchor = parent.min + rt->anchorMin * parent.size;
  rt->SetAnchoredPosition(corner + rt->pivot * rt->sizeDelta - anchor);
}

void GuidedStart::Skip() {
  if (step != Step::Over) Finish();
}

void GuidedStart::Finish() {
  step = Step::Over;
  if (engine::GameObject* h = Hint.Get()) h->SetActive(false);
  PrefsStore::SetBool(SEEN_KEY, true);
}

}  // namespace game
