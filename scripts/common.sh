# Shared by scripts/play and scripts/test: repository root and Debian package set-up.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Everything the game, its tests and benchmarks build against or run with.
GATEHOLD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev
  libepoxy-dev libglm-dev libstb-dev libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  libbenchmark-dev libbullet-dev xvfb xauth xdotool python3 libgl1-mesa-dri fonts-dejavu-core
  vorbis-tools fonttools)

# What scripts/web adds: Debian's emscripten (with its node-acorn), and what makes SQLite's one-file
# source from Debian's source package (dpkg-source, tclsh); Chromium for the page checks.
GATEHOLD_WEB_PACKAGES=(emscripten node-acorn dpkg-dev xz-utils tcl chromium)

# ensure_packages PKG...: installs the missing ones as root, otherwise names the command and fails.
ensure_packages() {
  if ! command -v dpkg-query >/dev/null; then
    echo "gatehold: no dpkg-query (not Debian?); make sure these are installed: $*" >&2
    return 0
  fi
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "gatehold: missing Debian packages; install them with:" >&2
    echo "sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "gatehold: installing ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
