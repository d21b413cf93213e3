/*
 * Makes two real faults: a SQLite write lock held by a forked process, and a file system with no
 * space left. LockHolder starts its child in the constructor and talks to it over two pipes: an
 * int goes out for a hold, one byte comes back when the lock is taken and another when it is let
 * go. The parent tracks this in holding_ and timed_, and must read the answers in step with its
 * commands. SmallDisk mounts a tmpfs of the given size, where Fill and Free write and remove one
 * filler file.
 */
#include "tests/support/Faults.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace test {
namespace {

namespace fs = std::filesystem;

// Serve does not look at the value while holding; read between holds it would mean a hold without
// end.
constexpr int kRelease = -1;

// The child: takes and lets go of the lock as told, answering each step, until the commands end.
[[noreturn]] void Serve(const fs::path& path, int commands, int answers) {
  sqlite3* db = nullptr;
  int milliseconds = 0;
  // Once the parent closes its end, read returns 0 and the loop is over.
  while (read(commands, &milliseconds, sizeof milliseconds) == static_cast<ssize_t>(sizeof milliseconds)) {
    // Opened at the first hold: by then the game has made the file.
    if (db == nullptr && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      _exit(2);
    sqlite3_busy_timeout(db, 10000);
    const bool held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (write(answers, held ? "h" : "f", 1) != 1 || !held) _exit(3);
    // Held until the time is up or the parent says so.
    pollfd until{commands, POLLIN, 0};
    // Hold(200) gets 0 from poll after 200 ms and goes straight to the rollback; Hold(-1) waits
    // until a command arrives. A closed pipe also wakes poll, and the short read then ends the
    // child.
    if (poll(&until, 1, milliseconds < 0 ? -1 : milliseconds) > 0) {
      int release = 0;
      if (read(commands, &release, sizeof release) != static_cast<ssize_t>(sizeof release)) _exit(4);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (write(answers, "r", 1) != 1) _exit(5);
  }
  sqlite3_close(db);
  // _exit skips the static destructors copied by the fork; a normal exit could run TempPath's
  // cleanup and delete the parent's files.
  _exit(0);
}

}  // namespace

LockHolder::LockHolder(fs::path path) {
  int commands[2], answers[2];
  if (pipe(commands) != 0 || pipe(answers) != 0) std::abort();
  child_ = fork();
  if (child_ < 0) std::abort();
  if (child_ == 0) {
    // With its own copy of the write end open, the child would never see the commands end.
    close(commands[1]);
    close(answers[0]);
    Serve(path, commands[0], answers[1]);
  }
  close(commands[0]);
  close(answers[1]);
  commands_ = commands[1];
  answers_ = answers[0];
}

LockHolder::~LockHolder() {
  if (holding_) Release();
  // Must come before waitpid, since the closed pipe is what makes the child leave its loop.
  close(commands_);
  close(answers_);
  waitpid(child_, nullptr, 0);
}

void LockHolder::AwaitRelease() {
  char answer = 0;
  if (holding_ && read(answers_, &answer, 1) == 1 && answer == 'r') holding_ = false;
}

bool LockHolder::Hold(int milliseconds) {
  // The 'r' of an earlier timed hold may still be due and would be read in place of 'h'. A hold
  // without an end needs Release first, or this waits forever.
  AwaitRelease();
  char answer = 0;
  if (write(commands_, &milliseconds, sizeof milliseconds) != static_cast<ssize_t>(sizeof milliseconds) ||
      read(answers_, &answer, 1) != 1 || answer != 'h')
    return false;
  holding_ = true;
  timed_ = milliseconds >= 0;
  return true;
}

void LockHolder::Release() {
  // A timed hold ends by itself; only one without an end is told to.
  const int release = kRelease;
  // A release sent to a timed hold could arrive after it ended and start a new, endless one.
  if (holding_ && !timed_ &&
      write(commands_, &release, sizeof release) != static_cast<ssize_t>(sizeof release))
    return;
  AwaitRelease();
}

SmallDisk::SmallDisk(std::size_t bytes) {
  std::string pattern = (fs::temp_directory_path() / "gatehold-disk-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = std::strerror(errno);
    return;
  }
  // mkdtemp has replaced the X's in place, so pattern now names the new folder.
  folder_ = pattern;
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("gatehold-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    error_ = "cannot mount a small disk on " + folder_.string() + ": " + std::strerror(errno);
  mounted_ = error_.empty();
}

SmallDisk::~SmallDisk() {
  // Detaching works even while files on the disk are still open.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// Each size is written until it no longer fits whole, then halved: 4096, 2048, down to 1.
void SmallDisk::Fill() {
  const int fd = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const std::vector<char> block(4096, 'f');
  // Whole blocks first, then what is left byte by byte.
  for (std::size_t size = block.size(); fd >= 0 && size > 0; size /= 2)
    while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  if (fd >= 0) close(fd);
}

void SmallDisk::Free() {
  std::error_code ec;
  fs::remove(folder_ / "filler", ec);
}

}  // namespace test
