#!/usr/bin/env bash
# test32.sh [--root-only] [--all] [ctest arguments...]
# Runs the shipped 32-bit build's tests (build/win32) in a 32-bit Wine session. This machine's
# kernel runs no 32-bit code, so the tests run inside a Debian 12 root that holds Wine's 32-bit
# loader, and every 32-bit program is handed to qemu-i386 by a binfmt_misc entry that exists only
# in a private user and mount namespace: nothing changes on the host.
#
# The root is made once (as root: debootstrap from the machine's own apt sources plus the same
# archive's backports, where qemu 10 lives; Debian 12's own qemu hangs Wine) and kept outside the
# checkout in KOVA_ROOT32 (default /var/cache/kova-win32-root); a later run reuses it.
# --root-only makes the root and stops. Without --all the run covers the programs labelled
# `shipped32` (those that can show a 32-bit fault: cores, registration, filter graphs, a recording,
# the player, the program); --all covers the whole win32 suite. Says which programs it ran and how
# long each stage took.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${KOVA_ROOT32:-/var/cache/kova-win32-root}
# Where the emulator lives inside the root.
qemu=/usr/local/lib/kova/qemu-i386

root_only='' all=''
while [ $# -gt 0 ]; do
  case "$1" in
    --root-only) root_only=1 ;;
    --all) all=1 ;;
    *) break ;;
  esac
  shift
done

# What the root holds: Wine's 32-bit loader with the 64-bit wineserver, each Wine architecture's
# GStreamer plugins and sound client, the 32-bit OpenGL (Wine's video renderer gets no presenter
# without it) and sound plugins, the session's display, sound server and tools, and CTest.
# Changing the list makes the next run build the root again.
packages=(
  wine32:i386 libwine:i386 wine64 libwine
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 libpulse0:i386
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libasound2-plugins:i386
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb xauth x11-utils xdotool imagemagick pulseaudio pulseaudio-utils
  mount util-linux coreutils procps cmake
)
recipe=$(printf '%s\n' "${packages[@]}" bookworm-backports:qemu-user | sha256sum | cut -c1-16)

stages=()
took() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
timed() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  stages+=("$name $(took $((SECONDS - start)))")
  echo "== test32: $name took $(took $((SECONDS - start)))$([ "$status" = 0 ] || echo ", failed ($status)")"
  return "$status"
}
trap '[ ${#stages[@]} = 0 ] || echo "== test32 times: $(printf "%s, " "${stages[@]}")total $(took "$SECONDS")"' EXIT

# in_root <root> <command...>: runs the command inside the root, in a user and mount namespace of
# its own: /proc, /sys and /dev from the host, a private /tmp, the checkout at its own path (the
# build trees' compiled-in paths stay valid) and, once the root holds qemu-i386, a private
# binfmt_misc that hands it every 32-bit program (F: opened now, from the host's side; P: the
# program keeps its own name).
in_root() {
  local r=$1
  shift
  unshare --user --mount --fork -- bash -euc '
    r=$1 here=$2 qemu=$3
    shift 3
    # The caller writes the id maps (below); wait for them.
    until [ -n "$(cat /proc/self/uid_map)" ] && [ -n "$(cat /proc/self/gid_map)" ]; do sleep 0.05; done
    mount --make-rprivate /
    for d in proc sys dev; do mount --rbind "/$d" "$r/$d"; done
    mount -t tmpfs -o mode=1777 kova-tmp "$r/tmp"
    mkdir -p "$r$here"
    mount --rbind "$here" "$r$here"
    cp /etc/resolv.conf "$r/etc/resolv.conf" 2>/dev/null || true
    if [ -x "$r$qemu" ]; then
      mount -t binfmt_misc kova-binfmt "$r/proc/sys/fs/binfmt_misc"
      # An i386 ELF executable or shared object: class 32-bit, little-endian, type 2 or 3,
      # machine 3; the version, ABI and padding bytes are not compared.
      magic="\\x7fELF\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00"
      mask="\\xff\\xff\\xff\\xff\\xff\\xff\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\xfe\\xff\\xff\\xff"
      printf ":kova-i386:M::%s:%s:%s:FP" "$magic" "$mask" "$r$qemu" >"$r/proc/sys/fs/binfmt_misc/register"
    fi
    exec chroot "$r" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' kova-root "$r" "$here" "$qemu" "$@" &
  local pid=$! status=0
  # Every id maps to itself, so packages that own files as other users install (unshare's own
  # mapping of a range would need newuidmap).
  until [ "$(readlink "/proc/$pid/ns/user")" != "$(readlink /proc/self/ns/user)" ]; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! { echo "0 0 65536" >"/proc/$pid/uid_map" && echo "0 0 65536" >"/proc/$pid/gid_map"; }; then
    kill "$pid"
  fi
  wait "$pid" || status=$?
  return "$status"
}

