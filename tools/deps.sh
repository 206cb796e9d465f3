# Shared by the browser and Windows builds: Debian's source packages of the libraries we build
# for another target, and the cache they are built into, outside the clone and keyed by the
# source versions, so a second build on the same machine rebuilds nothing.

deps_jobs() { echo "${QUADS_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

deps_ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps: missing Debian packages; install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# apt-get source needs deb-src entries: add them beside the binary ones when there are none.
deps_ensure_sources() {
  if apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then return 0; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps: enable Debian's source packages (deb-src) and run apt-get update, as root" >&2
    exit 1
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ] && ! grep -q '^Types:.*deb-src' "$list"; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
  elif [ ! -f "$list" ]; then
    echo "deb-src http://deb.debian.org/debian bookworm main" >/etc/apt/sources.list.d/quads-deb-src.list
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# The version apt-get source would fetch, e.g. 2.26.5+dfsg-1.
deps_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# The cache folder for a target, keyed by the versions of both sources.
deps_cache_dir() {
  local base="${QUADS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quad-rescue/deps}"
  local dir="$base/$1-sdl2-$(deps_version libsdl2)-box2d-$(deps_version box2d)"
  mkdir -p "$dir"
  echo "$dir"
}

deps_fetch() {  # SOURCE-PACKAGE DIR-STEM INTO → prints the unpacked directory
  local pkg="$1" stem="$2" into="$3" dir
  mkdir -p "$into"
  dir="$(find "$into" -maxdepth 1 -mindepth 1 -type d -name "${stem}-*" | head -n1)"
  if [ -z "$dir" ]; then
    (cd "$into" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    dir="$(find "$into" -maxdepth 1 -mindepth 1 -type d -name "${stem}-*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "deps: apt-get source $pkg gave no source tree" >&2; exit 1; }
  echo "$dir"
}
