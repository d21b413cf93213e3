#include "engine/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_COMPONENT(Dropdown) {
  Selectable::DescribeSelectable(*this);
  Field("options", &Dropdown::options);
  Field("value", &Dropdown::value);
  Field("captionText", &Dropdown::captionText);
  Field("onValueChanged", &Dropdown::onValueChanged);
  Method("SetValue", &Dropdown::SetValue);
  Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
  Method("RefreshShownValue", &Dropdown::RefreshShownValue);
  Method("ClearOptions", &Dropdown::ClearOptions);
  Method("Show", &Dropdown::Show);
  Method("Hide", &Dropdown::Hide);
}

namespace {
constexpr float kLabelPadding = 10;  // reference units between a row's edge and its label

RectTransform& AddRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                       Vec2 position) {
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.sizeDelta = sizeDelta;
  rt.SetAnchoredPosition(position);
  return rt;
}
}  // namespace

void Dropdown::Set(int v, bool notify) {
  const int n = static_cast<int>(options.size());
  const int clamped = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  const bool changed = clamped != value;
  value = clamped;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::ClearOptions() {
  options.clear();
  value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& labels) {
  options.insert(options.end(), labels.begin(), labels.end());
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.Get();
  if (!caption) return;
  const bool inRange = value >= 0 && value < static_cast<int>(options.size());
  caption->text = inRange ? options[static_cast<size_t>(value)] : std::string();
}

void Dropdown::Show() {
  if (list_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  Engine& engine = Engine::Current();
  const Rect own = RectTransform::ScreenRectOf(Owner());
  const Vec2 screen = engine.GetPlatform().ScreenSize();
  const Ref<Dropdown> self(this);

  GameObject& root = engine.CreateObject("Dropdown List");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kListSortingOrder;
  const float s = canvas.ScaleFactor();

  // Full-screen and invisible: a click anywhere outside the rows lands here and closes the list.
  GameObject& blocker = engine.CreateObject("Blocker", &root.GetTransform());
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};
  blocker.AddComponent<Button>().onClick.AddListener([self] {
    if (self) self->Hide();
  });

  const float rowHeight = own.height / s;
  const float height = rowHeight * static_cast<float>(options.size());
  const bool below = own.y - height * s >= 0 || own.YMax() + height * s > screen.y;
  GameObject& panel = engine.CreateObject("List", &root.GetTransform());
  AddRect(panel, Vec2(0), Vec2(0), below ? Vec2(0, 1) : Vec2(0, 0), {own.width / s, height},
          {own.x / s, (below ? own.y : own.YMax()) / s});
  Image& background = panel.AddComponent<Image>();
  if (const Image* look = GetComponent<Image>()) {
    background.color = look->color;
    background.sprite = look->sprite;
    background.cornerRadius = look->cornerRadius;
  }

  const Text* caption = captionText.Get();
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject& row =
        engine.CreateObject("Item " + std::to_string(i) + ": " + options[i], &panel.GetTransform());
    AddRect(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, rowHeight}, {0, -rowHeight * static_cast<float>(i)});
    row.AddComponent<Image>();
    Button& button = row.AddComponent<Button>();
    button.colors = colors;
    button.onClick.AddListener([self, i] {
      if (self) self->Choose(static_cast<int>(i));
    });
    GameObject& label = engine.CreateObject("Item Label", &row.GetTransform());
    AddRect(label, Vec2(0), Vec2(1), Vec2(0.5f), {-2 * kLabelPadding, 0}, Vec2(0));
    Text& text = label.AddComponent<Text>();
    text.text = options[i];
    text.alignment = TextAlignment::MiddleLeft;
    text.wrap = false;
    text.bold = static_cast<int>(i) == value;
    if (caption) {
      text.fontSize = caption->fontSize;
      text.color = caption->color;
    } else {
      text.fontSize = rowHeight * 0.5f;
    }
  }
  list_ = root;
}

void Dropdown::Hide() {
  GameObject* root = list_.Get();
  if (!root) return;
  list_ = nullptr;
  // Hidden at once, so that later pointer events of this frame no longer reach its rows.
  root->SetActive(false);
  Engine::Current().Destroy(*root);
}

void Dropdown::Choose(int index) {
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  Set(value, false);
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine
