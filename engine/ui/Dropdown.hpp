#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/ValueChangedEvent.hpp"

namespace engine {

/// How a dropdown's open list looks. The defaults are dark text on light rows, so a list is
/// readable whatever screen it opens over; a scene styles it in the game's own colours.
struct DropdownTemplate {
  /// The panel behind the rows, with the dropdown's own corner radius; it shows as a frame
  /// `padding` reference units wide around them.
  Color listColor{0.78f, 0.8f, 0.86f, 1};
  float padding = 0;
  /// A row's background and label.
  Color itemColor{0.98f, 0.98f, 0.98f, 1};
  Color itemTextColor{0.08f, 0.09f, 0.12f, 1};
  /// A row under the pointer or pressed; its label keeps its colour.
  Color itemHighlightedColor{0.8f, 0.87f, 1, 1};
  /// The row of the chosen option, whose label is also bold.
  Color chosenItemColor{0.86f, 0.9f, 0.98f, 1};
  Color chosenTextColor{0.08f, 0.09f, 0.12f, 1};
};

/// A choice among text options. The caption shows the chosen option. A click opens the option
/// list: a root object "Dropdown List" with its own canvas above every other (sortingOrder
/// 30000) holding a screen-wide transparent "Blocker" and a "List" panel styled by
/// `listTemplate`, with one row "Item <i>: <option>" per option, each as high as the dropdown
/// and as wide less the template's padding. The list opens under the dropdown when it fits
/// there, else above it when it fits there, else it is moved to stay on the screen (over the
/// dropdown); a list taller than the screen shows the rows that fit and scrolls by dragging.
/// Clicking a row chooses it, closes the list and notifies. A press outside the list, Escape
/// (which the list then uses up) and disabling, deactivating or destroying the dropdown close it
/// without choosing.
class Dropdown : public Selectable {
 public:
  /// The option labels in order.
  std::vector<std::string> options;
  /// Index of the chosen option; read freely, change it with SetValue or SetValueWithoutNotify.
  int value = 0;
  /// Shows options[value]; may be empty.
  Ref<Text> captionText;
  /// Runs when the value changes through SetValue or the list, with the new index.
  ValueChangedEvent<int> onValueChanged;
  /// The open list's look; read each time the list opens.
  DropdownTemplate listTemplate;

  int Value() const { return value; }
  /// Clamps to the options (0 when there are none), refreshes the caption and notifies when the
  /// value changed.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  /// Removes every option; the value becomes 0 without notifying.
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& labels);
  /// Puts options[value] (or "" when out of range) into the caption.
  void RefreshShownValue();

  /// Opens the option list (when interactable and active); nothing when already open.
  void Show();
  /// Closes the option list; nothing when closed.
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  /// The open list's root object, or nullptr when closed.
  GameObject* ListRoot() const { return list_.Get(); }
  /// The first row shown: above 0 only while a list taller than the screen is scrolled.
  int FirstShownRow() const { return firstRow_; }
  /// Shows the rows from `first` on (kept within the options), for a list taller than the screen.
  void ScrollTo(int first);

  void OnPointerClick(const PointerEvent& event) override;
  bool HandlesClick() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;

  /// The sorting order of the option list's canvas.
  static constexpr int kListSortingOrder = 30000;

 private:
  void Set(int v, bool notify);
  void Choose(int index);
  Ref<GameObject> list_;
  Ref<GameObject> panel_;
  int firstRow_ = 0, shownRows_ = 0;
  float rowHeight_ = 0;   // reference units
  Subscription backKey_;  // held while the list is open
};

}  // namespace engine
