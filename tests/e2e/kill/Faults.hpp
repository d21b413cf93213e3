#pragma once
// A kill injected into this test program's own process: it stands between the engine and SQLite
// (sqlite3_step, linked ahead of the libraries).

namespace faults {

/// SIGKILLs this process right after `steps` more statement steps reach the database (0: after the
/// next one); negative: never.
void KillAfterSteps(long steps);

}  // namespace faults
