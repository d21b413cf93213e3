#pragma once
// Real faults for the saved game's tests: another process holding its write lock, a disk that is full.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace test {

/// Another process that takes the write lock of the SQLite database at `path` when asked, as any other
/// program opening the file may. Start it before this process opens the file: a forked child must not
/// share this process's SQLite state for it.
class LockHolder {
 public:
  explicit LockHolder(std::filesystem::path path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  /// Takes the write lock (BEGIN IMMEDIATE) once an earlier hold has ended, and returns when it is held
  /// (false when it could not be taken); it is let go after `milliseconds`, or at Release when negative.
  bool Hold(int milliseconds);
  /// Returns once the hold is let go: at once for one without an end, when its time is up otherwise.
  void Release();

 private:
  void AwaitRelease();
  pid_t child_ = -1;
  int commands_ = -1;  // to the child: a hold's milliseconds, or a release
  int answers_ = -1;   // from the child: 'h' held, 'f' failed, 'r' released
  bool holding_ = false;
  bool timed_ = false;
};

/// A small file system of its own (a tmpfs mounted on a fresh folder) that can be filled to the last
/// byte; mounting needs the right to (root, as in CI). Unmounted and removed when it goes.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  /// Empty when mounted; otherwise why not.
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Folder() const { return folder_; }
  /// Takes every free byte with a file of its own; Free removes it.
  void Fill();
  void Free();

 private:
  std::filesystem::path folder_;
  std::string error_;
  bool mounted_ = false;
};

}  // namespace test
