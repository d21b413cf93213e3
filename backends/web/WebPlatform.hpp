#pragma once
#include <string>

#include "engine/platform/Platform.hpp"

namespace engine {

/// The platform of the browser build: the screen is the page's canvas (its drawable size in
/// pixels), links open in a new tab, and the saved game lives in the page's file system.
class WebPlatform : public Platform {
 public:
  /// The CSS selector of the canvas the game draws into.
  static constexpr const char* kCanvas = "#canvas";

  /// Opens web addresses in a new tab; anything else is refused with a warning.
  bool OpenURL(const std::string& url) override;
  /// Web addresses only: the browser has no app store.
  bool CanOpenURL(const std::string& url) const override;
  Vec2 ScreenSize() const override;
  /// The page's `env(safe-area-inset-*)` (the notch, rounded corners, the home bar) in the
  /// canvas's drawable pixels, read from an invisible element of the page that spans the safe area.
  ScreenInsets SafeAreaInsets() const override;
  /// True where touch is the main pointer (a coarse pointer with touch points): phones, tablets.
  bool IsMobile() const override;
  /// "/save/", made on first use. It lives in the page's memory; the browser keeps it in IndexedDB
  /// (backends/web/saves.js): read in before the game starts, written back by StoreSaves.
  std::string DataFolder() const override;

  /// Starts writing the data folder, whole, to the browser's storage; one write runs at a time and one
  /// asked for meanwhile follows it. A failure is logged with its reason and the next call tries again.
  static void StoreSaves();
  /// The game has stopped: stores the data folder, lets another tab open the game, and shows a page
  /// saying the game is closed, with a button that starts it again.
  static void ShowClosed();

  /// The drawable size FitCanvas gives the canvas, in pixels: its size on the page at the
  /// device's pixel ratio, capped by the quality level (RenderQuality::maxPixelRatio).
  static Vec2 FittedSize();
  /// Sets the canvas's drawable size to FittedSize; true when that changed it.
  static bool FitCanvas();
};

}  // namespace engine
