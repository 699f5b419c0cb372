#!/usr/bin/env bash
# run_command_test.sh <scripts/run.sh> <win64 tree> <work folder> <harness_run_command_driver.exe>
# Starts the program as a user on a fresh machine with no display and no sound server would, through
# `scripts/run.sh --no-build -- <worklist file>`, the worklist naming a recording of a still picture
# with a steady tone. While the real Keldra.exe runs: the sound server named in its own environment
# answers with the null sink, its window has a title bar on the private display, and that display
# is served by VNC on localhost only. Then the user answers the boxes of a first start (the tip of
# the day, the association question) and plays the worklist's item: a VNC viewer shows the
# recording's picture in the player, and its tone reaches the run's sound server (the null sink's
# monitor, recorded meanwhile). Once the user closes the player and the program: the run command
# ends, and its sound server, display, window manager and VNC server are gone with their folder.
set -euo pipefail
run=${1:?path of scripts/run.sh}
tree=${2:?win64 build tree}
work=${3:?work folder}
driver=${4:?harness_run_command_driver.exe}
media=$(dirname "$0")/run_command_media.py
wine=/usr/lib/wine/wine64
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
python3 "$media" write "$work/media"
# The caller's own runtime folder holds no sound server, and there is no display.
env -u DISPLAY -u PULSE_SERVER HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" KOVA_RUN_TREE="$tree" \
  KOVA_KELDRA_PREFIX="$work/prefix" KOVA_RUN_LOG="$work/run.log" \
  setsid "$run" --no-build -- "$work/media/tone.mcw" >"$work/out" 2>&1 </dev/null &
runner=$!
recorder=
# A run that fails half-way ends what it started: the sound recorder, the program (the run
# command waits for it) and the run command.
stop_all() {
  [ -z "$recorder" ] || kill "$recorder" 2>/dev/null || true
  local p
  if p=$(program_pid); then kill "$p" 2>/dev/null || true; fi
  kill "$runner" 2>/dev/null || true
}
trap stop_all EXIT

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

# The user plays the worklist's item from the main window (a start on a file skips the wizard);
# the driver works the program's windows from a process of its own in the run's prefix, on its
# display.
in_prefix() {
  env DISPLAY="$display" WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home" "$wine" "$driver" "$@"
}
PULSE_SERVER="$server" HOME="$work/home" parec --device=nul.monitor --raw --format=s16le --channels=1 \
  --rate=22050 >"$work/heard.raw" 2>"$work/recorder.log" </dev/null &
recorder=$!
if in_prefix play tone.avi >"$work/driver.out" 2>&1 </dev/null; then
  echo "ok   the worklist file on the command line is read, and its one item plays in the player"
  read -r _ left top right bottom < <(grep '^video ' "$work/driver.out" | tr -d '\r')
  # A square in the middle of the player's video window, as a VNC viewer shows it.
  shows_picture() {
    python3 "$media" shows "$port" $(((left + right) / 2 - 8)) $(((top + bottom) / 2 - 8)) 16 16 >"$work/picture.txt"
  }
  check "the VNC viewer shows the recording's picture in the player" wait_for 30 shows_picture
  echo "     $(cat "$work/picture.txt" 2>/dev/null)"
else
  echo "FAIL the worklist file on the command line is read, and its one item plays in the player"
  cat "$work/driver.out"
  failed=1
fi
heard_tone() { python3 "$media" heard "$work/heard.raw" >"$work/heard.txt"; }
check "the recording's tone reaches the run's sound server" wait_for 30 heard_tone
echo "     $(cat "$work/heard.txt" 2>/dev/null)"
kill "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
recorder=

# The user closes the player and then the program.
if in_prefix close >"$work/driver.out" 2>&1 </dev/null; then
  echo "ok   the program ends when the user closes the player and its window"
else
  echo "FAIL the program ends when the user closes the player and its window"
  cat "$work/driver.out"
  failed=1
  kill "$pid" 2>/dev/null || true
fi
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
