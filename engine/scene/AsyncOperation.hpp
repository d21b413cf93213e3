#pragma once
#include <atomic>
#include <mutex>
#include <string>

namespace engine {

/// The progress of an asynchronous scene load. Progress runs from 0 to 0.9 while the file is
/// read, holds at 0.9 until activation is allowed, and reaches 1 with IsDone() once the scene
/// has been switched in. Shared between the caller and the scene loads.
class AsyncOperation {
 public:
  float Progress() const { return progress_.load(); }
  bool IsDone() const { return done_; }
  /// True when the load failed (the error is in the log); the current scene keeps running.
  bool Failed() const { return failed_; }
  /// While false the load holds at 0.9 after reading.
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  int BuildIndex() const { return buildIndex_; }

 private:
  friend class SceneLoads;
  int buildIndex_ = -1;
  std::atomic<float> progress_{0};
  std::atomic<bool> read_{false};
  bool allowActivation_ = true;
  bool done_ = false;
  bool failed_ = false;
  std::mutex mutex_;
  std::string text_, error_;  // the file's text or the read error, under mutex_
};

}  // namespace engine
