#include "engine/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/input/BackKey.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DragHandler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ENGINE_RECORD(DropdownTemplate) {
  Field("listColor", &DropdownTemplate::listColor);
  Field("padding", &DropdownTemplate::padding).Min(0);
  Field("itemColor", &DropdownTemplate::itemColor);
  Field("itemTextColor", &DropdownTemplate::itemTextColor);
  Field("itemHighlightedColor", &DropdownTemplate::itemHighlightedColor);
  Field("chosenItemColor", &DropdownTemplate::chosenItemColor);
  Field("chosenTextColor", &DropdownTemplate::chosenTextColor);
}

ENGINE_COMPONENT(Dropdown) {
  Selectable::DescribeSelectable(*this);
  Field("options", &Dropdown::options);
  Field("value", &Dropdown::value);
  Field("captionText", &Dropdown::captionText);
  Field("onValueChanged", &Dropdown::onValueChanged);
  Field("listTemplate", &Dropdown::listTemplate);
  Method("SetValue", &Dropdown::SetValue);
  Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
  Method("RefreshShownValue", &Dropdown::RefreshShownValue);
  Method("ClearOptions", &Dropdown::ClearOptions);
  Method("Show", &Dropdown::Show);
  Method("Hide", &Dropdown::Hide);
}

namespace {
constexpr float kLabelPadding = 20;  // reference units between a row's edge and its label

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

// The screen-wide catcher under the list: a press anywhere off the rows closes the list at once,
// so that the press does not go on to act on what lies under it.
class ListBlocker : public Component, public PointerDownHandler {
 public:
  Ref<Dropdown> dropdown;
  void OnPointerDown(const PointerEvent&) override {
    if (Dropdown* d = dropdown.Get()) d->Hide();
  }
};

// Scrolls a list taller than the screen: every row height dragged shows the next (or previous) row.
class ListScroller : public Component, public DragHandler {
 public:
  Ref<Dropdown> dropdown;
  float rowPixels = 1;
  void OnBeginDrag(const PointerEvent&) override { dragged_ = 0; }
  void OnDrag(const PointerEvent& event) override {
    Dropdown* d = dropdown.Get();
    if (!d) return;
    // Dragging up brings the rows below into view, as on a phone.
    dragged_ += event.delta.y;
    const int rows = static_cast<int>(dragged_ / rowPixels);
    if (rows == 0) return;
    dragged_ -= static_cast<float>(rows) * rowPixels;
    d->ScrollTo(d->FirstShownRow() + rows);
  }

 private:
  float dragged_ = 0;
};

// The bottom edge, in pixels, of a list `height` pixels high beside a dropdown at `own` on a
// screen `screenHeight` pixels high.
float ListBottom(const Rect& own, float height, float screenHeight) {
  const float roomBelow = own.y, roomAbove = screenHeight - own.YMax();
  if (height <= roomBelow) return own.y - height;
  if (height <= roomAbove) return own.YMax();
  // Neither side has room: open towards the larger one and slide back onto the screen.
  const float y = roomBelow >= roomAbove ? own.y - height : own.YMax();
  return std::clamp(y, 0.0f, std::max(0.0f, screenHeight - height));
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
  // Laid out in pixels from the corner of the safe area, which the list's canvas covers.
  const Rect safe = Canvas::SafeArea();
  Rect own = RectTransform::ScreenRectOf(Owner());
  own.x -= safe.x;
  own.y -= safe.y;
  const Ref<Dropdown> self(this);
  const DropdownTemplate& look = listTemplate;

  GameObject& root = engine.CreateObject("Dropdown List");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kListSortingOrder;
  const float s = canvas.ScaleFactor();

  // Full-screen and invisible: a press anywhere outside the rows lands here.
  GameObject& blocker = engine.CreateObject("Blocker", &root.GetTransform());
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};
  blocker.AddComponent<ListBlocker>().dropdown = self;

