#!/usr/bin/env bash
# run_command_test.sh <scripts/run.sh> <win64 tree> <work folder>
# Starts the program as a user on a machine with no display and no sound server would, through
# `scripts/run.sh --no-build`. While the real Keldra.exe runs: the sound server named in its own
# environment answers with the null sink, its window has a title bar on the private display, and
# that display is served by VNC on localhost only. Once the program ends: the run command ends,
# and its sound server, display, window manager and VNC server are gone with their folder.
set -euo pipefail
run=${1:?path of scripts/run.sh}
tree=${2:?win64 build tree}
work=${3:?work folder}
limit=240
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
# wait_for <seconds> <command...>
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
gone() { ! kill -0 "$1" 2>/dev/null; }
# program_pid: the Keldra.exe process of this test's prefix.
program_pid() {
  local p
  for p in /proc/[0-9]*; do
    grep -aq 'Keldra\.exe' "$p/cmdline" 2>/dev/null || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$work/prefix" || continue
    echo "${p#/proc/}"
    return 0
  done
  return 1
}
env_of() { tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"; }

rm -rf "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# The caller's own runtime folder holds no sound server, and there is no display.
env -u DISPLAY -u PULSE_SERVER HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" KOVA_RUN_TREE="$tree" \
  KOVA_KELDRA_PREFIX="$work/prefix" KOVA_RUN_LOG="$work/run.log" \
  setsid "$run" --no-build >"$work/out" 2>&1 </dev/null &
runner=$!
trap 'kill "$runner" 2>/dev/null || true' EXIT

if ! wait_for "$limit" program_pid; then
  echo "FAIL the program did not start within $limit s"
  cat "$work/out"
  tail -20 "$work/run.log"
  exit 1
fi
pid=$(program_pid)
echo "ok   the program runs (pid $pid)"

server=$(env_of "$pid" PULSE_SERVER)
socket=${server#unix:}
runtime=$(dirname "$(dirname "$socket")")
display=$(env_of "$pid" DISPLAY)
check "the program is given a sound server of the run's own ('$server')" test -S "$socket"
check "the program's sound server answers" env PULSE_SERVER="$server" HOME="$work/home" pactl info
check "its default sink is the null sink" \
  sh -c "PULSE_SERVER='$server' HOME='$work/home' pactl info | grep -q '^Default Sink: nul$'"
check "the caller's runtime folder is left as it was" test "$(env_of "$pid" XDG_RUNTIME_DIR)" = "$work/runtime"

find_window() { [ -n "$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" | head -1)" ]; }
check "the program shows a window on the private display $display" wait_for 60 find_window
# The window manager frames the program's captioned window: its top frame extent is the title
# bar. Every visible window of the program is looked at each time, since the first one found may
# be the splash window, which has no caption and goes after a few seconds.
title_bar() {
  local w extents top
  for w in $(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    extents=$(DISPLAY=$display xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null) || continue
    top=$(echo "${extents#*= }" | cut -d, -f3 | tr -d ' ')
    [[ $top =~ ^[0-9]+$ ]] && [ "$top" -gt 10 ] && return 0
  done
  return 1
}
check "the window has a title bar" wait_for 30 title_bar

port=$(sed -n 's/.*VNC viewer on localhost:\([0-9]*\).*/\1/p' "$work/out" | head -1)
vnc_banner() {
  local banner
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  read -r -t 10 banner <&3
  exec 3>&-
  [[ $banner == RFB\ 003.* ]]
}
# Every listening socket on that port is bound to 127.0.0.1 (/proc/net/tcp: address:port, state 0A).
vnc_local_only() {
  local hex
  hex=$(printf '%04X' "$port")
  awk -v p=":$hex" '$2 ~ p"$" && $4 == "0A" { print $2 }' /proc/net/tcp /proc/net/tcp6 >"$work/listeners"
  [ -s "$work/listeners" ] && ! grep -qv "^0100007F:" "$work/listeners"
}
check "the display is served by VNC (port '$port')" vnc_banner
check "the VNC server listens on localhost only" vnc_local_only

servers=$(sed -n 's/^run: started .*, pid \([0-9]*\)$/\1/p' "$work/run.log")
check "the run started its sound server, display, window manager and VNC server" \
  test "$(echo "$servers" | wc -w)" -eq 4

# The user ends the program.
kill "$pid"
check "the run command ends with the program" wait_for 60 gone "$runner"
for server in $servers; do
  check "server $server has ended" gone "$server"
done
check "the sound server's folder is gone" test ! -e "$runtime"

if [ "$failed" = 0 ]; then
  echo "run command: all checks pass"
  rm -rf "$work"
fi
exit "$failed"
