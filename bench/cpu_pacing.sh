#!/bin/sh
# CPU seconds per wall second, frame rate and frame-interval spread of the real window in the menu
# and in a mission (the autoplay bot playing), at the display's pace and at a 30 fps cap, under
# Xvfb (Mesa's software GL), plus whether the driver's swap waits for the refresh.
#   bench/cpu_pacing.sh [BUILD_DIR] [SECONDS]     default build/release, 8 seconds per case
set -eu
build=${1:-build/release}
seconds=${2:-8}
bench=$build/bench/bench_pacing
if [ ! -x "$bench" ]; then
  echo "cpu_pacing: $bench not built (cmake --build --preset release --target bench_pacing)" >&2
  exit 1
fi
run() { xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$@" 2>/dev/null | grep -v '^ALSA\|^warning'; }
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
run --vsync-probe
for scene in Empty Menu Game; do
  for fps in -1 30 20; do run "$scene" "$fps" "$seconds"; done
done
