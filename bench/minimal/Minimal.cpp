// The peer of the game's headless cold start: a C++ program that starts, prints a line and exits,
// linked against the same C++ runtime, so the difference is what the game itself does.
#include <cstdio>

int main() {
  std::puts("started");
  return 0;
}