# The machine's enabled apt entries (deb822 form), for the root's own sources.
apt_entries() { "$here/scripts/deb-src-entries" | sed 's/^Types: deb-src$/Types: deb/'; }

make_root() {
  command -v debootstrap >/dev/null || { echo "test32: debootstrap is missing (scripts/setup.sh installs it)" >&2; return 1; }
  local new=$root.new entries mirror
  entries=$(apt_entries)
  # The archive that serves the release itself (the entry listing the bare suite name).
  mirror=$(printf '%s\n' "$entries" | awk '
    /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm") { print uri; exit } }')
  [ -n "$mirror" ] || { echo "test32: no bookworm entry in the machine's apt sources" >&2; return 1; }
  echo "== test32: making the 32-bit root in $root (debootstrap, then ${#packages[@]} packages)"
  # A base system that an interrupted run finished is kept.
  if [ ! -f "$new/.kova-base" ]; then
    rm -rf "$new"
    mkdir -p "$new"
    debootstrap --variant=minbase --arch=amd64 bookworm "$new" "$mirror" >"$new.log" 2>&1 \
      || { tail -20 "$new.log" >&2; return 1; }
    touch "$new/.kova-base"
  fi
  # The machine's own entries, and the same archive's backports.
  rm -f "$new/etc/apt/sources.list"
  { printf '%s\n\n' "$entries"
    printf '%s\n' "$entries" | awk -v m="$mirror" 'BEGIN { RS = ""; ORS = "\n\n" }
      index($0, "URIs: " m "\n") && !done { done = 1; sub(/Suites: [^\n]*/, "Suites: bookworm-backports"); print }'
  } >"$new/etc/apt/sources.list.d/kova.sources"
  # apt downloads as root: the namespace needs no unprivileged user for it.
  echo 'APT::Sandbox::User "root";' >"$new/etc/apt/apt.conf.d/90kova"
  in_root "$new" bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    dpkg --add-architecture i386
    apt-get update -q
    cd /tmp
    apt-get download -q -t bookworm-backports qemu-user
    dpkg -x qemu-user_*.deb q
    install -D -m 755 q/usr/bin/qemu-i386 "$1"' kova-root "$qemu" >>"$new.log" 2>&1 \
    || { tail -20 "$new.log" >&2; return 1; }
  # With qemu-i386 in place the namespace runs 32-bit programs, which some packages' scripts do.
  in_root "$new" bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends "$@"
    apt-get clean' kova-root "${packages[@]}" >>"$new.log" 2>&1 \
    || { tail -20 "$new.log" >&2; return 1; }
  echo "$recipe" >"$new/.kova-root"
  rm -rf "$root"
  mv "$new" "$root"
  mv "$new.log" "$root.log"
  echo "== test32: root ready: $(du -sh "$root" | cut -f1)"
}

ensure_root() {
  mkdir -p "$(dirname "$root")"
  # One maker at a time; a run that finds the root ready uses it.
  exec 9>"$root.lock"
  flock 9
  if [ "$(cat "$root/.kova-root" 2>/dev/null)" = "$recipe" ]; then
    echo "== test32: reusing the 32-bit root $root"
  else
    make_root
  fi
  flock -u 9
}

[ "$(id -u)" = 0 ] || { echo "test32: runs as root, as the rest of the test run does" >&2; exit 1; }
timed "32-bit root" ensure_root
[ -z "$root_only" ] || exit 0

# The tests, in the root, in a 32-bit session (the tree's own fixture brings it up and down).
log=$here/build/ctest32.log
selection=(-L shipped32)
[ -z "$all" ] || selection=(-LE subset)
[ -f "$here/build/win32/CTestTestfile.cmake" ] || { echo "test32: build the win32 tree first (scripts/build.sh win32)" >&2; exit 1; }
# The tree's default build holds the CI subset's programs; the full suite builds the others here,
# where the compilers are.
[ -z "$all" ] || timed "build the other win32 tests" cmake --build "$here/build/win32" --target kova_win32_tests
run_tests() {
  in_root "$root" bash -c '
    cd "$1/build/win32"
    shift
    echo "== test32: the programs of this run:"
    ctest -N "$@" | sed -n "s/^ *Test *#[0-9]*: /  /p"
    ctest --output-on-failure -j "$(nproc)" "$@"' kova-tests "$here" "${selection[@]}" "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  "$here/scripts/slowest-tests" "$log"
  return "$status"
}
timed "32-bit tests" run_tests "$@"
