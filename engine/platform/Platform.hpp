#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

/// How far in from each edge of the screen the game's controls must keep, in pixels: a phone's
/// notch, rounded corners or system bars.
struct ScreenInsets {
  float left = 0, right = 0, bottom = 0, top = 0;
};

/// What the engine asks of the operating system; one implementation per backend. A call a
/// backend cannot honour logs once and returns a safe default.
/// The defaults below are that safe default, and a plain Platform is what an engine made without
/// one runs on: a fixed 1920 x 1080 screen, no browser, the quit flag kept.
class Platform {
 public:
  virtual ~Platform() = default;
  /// Opens `url` in the system's browser or store; false when nothing could open it.
  /// Default: opens nothing, logs once, false.
  virtual bool OpenURL(const std::string& url);
  /// Whether OpenURL has something that can show `url` here: a browser for http and https, an
  /// app store for market addresses. Default: false.
  virtual bool CanOpenURL(const std::string& /*url*/) const { return false; }
  /// Asks the main loop to end after the current frame.
  /// Default: sets the flag QuitRequested reads (the backend's window closing sets it too).
  virtual void Quit() { quitRequested_ = true; }
  virtual bool QuitRequested() const { return quitRequested_; }
  /// Size of the drawable screen in pixels.
  /// Default: 1920 x 1080, the UI's reference size.
  virtual Vec2 ScreenSize() const { return {1920, 1080}; }
  /// The screen's safe area as insets from the edges of ScreenSize, in pixels. A backend reports
  /// what the device keeps for itself (a browser's `env(safe-area-inset-*)` at the canvas's pixel
  /// ratio) and the current value after a turn or resize. Default: no insets.
  virtual ScreenInsets SafeAreaInsets() const { return {}; }
  /// True on phones and tablets (touch is the pointer). Default: false.
  virtual bool IsMobile() const { return false; }
  /// The per-user folder for saved data, ending in a separator.
  /// Default: "./".
  virtual std::string DataFolder() const { return "./"; }

  /// What can take the game from the player. Each cause starts and ends with its own events
  /// (a window restored without keyboard focus is shown but unfocused); the game has the
  /// player's attention while none holds. Portrait is not the backend's to report: the engine's
  /// input step derives it from the screen (Screen::Portrait).
  enum class Away { Unfocused, Minimised, Background, Portrait, Count };
  /// Called by the backend when `cause` starts (`away` true) or ends. Repeats are harmless; the
  /// engine passes the resulting changes of attention on at the next frame's input step.
  void NotifyAway(Away cause, bool away);
  /// Whether `cause` holds, as last notified.
  bool IsAway(Away cause) const { return away_[static_cast<size_t>(cause)]; }
  /// The window got (true) or lost keyboard focus: NotifyAway(Away::Unfocused, !focused).
  void NotifyFocus(bool focused) { NotifyAway(Away::Unfocused, !focused); }
  /// Whether the player's attention is with the game after each notification since the last
  /// call, oldest first (taken by the engine's input step).
  std::vector<bool> TakeFocusChanges() { return std::exchange(focusChanges_, {}); }

 private:
  // Kept in order: a phone that goes to the background and back within one frame must still
  // be seen to have left.
  std::vector<bool> focusChanges_;
  std::array<bool, static_cast<size_t>(Away::Count)> away_{};
  bool quitRequested_ = false;
  bool warnedUrl_ = false;
};

}  // namespace engine
