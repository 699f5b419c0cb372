#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Idempotent: packages already present and libraries already built are skipped.
# Runs as root, non-interactively.
#   scripts/setup.sh              apt's output comes out as it comes (CI's way)
#   scripts/setup.sh --log <file> apt's output goes to the file, and each stage shows one line with
#                                 its progress instead (apt's package counts, the build's steps)
# The libpng builds write to logs of their own either way (build/deps/build-png-<tree>.log).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
deps=${KOVA_DEPS_DIR:-$here/build/deps}
export DEBIAN_FRONTEND=noninteractive
log=
if [ "${1:-}" = --log ]; then
  log=${2:?usage: scripts/setup.sh [--log <file>]}
fi
# shellcheck source=scripts/stage-progress.sh
. "$here/scripts/stage-progress.sh"

die() { echo "setup: $*" >&2; exit 1; }
step() {
  if [ -n "$log" ]; then echo "== setup: $*" >>"$log"; else echo "== setup: $*"; fi
}
# stage <label> <counter> <command...>: a stage's command; with a log, as one line with its
# progress (the counters of scripts/stage-progress.sh) and its output in the log. apt speaks
# English there, so that its counts can be read.
stage() {
  local label=$1 counter=$2
  shift 2
  if [ -z "$log" ]; then
    "$@"
  else
    LC_ALL=C progress_run "setup: $label" "$log" "$counter" "$@"
  fi
}
# stage_logged <file> <label> <counter> <command...>: the same for a command whose output goes to
# a log of its own, which the stage's line names.
stage_logged() {
  local file=$1 label=$2 counter=$3
  shift 3
  if [ -z "$log" ]; then
    echo "setup: $label: what it says goes to $file"
    "$@" >>"$file" 2>&1
  else
    echo "setup: $label: what it says goes to $file" >>"$log"
    progress_run "setup: $label (log: ${file#"$here"/})" "$file" "$counter" "$@"
  fi
}

[ "$(id -u)" = 0 ] || die "must run as root (it installs packages with apt-get)"

# Every package the build, the Wine test session and the tests use. Installed without recommended
# packages, so whatever a test relies on is named here, not left to a recommendation.
packages=(
  # the build
  cmake ninja-build pkg-config ccache
  g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools libz-mingw-w64-dev
  googletest libgtest-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  dpkg-dev
  # the tracked-path check (scripts/check-case-paths.sh)
  git
  # the Wine test session (tools/wine): display, Wine, sound server, small file system
  wine64 xvfb xauth x11-apps x11-utils xdotool imagemagick
  pulseaudio pulseaudio-utils
  mount util-linux coreutils
  # Wine's AVI splitter and WAVE parser run on GStreamer's avidemux and wavparse
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # the shipped 32-bit build's session (scripts/test32.sh): its root, made by debootstrap, entered
  # in a namespace of its own
  debootstrap
  # scripts/run.sh's private display: a window manager for title bars, a VNC server to see it
  openbox x11vnc
  # the run command's test writes its recording and worklist and reads the sound and the VNC picture
  python3
  # the program's help file is compiled by chmcmd
  fp-utils
)

