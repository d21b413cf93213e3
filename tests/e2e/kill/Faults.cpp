#include "tests/e2e/kill/Faults.hpp"

#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>

namespace {
long stepsBeforeKill = -1;
}  // namespace

namespace faults {
void KillAfterSteps(long steps) { stepsBeforeKill = steps; }
}  // namespace faults

// Every statement the engine runs goes through here (linked ahead of libsqlite3), so the test can
// stop the process right after any of them has reached the database.
extern "C" int sqlite3_step(sqlite3_stmt* stmt) {
  using Step = int (*)(sqlite3_stmt*);
  static const Step real = reinterpret_cast<Step>(dlsym(RTLD_NEXT, "sqlite3_step"));
  const int rc = real(stmt);
  if (stepsBeforeKill >= 0 && stepsBeforeKill-- == 0) raise(SIGKILL);
  return rc;
}
