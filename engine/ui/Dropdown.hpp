#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/ValueChangedEvent.hpp"

namespace engine {

/// A choice among text options. The caption shows the chosen option. A click opens the option
/// list: a root object "Dropdown List" with its own canvas above every other (sortingOrder
/// 30000) holding a screen-wide transparent "Blocker" and a "List" panel under the dropdown
/// (above it when there is no room below) with one row "Item <i>: <option>" per option, each as
/// high and wide as the dropdown, the chosen one in bold. Clicking a row chooses it, closes the
/// list and notifies; clicking outside closes it. The list also closes when the dropdown is
/// disabled, deactivated or destroyed.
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
};

}  // namespace engine