  const int count = static_cast<int>(options.size());
  const float pad = look.padding;
  rowHeight_ = std::max(own.height / s, 1.0f);
  // A list taller than the screen shows what fits (at least one row) and scrolls.
  shownRows_ = std::min(count, std::max(1, static_cast<int>((safe.height / s - 2 * pad) / rowHeight_)));
  const float height = rowHeight_ * static_cast<float>(shownRows_) + 2 * pad;
  const float bottom = ListBottom(own, height * s, safe.height);
  GameObject& panel = engine.CreateObject("List", &root.GetTransform());
  AddRect(panel, Vec2(0), Vec2(0), Vec2(0), {own.width / s, height}, {own.x / s, bottom / s});
  Image& background = panel.AddComponent<Image>();
  background.color = look.listColor;
  const Image* ownImage = GetComponent<Image>();
  background.cornerRadius = ownImage ? ownImage->cornerRadius : 0;
  if (shownRows_ < count) {
    ListScroller& scroller = panel.AddComponent<ListScroller>();
    scroller.dropdown = self;
    scroller.rowPixels = own.height;
  }

  const Text* caption = captionText.Get();
  for (int i = 0; i < count; ++i) {
    const bool chosen = i == value;
    const std::string& option = options[static_cast<size_t>(i)];
    GameObject& row = engine.CreateObject("Item " + std::to_string(i) + ": " + option, &panel.GetTransform());
    // Shown by ScrollTo once styled, so that its button's tint starts at the row's colour.
    row.SetActive(false);
    AddRect(row, {0, 1}, {1, 1}, {0.5f, 1}, {-2 * pad, rowHeight_}, Vec2(0));
    // The row's look is its button's tint over a white image, so hover and press show on it.
    Image& image = row.AddComponent<Image>();
    image.cornerRadius = std::max(0.0f, background.cornerRadius - pad);
    Button& button = row.AddComponent<Button>();
    button.colors = colors;
    button.colors.normalColor = button.colors.selectedColor = chosen ? look.chosenItemColor : look.itemColor;
    button.colors.highlightedColor = button.colors.pressedColor = look.itemHighlightedColor;
    button.colors.colorMultiplier = 1;
    button.onClick.AddListener([self, i] {
      if (self) self->Choose(i);
    });
    GameObject& label = engine.CreateObject("Item Label", &row.GetTransform());
    AddRect(label, Vec2(0), Vec2(1), Vec2(0.5f), {-2 * kLabelPadding, 0}, Vec2(0));
    Text& text = label.AddComponent<Text>();
    text.text = option;
    text.alignment = TextAlignment::MiddleLeft;
    text.wrap = false;
    text.bold = chosen;
    text.color = chosen ? look.chosenTextColor : look.itemTextColor;
    text.raycastTarget = false;
    text.fontSize = caption ? caption->fontSize : rowHeight_ * 0.5f;
  }
  list_ = root;
  panel_ = panel;
  // An open list is the top layer: Escape closes it before anything under it hears the key.
  backKey_ = BackKey::Get().Take([this] { Hide(); });
  // A scrolled list starts with the chosen option in view.
  firstRow_ = -1;
  ScrollTo(value - shownRows_ / 2);
}

void Dropdown::ScrollTo(int first) {
  GameObject* panel = panel_.Get();
  if (!panel) return;
  const int count = static_cast<int>(options.size());
  first = std::clamp(first, 0, std::max(0, count - shownRows_));
  if (first == firstRow_) return;
  firstRow_ = first;
  const Transform& rows = panel->GetTransform();
  for (size_t i = 0; i < rows.ChildCount(); ++i) {
    GameObject& row = rows.Child(i).Owner();
    const int shown = static_cast<int>(i) - firstRow_;
    row.SetActive(shown >= 0 && shown < shownRows_);
    row.GetTransform().SetLocalPosition(
        {0, -listTemplate.padding - rowHeight_ * static_cast<float>(shown), 0});
  }
}

void Dropdown::Hide() {
  GameObject* root = list_.Get();
  if (!root) return;
  list_ = nullptr;
  panel_ = nullptr;
  firstRow_ = shownRows_ = 0;
  backKey_.Reset();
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
