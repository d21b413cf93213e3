#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// While one lives, LeakSanitizer does not report what the calling thread allocates. For the
/// state SDL and the GL driver keep until the process ends and never free (libdbus's read
/// buffer, Mesa's once-only tables): without it every sanitized run that opens a window fails
/// on leaks that are not ours. A no-op in builds without AddressSanitizer.
class LibraryAllocationScope {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LibraryAllocationScope() { __lsan_disable(); }
  ~LibraryAllocationScope() { __lsan_enable(); }
#else
  LibraryAllocationScope() {}
  ~LibraryAllocationScope() {}
#endif
  LibraryAllocationScope(const LibraryAllocationScope&) = delete;
  LibraryAllocationScope& operator=(const LibraryAllocationScope&) = delete;
};

}  // namespace engine