# Commands that the build, the session and the tests run, each with the package that brings it.
# Tests start some host programs by absolute path from inside Wine: those are checked by that path.
commands=(
  cmake:cmake ninja:ninja-build ccache:ccache g++:g++ clang:clang
  i686-w64-mingw32-g++:g++-mingw-w64-i686 x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64
  i686-w64-mingw32-widl:mingw-w64-tools x86_64-w64-mingw32-widl:mingw-w64-tools
  dpkg-source:dpkg-dev git:git
  /usr/lib/wine/wine64:wine64 /usr/lib/wine/wineserver:wine64
  Xvfb:xvfb xdpyinfo:x11-utils xdotool:xdotool /usr/bin/convert:imagemagick
  pulseaudio:pulseaudio /usr/bin/pactl:pulseaudio-utils /usr/bin/parec:pulseaudio-utils
  /usr/bin/pacat:pulseaudio-utils
  mount:mount umount:mount mountpoint:util-linux setsid:util-linux
  /usr/bin/timeout:coreutils mktemp:coreutils
  debootstrap:debootstrap unshare:util-linux flock:util-linux chroot:coreutils
  openbox:openbox x11vnc:x11vnc python3:python3
  chmcmd:fp-utils
  script:bsdutils
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep "install ok installed" >/dev/null; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
install_failed=
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  stage "updating the package lists" apt-update apt-get update -q || die "apt-get update failed"
  stage "installing ${#missing[@]} packages and what they need" apt-install \
    apt-get install -y -q --no-install-recommends "${missing[@]}" || install_failed=1
fi

# A package that did not install, or a command that is not where it is run from, fails here with
# its name instead of as a test much later.
absent=()
for p in "${packages[@]}"; do
  installed "$p" || absent+=("package $p")
done
for c in "${commands[@]}"; do
  cmd=${c%%:*}
  command -v "$cmd" >/dev/null 2>&1 || absent+=("command $cmd (package ${c#*:})")
done
if [ ${#absent[@]} -gt 0 ]; then
  printf 'setup: missing: %s\n' "${absent[@]}" >&2
  die "${#absent[@]} required package(s) or command(s) missing after installing"
fi
[ -z "$install_failed" ] || die "apt-get install failed"

# libpng for the two mingw targets, from Debian's own source package.
if [ ! -f "$deps/win32/lib/libpng.a" ] || [ ! -f "$deps/win64/lib/libpng.a" ]; then
  src_list=/etc/apt/sources.list.d/kova-deb-src.sources
  if ! apt-get source --print-uris -q libpng1.6 >/dev/null 2>&1; then
    # Source entries for the archives this machine already installs from, mirror or not.
    step "adding deb-src entries for the machine's apt sources"
    entries=$("$here/scripts/deb-src-entries") || die "cannot read the machine's apt sources"
    [ -n "$entries" ] || die "no deb entry in the machine's apt sources to take a deb-src entry from"
    printf '%s\n' "$entries" >"$src_list"
    stage "updating the package lists with the source entries" apt-update apt-get update -q ||
      die "apt-get update (deb-src) failed"
  fi
  # The source package: the main suite's version when the security suite lists a newer one than
  # the main suite serves.
  fetch_png_source() {
    ( cd "$deps/src" && apt-get source -q --download-only libpng1.6 >/dev/null 2>&1 ) && return 0
    local ver
    ver=$(apt-cache showsrc libpng1.6 | awk '/^Version:/{print $2}' | sort -V | sed -n 1p)
    ( cd "$deps/src" && apt-get source -q --download-only "libpng1.6=$ver" )
  }
  # build_png <tree> <triple>: configures, builds and installs libpng for the target.
  build_png() {
    local bld="$deps/build-png-$1"
    rm -rf "$bld"
    cmake -S "$pngsrc" -B "$bld" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-$2.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/$1" \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=ON \
      -DZLIB_LIBRARY="/usr/$2/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$2/include" \
      -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON || { echo "libpng configure failed for $2"; return 1; }
    cmake --build "$bld" && cmake --install "$bld"
  }
  mkdir -p "$deps/src"
  if ! ls -d "$deps"/src/libpng1.6-*/ >/dev/null 2>&1; then
    step "fetching the libpng1.6 source package"
    stage "fetching the libpng1.6 source package" none fetch_png_source || die "cannot fetch libpng1.6 sources"
    ( cd "$deps/src" && dpkg-source -x --no-check libpng1.6_*.dsc >/dev/null ) || die "cannot unpack libpng1.6 sources"
  fi
  pngsrc=$(ls -d "$deps"/src/libpng1.6-*/ | sed -n 1p)
  for t in win32:i686-w64-mingw32 win64:x86_64-w64-mingw32; do
    tree=${t%%:*}; triple=${t#*:}
    [ -f "$deps/$tree/lib/libpng.a" ] && continue
    step "building libpng for $triple"
    : >"$deps/build-png-$tree.log"
    stage_logged "$deps/build-png-$tree.log" "building libpng for $triple" ninja build_png "$tree" "$triple" ||
      { tail -30 "$deps/build-png-$tree.log"; die "libpng build failed for $triple"; }
    # The installed library may carry the version in its name; give it one stable name.
    [ -f "$deps/$tree/lib/libpng.a" ] || cp "$(ls "$deps/$tree"/lib/libpng16*.a | sed -n 1p)" "$deps/$tree/lib/libpng.a"
  done
fi
step "done"
