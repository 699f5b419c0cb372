#!/usr/bin/env bash
# run_command_test.sh <scripts/run.sh> <win64 tree> <work folder> <harness_run_command_driver.exe>
# Starts the program as a user on a fresh machine with no display and no sound server would, through
# `scripts/run.sh --no-build -- <worklist file>` in a terminal (a pseudo-terminal of the test's,
# run_command_terminal.py), the worklist naming a recording of a still picture with a steady tone.
# While the real Keldra.exe runs: the sound server named in its own environment answers with the
# null sink, its window has a title bar on the private display, and that display takes only
# clients with the run's cookie and is served by VNC on localhost only, to a viewer with the
# password the run printed (kept in a file only the user can read) and to no other. Then the user
# answers the boxes of a first start with real keys on the display (Return closes the tip of the
# day, Escape answers the association question No), a real Ctrl+N opens New Video Recording, and
# the user plays the worklist's item: a VNC viewer shows the recording's picture in the player, and
# its tone reaches the run's sound server (the null sink's monitor, recorded meanwhile). The user
# then records from the main window with the keys and the mouse, and after the report the keyboard
# is the main window's again. Once the user closes the program: the run command ends with exit code
# 0, and its sound server, display, window manager and VNC server are gone with their folder.
# Then the program starts again, in the wizard (no worklist file named): Alt+W switches to the main
# window, Return answers the association question asked there, Ctrl+N names a new recording, F10
# starts it, and SIGTERM to the run command ends the run while it records: with exit code 143, no
# process of its Wine session and none of its servers left, and the recording a finished file. A
# third start lists the item and plays the recording for as long as its frames last; Ctrl+N adds
# another item, and Ctrl+C typed in the run's terminal ends the run with 130. A fourth start lists
# that item too; the user adds one more and closes the terminal: the run ends with 129 (SIGHUP),
# its lines then in its log, and a fifth start lists that item; Escape in the wizard ends the
# program and the run.
# With a worklist file that has changes the program asks whether to save them. A sixth start opens
# a worklist file (File > Open Worklist, real keys) and records into a new item; SIGTERM, and nobody
# answers the question: the run ends when its wait (KOVA_RUN_END_WAIT) is over, naming the question
# whose answer is lost, the file as it was, and the recording a finished file. A seventh start opens
# the worklist file again, adds that recording (Add Existing Videos, real keys), plays it, records
# into another new item, and Ctrl+C: the question takes the keyboard, and Return (Yes) ends the run
# with 130 and the worklist file holding both items. An eighth start adds an item to the file and
# opens the worklist's question whether to remove it (Delete), which has no Cancel, so the close
# cannot answer it; Ctrl+C: the run says that the close waits for its answer, and No (a real key)
# lets the close go on to the worklist file's question. Escape (Cancel) there: the run says the
# program runs on, and both do; Ctrl+C asks again, and a second Ctrl+C while the question is open
# ends the program's session at once, naming the question, the file as it was. A ninth start adds
# an item; SIGTERM, and 2 s later SIGKILL to the run's process group: the program and its question
# stay, and with them the run's servers and folder, until the user answers Return (Yes); then the
# file holds the item and the run's watcher ends the servers and removes the folder. Every run's
# line after Ctrl+C starts on a line of its own, after the terminal's "^C", and every run's watcher
# ends after it.
# Replace Audio asks about a narration it has not saved before the program ends. A start narrates
# in Replace Audio over a copy of the recording, and SIGTERM: nobody answers Replace Audio's
# question, and once the run's wait is over it ends the session with 143, naming the question; the
# narration's temporary files stay, the video as it was. A tenth start narrates again, its
# narration and merge written anew over those files, and Ctrl+C: Replace Audio's own question takes
# the keyboard, and Return (Yes) saves the narration into the video and ends the run with 130,
# leaving no temporary file of the narration.
# With the remove question open (a click on an item of the worklist file, and Delete), SIGTERM, and
# then in another start SIGHUP: the run says that the program cannot close while the box is open,
# waits its time for an answer and then ends the session with 143, or 129, naming the box.
# Then, on a new prefix: Ctrl+C while Wine makes it, and on the next start, which makes it anew,
# SIGTERM while the modules are registered in it. The run says where it was stopped, on a line of
# its own, and leaves no process, server or folder.
set -euo pipefail
run=${1:?path of scripts/run.sh}
tree=${2:?win64 build tree}
work=${3:?work folder}
driver=${4:?harness_run_command_driver.exe}
media=$(dirname "$0")/run_command_media.py
terminal=$(dirname "$0")/run_command_terminal.py
wine=/usr/lib/wine/wine64
limit=240
# The run's wait, after SIGTERM or SIGHUP, for a program whose question nobody answers; a start
# given $run_wait waits that long instead.
end_wait=20
# The wait of the starts where nobody answers a box that is open before the end: shorter, since
# nothing comes from the program meanwhile but the close's look at the box.
short_wait=12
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
# gone <pid>: the process has ended (one that nobody has reaped yet included).
gone() {
  local stat
  kill -0 "$1" 2>/dev/null || return 0
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 0
  [[ ${stat##*) } == Z* ]]
}
# Every process of this test's runs carries this mark in its environment. The prefix's path alone
# does not tell them apart: another checkout at the same path on this machine (a second CI root
# beside this one, sharing the process table) runs a program with the same prefix path.
mark="KOVA_RUN_TEST_MARK=$$-$SRANDOM"
# The runs' Wine prefix: all start in this one, but for the stops while a prefix is made.
prefix=$work/prefix
# ours <pid>: the process is of this test's runs and of its prefix.
ours() {
  grep -qzxF -- "$mark" "/proc/$1/environ" 2>/dev/null && grep -qzxF -- "WINEPREFIX=$prefix" "/proc/$1/environ" 2>/dev/null
}
# is_program <pid>: the process runs Keldra.exe in this test's prefix.
is_program() {
  grep -aq 'Keldra\.exe' "/proc/$1/cmdline" 2>/dev/null && ours "$1"
}
# program_pid: the Keldra.exe process of this test's prefix. When the program starts another process
# (the desktop for its tray icon, say), the forks on the way carry the program's command line and
# environment until they run their own program, and their process ids may be lower than the
# program's once the ids wrap: of the processes that match, the one that started first is taken.
program_pid() {
  local p stat start first= first_start=
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    is_program "$p" || continue
    stat=$(cat "/proc/$p/stat" 2>/dev/null) || continue
    # The start time is the 20th field after the name (which may hold spaces).
    read -r -a stat <<<"${stat##*) }"
    start=${stat[19]}
    if [ -z "$first" ] || [ "$start" -lt "$first_start" ]; then
      first=$p first_start=$start
    fi
  done
  [ -n "$first" ] && echo "$first"
}
# env_of <pid> <name>: the value in the process's environment; empty, not a failure, for a process
# that has ended meanwhile, so the check that needs it says what failed.
env_of() { { tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"; } 2>/dev/null || true; }
# prefix_processes: lists every process of this test's prefix (the program, the Wine session's
# services, its wineserver); fails when there is none.
prefix_processes() {
  local p found=1
  for p in /proc/[0-9]*; do
    ours "${p#/proc/}" || continue
    echo "${p#/proc/}: $(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)"
    found=0
  done
  return "$found"
}
# start_run <program arguments...>: starts the run command in a terminal of its own, as a user
# types it there: $runner is the terminal (which ends with the run command's exit code), $run_pid
# the run command; what the run writes to the terminal goes to $work/out. The caller's own runtime
# folder holds no sound server, and there is no display.
start_run() {
  : >"$work/out"
  rm -f "$work/run.pid"
  env -u DISPLAY -u PULSE_SERVER "$mark" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" KOVA_RUN_TREE="$tree" \
    KOVA_KELDRA_PREFIX="$prefix" KOVA_RUN_LOG="$work/run.log" KOVA_RUN_END_WAIT="${run_wait:-$end_wait}" \
    python3 "$terminal" "$work/out" "$work/run.pid" "$run" --no-build -- "$@" >/dev/null 2>&1 </dev/null &
  runner=$!
  if ! wait_for 30 test -s "$work/run.pid"; then
    echo "FAIL the run command does not start in its terminal"
    exit 1
  fi
  run_pid=$(cat "$work/run.pid")
}
# The user at the run's terminal types Ctrl+C, or closes it.
ctrl_c() { kill -USR1 "$runner"; }
close_terminal() { kill -USR2 "$runner"; }

rm -rf "$work"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
python3 "$media" write "$work/media"
run_pid=
start_run "$work/media/tone.mcw"
recorder=
# A run that fails half-way ends what it started: the sound recorder, the program's Wine session
# (the run command waits for the program) and the run command in its terminal.
stop_all() {
  [ -z "$recorder" ] || kill "$recorder" 2>/dev/null || true
  # The run ends, its servers with it, once the program's session has.
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  wait_for 30 gone "$runner" || kill "$run_pid" "$runner" 2>/dev/null || true
  [ -z "${driver_pid:-}" ] || driver_stop
  end_left_behind
}
# end_left_behind: what a run left behind (its servers and folder once it was ended by SIGKILL, say)
# ends with the test.
end_left_behind() {
  local server
  for server in ${servers:-}; do
    ! ours "$server" || kill -9 "$server" 2>/dev/null || true
  done
  [[ ${runtime:-} != /tmp/kova-run.* ]] || rm -rf "$runtime"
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
# The display takes clients with the run's cookie, which the program is given (and this test takes).
XAUTHORITY=$(env_of "$pid" XAUTHORITY)
export XAUTHORITY
check "the program is given a sound server of the run's own ('$server')" test -S "$socket"
check "the program's sound server answers" env PULSE_SERVER="$server" HOME="$work/home" pactl info
check "its default sink is the null sink" \
  sh -c "PULSE_SERVER='$server' HOME='$work/home' pactl info | grep '^Default Sink: nul$' >/dev/null"
check "the caller's runtime folder is left as it was" test "$(env_of "$pid" XDG_RUNTIME_DIR)" = "$work/runtime"

find_window() { [ -n "$(DISPLAY=$display xdotool search --onlyvisible --pid "$pid" | sed -n 1p)" ]; }
check "the program shows a window on the private display $display" wait_for 60 find_window
check "the display's cookie is in a file only the user can read ('$XAUTHORITY')" \
  test "$(stat -c '%a %u' "$XAUTHORITY" 2>/dev/null)" = "600 $(id -u)"
check "the display refuses a client without the cookie" \
  test "$(XAUTHORITY=/dev/null DISPLAY=$display xprop -root >/dev/null 2>&1; echo $?)" != 0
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

port=$(sed -n 's/.*VNC viewer on localhost:\([0-9]*\).*/\1/p' "$work/out" | sed -n 1p)
password=$(sed -n 's/^run: *password \([^ ]*\) .*/\1/p' "$work/out" | sed -n 1p)
password_file=$(sed -n 's/^run: *password .* also in \([^ ,]*\), .*/\1/p' "$work/out" | sed -n 1p)
check "the run prints a VNC password made for it" test "${#password}" -ge 8
check "the password is kept in a file only the user can read ('$password_file')" \
  test "$(stat -c '%a %u' "$password_file" 2>/dev/null)" = "600 $(id -u)"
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
check "the VNC server refuses a viewer with no password and one with a wrong password" \
  python3 "$media" refused "$port" "$password"

servers=$(sed -n 's/^run: started .*, pid \([0-9]*\)$/\1/p' "$work/run.log")
check "the run started its sound server, display, window manager and VNC server" \
  test "$(echo "$servers" | wc -w)" -eq 4
# The run's watcher, which ends its servers when the run could not.
watcher_of_run() { sed -n 's/^run: the watcher of its servers, pid \([0-9]*\)$/\1/p' "$work/run.log"; }
watcher=$(watcher_of_run)
# watcher_ended <what>: the run's watcher ends once the run has ended and nothing is left to end.
watcher_ended() {
  if [ -n "$watcher" ] && wait_for 30 gone "$watcher"; then
    echo "ok   $1: the run's watcher has ended"
  else
    echo "FAIL $1: the run's watcher (pid '${watcher:-none}') has ended"
    failed=1
  fi
}

x() { DISPLAY=$display xdotool "$@"; }
focused() { x getwindowfocus getwindowname 2>/dev/null || echo "none"; }
# focused_on <title pattern>: the window with the keyboard has a title the pattern matches.
# shellcheck disable=SC2053
focused_on() { [[ $(focused) == $1 ]]; }
frame_focused() { focused_on "Kova Scenecraft (*"; }
keyboard_check() { # keyboard_check <what>: the main window has the keyboard, within seconds
  if wait_for 30 frame_focused; then
    echo "ok   $1"
  else
    echo "FAIL $1 (the keyboard is with '$(focused)')"
    failed=1
  fi
}
# press <title pattern> <what> [keys...]: once the window the title names has the keyboard, as a
# user sees it before typing, the keys go through the display; FALSE when it does not get it.
press() {
  local title=$1 what=$2
  shift 2
  if ! wait_for 30 focused_on "$title"; then
    echo "FAIL $what (the keyboard is with '$(focused)', not '$title')"
    failed=1
    return 1
  fi
  echo "ok   $what"
  [ $# = 0 ] || x key "$@"
}
# The driver works the program's windows from a process of its own in the run's prefix, on its
# display: one for each start of the program, started once the program runs, which ends with it.
driver_pid=
driver_start() {
  driver_stop
  coproc DRIVER { env DISPLAY="$display" WINEPREFIX="$prefix" WINEDEBUG=-all HOME="$work/home" "$wine" "$driver" 2>&1; }
  driver_pid=$DRIVER_PID
  # Its pipes, kept after it has ended (the shell forgets a coprocess's own then).
  exec {driver_in}>&"${DRIVER[1]}" {driver_out}<&"${DRIVER[0]}"
}
driver_stop() {
  [ -n "$driver_pid" ] || return 0
  # The end of its input ends a driver whose program still runs.
  exec {driver_in}>&- {driver_out}<&-
  wait "$driver_pid" 2>/dev/null || true
  driver_pid=
}
# in_prefix <driver command...>: what the driver prints for the command; its exit code.
in_prefix() {
  local line
  # In a subshell of its own: a write to a driver that has ended must not end the test.
  if ! (printf '%s\n' "$*" >&"$driver_in") 2>/dev/null; then
    echo "driver: it has ended"
    return 1
  fi
  while IFS= read -r -u "$driver_out" line; do
    line=${line%$'\r'}
    if [[ $line =~ ^end\ ([0-9]+)$ ]]; then
      return "${BASH_REMATCH[1]}"
    fi
    printf '%s\n' "$line"
  done
  echo "driver: it ended before it answered"
  return 1
}
# step <what> <driver command...>: the driver's check; a failure names the window with the keyboard.
step() {
  local what=$1
  shift
  if in_prefix "$@" >"$work/driver.out" 2>&1 </dev/null; then
    echo "ok   $what"
    return 0
  fi
  echo "FAIL $what (the keyboard is with '$(focused)')"
  cat "$work/driver.out"
  failed=1
  return 1
}
# The wizard the program opens with again, left for the main window with Alt+W as the user does;
# fails at the first step that does not come.
main_window_from_wizard() {
  step "the wizard opens again" wizard &&
    press "Kova Scenecraft - *" "the wizard has the keyboard" alt+w &&
    step "Alt+W shows the main window, which takes input" ready
}

# The boxes of a first start opened on a file (no wizard then), answered with real keys: the
# keyboard is with the box in front, not with a window the window manager chose meanwhile (the
# platform's tray window). Then a real Ctrl+N reaches the main window.
first_start_keys() {
  step "the tip of the day opens" box tip || return 0
  press "Tip of the Day" "the tip of the day has the keyboard" Return || return 1
  step "Return closes the tip of the day, and the association question opens" box question || return 1
  press "Kova Scenecraft" "the association question has the keyboard" Escape || return 1
  step "Escape answers the question (No), and the main window takes input" ready || return 1
  press "Kova Scenecraft (*" "after the first start's boxes the main window has the keyboard" ctrl+n || return 0
  step "Ctrl+N opens New Video Recording" target || return 0
  press "Create Media File" "its file dialog has the keyboard" Escape || return 0
  step "Escape cancels its file dialog" ready || return 0
}
driver_start
# The boxes the keys did not answer are answered as the keys should have, so that the rest runs.
first_start_keys || step "the first start's boxes are answered without the keys" answer-boxes || true

# The user plays the worklist's item from the main window (a start on a file skips the wizard).
in_prefix worklist >"$work/driver.out" 2>&1 </dev/null || true
check "the worklist file on the command line is read: the worklist holds its one item" \
  test "$(grep '^item ' "$work/driver.out" | tr -d '\r')" = "item tone.avi"
PULSE_SERVER="$server" HOME="$work/home" parec --device=nul.monitor --raw --format=s16le --channels=1 \
  --rate=22050 >"$work/heard.raw" 2>"$work/recorder.log" </dev/null &
recorder=$!
if in_prefix play tone.avi >"$work/driver.out" 2>&1 </dev/null; then
  echo "ok   the worklist's item plays in the player"
  read -r _ left top right bottom < <(grep '^video ' "$work/driver.out" | tr -d '\r')
  # A square in the middle of the player's video window, as a VNC viewer shows it.
  shows_picture() {
    python3 "$media" shows "$port" "$password" $(((left + right) / 2 - 8)) $(((top + bottom) / 2 - 8)) 16 16 \
      >"$work/picture.txt"
  }
  check "the VNC viewer given the password shows the recording's picture in the player" wait_for 30 shows_picture
  echo "     $(cat "$work/picture.txt" 2>/dev/null)"
else
  echo "FAIL the worklist's item plays in the player"
  cat "$work/driver.out"
  failed=1
fi
heard_tone() { python3 "$media" heard "$work/heard.raw" >"$work/heard.txt"; }
check "the recording's tone reaches the run's sound server" wait_for 30 heard_tone
echo "     $(cat "$work/heard.txt" 2>/dev/null)"
kill "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
recorder=

# The user records from the main window with the keyboard and the mouse, real input through the
# display: Ctrl+N (New Video Recording), the file's name and Enter, F10 to start and, about 2 s
# later, F10 to stop (the main window goes to its minimised state meanwhile, and the window
# manager gives the keyboard to another window), a click on the report's Close. The main window,
# back after the report, then has the keyboard: a real Ctrl+N opens New Video Recording again.
record_from_frame() {
  step "the main window takes input once the player is closed" ready || return 0
  # A click in the middle of the main window's picture area, which takes no action on it.
  x mousemove --window "$(x search --onlyvisible --name '^Kova Scenecraft \(' | sed -n 1p)" 700 500 click 1 || true
  keyboard_check "a click on the main window gives it the keyboard"
  x key ctrl+n
  step "Ctrl+N opens New Video Recording" target || return 0
  x type keys.avi
  x key Return
  step "its file dialog takes the name and Enter" ready || return 0
  press "Kova Scenecraft (*" "the main window has the keyboard again" F10 || return 0
  step "F10 starts a recording" recording || return 0
  sleep 2 # the recording's length
  x key F10
  step "F10 stops it, and the capturing report opens" report || return 0
  read -r _ close_x close_y < <(grep '^close ' "$work/driver.out" | tr -d '\r') || true
  # The click once the report is on the screen with the keyboard, as a user sees it: before, it
  # lands on the main window under it.
  press "Capturing Report" "the report has the keyboard" || return 0
  x mousemove "$close_x" "$close_y" click 1 || true
  keyboard_check "after a click on the report's Close the main window has the keyboard"
  x key ctrl+n
  step "Ctrl+N after the report opens New Video Recording" new-recording || return 0
}
record_from_frame

# The user closes the player, if it is still open, and then the program.
if in_prefix close >"$work/driver.out" 2>&1 </dev/null; then
  echo "ok   the program ends when the user closes the player and its window"
else
  echo "FAIL the program ends when the user closes the player and its window"
  cat "$work/driver.out"
  failed=1
  kill "$pid" 2>/dev/null || true
fi
check "the run command ends with the program" wait_for 60 gone "$runner"
code=0
wait "$runner" || code=$?
check "the run command's exit code is 0 (was $code)" test "$code" = 0
for server in $servers; do
  check "server $server has ended" gone "$server"
done
check "the run's folder is gone" test ! -e "$runtime"
watcher_ended "the program closed"

# start_again <when>: the run command started again with no worklist file, and the program's
# window, display and servers found; the test ends when the program does not start.
start_again() {
  start_run
  if ! wait_for "$limit" program_pid; then
    echo "FAIL the program did not start $1 within $limit s"
    tail -20 "$work/run.log"
    exit 1
  fi
  pid=$(program_pid)
  display=$(env_of "$pid" DISPLAY)
  XAUTHORITY=$(env_of "$pid" XAUTHORITY)
  runtime=$(dirname "$(dirname "$(env_of "$pid" PULSE_SERVER | sed 's/^unix://')")")
  check "the program shows a window $1" wait_for 60 find_window
  driver_start
  servers=$(sed -n 's/^run: started .*, pid \([0-9]*\)$/\1/p' "$work/run.log")
  watcher=$(watcher_of_run)
}
now_ms() {
  local now=${EPOCHREALTIME//[!0-9]/}
  echo $((now / 1000))
}
# ended_by <signal> <exit code> [<most seconds> <when the signal was sent (now_ms)>]: the run, sent
# the signal, asks the program to close and ends, with the code (within the seconds, when given;
# $took_ms is how long it took), leaving no process of its Wine session and none of its servers.
ended_by() {
  # The run ends the session of a program that has not ended in its wait, then its servers.
  if ! wait_for $((end_wait + 120)) gone "$runner"; then
    echo "FAIL $1 ends the run command"
    cat "$work/out"
    exit 1
  fi
  echo "ok   $1 ends the run command"
  if [ -n "${3:-}" ]; then
    took_ms=$(($(now_ms) - $4))
    check "$1: the run command ends within $3 s (in $took_ms ms)" test "$took_ms" -le $(($3 * 1000))
  fi
  local code=0
  wait "$runner" || code=$?
  check "$1: the run command's exit code is $2 (was $code)" test "$code" = "$2"
  check "$1: the run asked the program to close first" grep "^run: .*asking the program to close" "$work/run.log"
  # The run ends the program's session when it must; the shell's own notice of a program so ended
  # ("line N: PID Killed ...") would read like a crash.
  if grep 'Killed' "$work/out" "$work/run.log" >"$work/notices"; then
    echo "FAIL $1: the run shows no shell notice of the ended program:"
    cat "$work/notices"
    failed=1
  else
    echo "ok   $1: the run shows no shell notice of the ended program"
  fi
  check "$1: the program has ended" gone "$pid"
  # The watcher, which carries the run's environment, sees the run's end within a second.
  watcher_ended "$1"
  if prefix_processes >"$work/left"; then
    echo "FAIL $1: processes of the run's Wine session are left:"
    cat "$work/left"
    failed=1
  else
    echo "ok   $1: no process of the run's Wine session is left"
  fi
  for server in $servers; do
    check "$1: server $server has ended" gone "$server"
  done
  check "$1: the run's folder is gone" test ! -e "$runtime"
  # The terminal echoes Ctrl+C as "^C" where its cursor is: the run's line starts after it, on a
  # line of its own.
  if [[ $1 == Ctrl+C* ]]; then
    check "$1: the run's line starts on a line of its own after the terminal's '^C'" on_own_line "Ctrl+C"
  fi
}
# on_own_line <what>: the run's terminal shows "run: <what>" only at the start of a line, after the
# terminal's own "^C" for Ctrl+C.
on_own_line() {
  local out
  out=$(cat "$work/out")
  [[ $out == *$'\n'"run: $1"* ]] && [[ $out != *[!$'\n']"run: $1"* ]] && { [[ $1 != Ctrl+C* ]] || [[ $out == *"^C"* ]]; }
}
# listed <item>: the worklist of the program that runs holds the item.
listed() {
  in_prefix worklist >"$work/driver.out" 2>&1 </dev/null && tr -d '\r' <"$work/driver.out" | grep -x "item $1" >/dev/null
}
# type_into <title> <text>: typed into the file dialog of the title once it has the keyboard, then
# Enter.
type_into() {
  press "$1" "its file dialog ('$1') has the keyboard" || return 1
  x type "$2"
  x key Return
}
type_name() { type_into "Create Media File" "$1"; }
# recording_file <name>: where the recording went (the Documents folder, or the worklist file's).
recording_file() { find "$work/home" "$work/prefix/drive_c/users" "$work/media" -name "$1" -print 2>/dev/null | sed -n 1p; }
# wine_path <path>: the file's path as the program sees it (drive Z:).
wine_path() { echo "Z:${1//\//\\}"; }
# record_new <name>: with the main window in front, Ctrl+N names a new item and F10 records into it
# until it has counted 10 frames.
record_new() {
  press "Kova Scenecraft (*" "the main window has the keyboard" ctrl+n || return 1
  step "Ctrl+N opens New Video Recording" target || return 1
  type_name "$1" || return 1
  step "its file dialog takes the name and Enter" ready || return 1
  press "Kova Scenecraft (*" "the main window has the keyboard again" F10 || return 1
  step "F10 starts a recording" recording || return 1
  step "the recording runs (10 frames)" frames 10
}
# open_worklist_file <path>: File > Open Worklist with the keys, the file's path typed in.
open_worklist_file() {
  press "Kova Scenecraft (*" "the main window has the keyboard" alt+f || return 1
  x key o
  step "File > Open Worklist opens its file dialog" target || return 1
  type_into "Open Worklist" "$(wine_path "$1")" || return 1
  step "the worklist file opens (the title names it)" open "$(basename "$1")"
}
# items_of <worklist file>: its items' names, as the file holds them.
items_of() { python3 "$media" items "$1" | tr -d '\r' | sed -n 's/^item //p' | tr '\n' ' '; }

# The second start opens the wizard. The user switches to the main window with a real key, answers
# the association question asked there with Return (Yes), names a new recording and starts it,
# and the run is stopped with SIGTERM while it records.
start_again "in the wizard"
record_until_signal() {
  step "a start without a worklist file opens the wizard" wizard || return 0
  press "Kova Scenecraft - *" "the wizard has the keyboard" alt+w || return 0
  step "Alt+W (Switch to Full Mode) shows the main window with the association question" box question || return 0
  press "Kova Scenecraft" "after Switch to Full Mode the association question has the keyboard" Return || return 0
  step "Return answers the question (Yes), and the main window takes input" ready || return 0
  record_new kept.avi || return 0
}
record_until_signal
kill -TERM "$run_pid"
ended_by SIGTERM 143
kept=$(recording_file kept.avi)
check "SIGTERM while recording: the recording is a finished file ('$kept')" \
  sh -c "python3 '$media' complete '$kept' >'$work/kept.txt'"
echo "     $(sed -n 1p "$work/kept.txt" 2>/dev/null)"

# play_check <file> <complete's output>: the recording plays in the player for as long as its frames
# last (the item selected and played from the worklist).
play_check() {
  step "the recording $1 plays" play "$1" || return 1
  local length expected frame
  length=$(tr -d '\r' <"$work/driver.out" | sed -n 's/^length \(-*[0-9]*\)$/\1/p')
  read -r _ expected frame < <(grep '^milliseconds ' "$2") || true
  check "the player gives it the length of its frames (${length:-?} ms; its frames ${expected:-?} ms)" \
    test "${length:--1}" -ge 0 -a "$(((${length:--1} - ${expected:-0}) ** 2))" -le "$((${frame:-0} ** 2))"
  step "the player closes" ready
}
# add_item <name>: Ctrl+N adds an item to the worklist.
add_item() {
  press "Kova Scenecraft (*" "the main window has the keyboard again" ctrl+n || return 1
  step "Ctrl+N opens New Video Recording" target || return 1
  type_name "$1" || return 1
  step "its file dialog takes the name and Enter" ready || return 1
  check "the worklist lists the new item" listed "$1"
}

# The third start lists the recording and plays it for as long as its frames last. The user adds
# an item with Ctrl+N, and Ctrl+C in the run's terminal (SIGINT for the run command; the program
# is out of the terminal's signals) ends the run.
start_again "a third time"
play_and_add() {
  step "the wizard opens again" wizard || return 0
  check "SIGTERM: the worklist keeps the item added before it" listed kept.avi
  press "Kova Scenecraft - *" "the wizard has the keyboard" alt+w || return 0
  step "Alt+W shows the main window, which takes input" ready || return 0
  keyboard_check "after Switch to Full Mode the main window has the keyboard"
  play_check kept.avi "$work/kept.txt" || return 0
  add_item added.avi || true
}
play_and_add
ctrl_c
ended_by Ctrl+C 130

# The fourth start lists the item added before Ctrl+C. The user adds another and closes the run's
# terminal: the terminal hangs up and its shell sends SIGHUP to the run command.
start_again "a fourth time"
add_and_hang_up() {
  step "the wizard opens again" wizard || return 0
  check "Ctrl+C: the worklist keeps the item added before it" listed added.avi
  press "Kova Scenecraft - *" "the wizard has the keyboard" alt+w || return 0
  step "Alt+W shows the main window, which takes input" ready || return 0
  add_item hup.avi || true
}
add_and_hang_up
close_terminal
ended_by SIGHUP 129
check "SIGHUP: the run's lines after the terminal closed are in its log" \
  grep '^run: SIGHUP: asking the program to close' "$work/run.log"

# The fifth start lists the item added before SIGHUP; Escape in the wizard (Exit) ends the program
# and the run.
start_again "a fifth time"
if step "the wizard opens again" wizard; then
  check "SIGHUP: the worklist keeps the item added before it" listed hup.avi
  if press "Kova Scenecraft - *" "the wizard has the keyboard" Escape; then
    check "Escape in the wizard ends the program and the run command" wait_for 60 gone "$runner"
  fi
fi
if ! gone "$runner"; then
  ctrl_c
  wait_for 150 gone "$runner" || true
fi
code=0
wait "$runner" || code=$?
check "the run command's exit code is 0 (was $code)" test "$code" = 0

# The sixth start opens a worklist file and records into a new item, a change of the file; SIGTERM,
# and nobody answers the program's question whether to save it. The run waits its time for the
# answer, then ends the program's session, naming the question.
mine=$work/media/mine.mcw
cp "$work/media/tone.mcw" "$mine"
start_again "a sixth time"
record_in_worklist_file() {
  main_window_from_wizard || return 0
  open_worklist_file "$mine" || return 0
  record_new late.avi || true
}
record_in_worklist_file
sent=$(now_ms)
kill -TERM "$run_pid"
step "SIGTERM with a changed worklist file: the program asks whether to save it" box save || true
ended_by SIGTERM 143 $((end_wait + 60)) "$sent"
check "SIGTERM, nobody answering: the run waited its $end_wait s for the answer (ended in $took_ms ms)" \
  test "$took_ms" -ge $((end_wait * 1000))
check "SIGTERM, nobody answering: the run names the question whose answer is lost" \
  grep -F 'not saved: the answer to its question "Save changes to mine.mcw?"' "$work/out"
check "SIGTERM, nobody answering: the worklist file is as it was ($(items_of "$mine"))" \
  test "$(items_of "$mine")" = "tone.avi "
late=$(recording_file late.avi)
check "SIGTERM, nobody answering: the recording is a finished file ('$late')" \
  sh -c "python3 '$media' complete '$late' >'$work/late.txt'"
echo "     $(sed -n 1p "$work/late.txt" 2>/dev/null)"

# The seventh start opens the worklist file again, adds the recording left by SIGTERM (Add Existing
# Videos) and plays it, then records into another new item; Ctrl+C, and the user answers the
# question with Return (Yes).
start_again "a seventh time"
add_play_and_record() {
  main_window_from_wizard || return 0
  open_worklist_file "$mine" || return 0
  press "Kova Scenecraft (*" "the main window has the keyboard" ctrl+d || return 0
  step "Ctrl+D opens Add Existing Videos" target || return 0
  type_into "Add Files To Worklist" "$(wine_path "$late")" || return 0
  step "its file dialog takes the file and Enter" ready || return 0
  play_check late.avi "$work/late.txt" || return 0
  record_new yes.avi || true
}
add_play_and_record
ctrl_c
if step "Ctrl+C with a changed worklist file: the program asks whether to save it" box save; then
  press "Kova Scenecraft" "the question has the keyboard" Return || true
fi
ended_by Ctrl+C 130
check "Ctrl+C, the question answered Yes: the worklist file holds the new items ($(items_of "$mine"))" \
  test "$(items_of "$mine")" = "tone.avi late.avi yes.avi "
yes=$(recording_file yes.avi)
check "Ctrl+C: the recording is a finished file ('$yes')" sh -c "python3 '$media' complete '$yes'"

# add_to_worklist_file <item>: from the wizard to the main window, the worklist file opened and an
# item added to it, a change of the file.
add_to_worklist_file() {
  main_window_from_wizard || return 1
  open_worklist_file "$mine" || return 1
  add_item "$1"
}
running() { ! gone "$1"; }
no_prefix_process() { ! prefix_processes; }

# The worklist's question whether to remove the selected item: its answers are Yes and No, with no
# Cancel, so the program's close cannot answer it.
remove_question="Are you sure you want to remove selected item(s) from the worklist?"
# open_remove_question <item>: a click on the worklist's item (the worklist, which has the keyboard
# then, takes Delete), and Delete.
open_remove_question() {
  step "the worklist shows the item $1" where "$1" || return 1
  read -r _ item_x item_y < <(grep '^at ' "$work/driver.out" | tr -d '\r') || true
  x mousemove "${item_x:-0}" "${item_y:-0}" click 1 || true
  press "Kova Scenecraft (*) - $1" "the item clicked in the worklist, the main window has the keyboard" Delete || return 1
  step "Delete asks whether to remove the selected item" box remove
}

# The eighth start adds an item to the worklist file, and the user asks to remove it (Delete): the
# remove question is open when Ctrl+C comes. The run says that the close waits for its answer, and
# the program and the run go on with it; the user answers No (a real key) and the close goes on to
# the question whether to save the worklist file. The user answers that Cancel (Escape): the
# program runs on and the run with it, which says so. Ctrl+C asks again, and a second Ctrl+C while
# the question is open ends the program's Wine session at once, naming the question whose answer
# is lost: the file is as it was.
start_again "an eighth time"
before=$(items_of "$mine")
add_to_worklist_file cancel.avi && open_remove_question cancel.avi || true
ctrl_c
check "Ctrl+C, the remove question open: the run says that the close waits for its answer" wait_for 30 \
  grep -F "run: the program cannot close while its box \"$remove_question\" is open" "$work/out"
if step "Ctrl+C, the remove question open: the question stays open" box remove; then
  check "Ctrl+C, the remove question open: the program runs on" running "$pid"
  check "Ctrl+C, the remove question open: the run runs on" running "$runner"
  press "Kova Scenecraft" "the remove question has the keyboard" n || true
fi
check "Ctrl+C, the remove question answered No: the run says that the close is asked again" wait_for 30 \
  grep -F 'run: the box has gone: asking the program to close again' "$work/out"
if step "No answered, the close goes on: the program asks whether to save the worklist file" box save; then
  press "Kova Scenecraft" "the question has the keyboard" Escape || true
fi
check "Cancel: the run says that the question was answered Cancel and the program runs on" wait_for 30 \
  grep -F 'run: the program'"'"'s question "Save changes to mine.mcw?" was answered Cancel, and it runs on' "$work/out"
step "Cancel: the main window takes input again" ready || true
check "Cancel: the program runs on" running "$pid"
check "Cancel: the run runs on" running "$runner"
ctrl_c
step "Ctrl+C after Cancel asks again: the question opens again" box save || true
ctrl_c
ended_by "Ctrl+C twice" 130 30 "$(now_ms)"
check "Ctrl+C twice: the run says that it ends the program's Wine session" \
  grep -F 'run: Ctrl+C again: the program'"'"'s Wine session is ended now' "$work/out"
check "Ctrl+C twice: the run names the question whose answer is lost" \
  grep -F 'not saved: the answer to its question "Save changes to mine.mcw?"' "$work/out"
check "Ctrl+C twice: the worklist file is as it was ($(items_of "$mine"))" test "$(items_of "$mine")" = "$before"

# The ninth start adds an item to the worklist file again. SIGTERM, and 2 s later, with the
# program's question open, SIGKILL to the run's process group, as a supervisor ends what it
# started. The program, in a session of its own, runs on with its question, and the run's servers
# stay with it: the user answers the question on the display (Return, Yes), the program saves the
# file and ends, and then no server of the run is left, nor its folder.
start_again "a ninth time"
add_to_worklist_file killed.avi || true
kill -TERM "$run_pid"
step "SIGTERM with a changed worklist file: the program asks whether to save it" box save || true
sleep 2 # the supervisor's grace time
kill -KILL -- "-$run_pid"
if ! wait_for 30 gone "$runner"; then
  echo "FAIL SIGKILL to the run's process group ends the run command"
  exit 1
fi
code=0
wait "$runner" || code=$?
check "SIGKILL to the run's process group ends the run command (exit code $code)" test "$code" = 137
check "SIGKILL: the run's watcher finds the run ended, and waits for the program" \
  wait_for 30 grep -F "run: watcher: the run (pid $run_pid) has ended" "$work/run.log"
check "SIGKILL: the program runs on with its question" running "$pid"
for server in $servers; do
  check "SIGKILL, the program running: server $server runs on" running "$server"
done
check "SIGKILL, the program running: the run's folder is there" test -d "$runtime"
press "Kova Scenecraft" "SIGKILL: the question has the keyboard" Return || true
check "SIGKILL: the program ends once its question is answered" wait_for 60 gone "$pid"
servers_gone() {
  local server
  for server in $servers; do gone "$server" || return 1; done
}
check "SIGKILL, the program ended: no server of the run is left" wait_for 60 servers_gone
check "SIGKILL, the program ended: the run's folder is gone" wait_for 30 test ! -e "$runtime"
watcher_ended "SIGKILL, the program ended"
check "SIGKILL, the program ended: no process of the run's Wine session is left" wait_for 30 no_prefix_process
check "SIGKILL, the question answered Yes: the worklist file holds the new item ($(items_of "$mine"))" \
  test "$(items_of "$mine")" = "${before}killed.avi "
end_left_behind

# Replace Audio holds a narration it merged into a copy of the recording, not saved, when SIGTERM
# comes, and nobody answers its question: the run ends the program's session once its wait is over,
# naming the question and the temporary files that stay, and they stay in the program's temporary
# folder (the Wine user's Temp folder); the video is as it was.
narrated=$work/media/narrated.avi
cp "$work/media/tone.avi" "$narrated"
narrate_in_replacer() {
  main_window_from_wizard || return 0
  step "Replace Audio narrates over a copy of the recording and holds the merge, not saved" \
    narrate "$(wine_path "$narrated")" || return 0
  # What Yes is to save into the video.
  cp "$(find "$work/prefix/drive_c/users" -name KMMMergeTmp.avi -print | sed -n 1p)" "$work/merge.avi" || true
}
narration_files() { find "$work/prefix/drive_c/users" -name 'KMM*Tmp.*' -print; }
run_wait=$short_wait start_again "with a narration nobody answers for"
narrate_in_replacer
sent=$(now_ms)
kill -TERM "$run_pid"
step "SIGTERM with a narration in Replace Audio: Replace Audio asks whether to save it" box narration || true
ended_by SIGTERM 143 $((short_wait + 60)) "$sent"
check "SIGTERM, nobody answering Replace Audio: the run waited its $short_wait s for the answer (ended in $took_ms ms)" \
  test "$took_ms" -ge $((short_wait * 1000))
check "SIGTERM, nobody answering Replace Audio: the run names its question and says its temporary files stay" \
  grep -F 'not saved: the answer to Replace Audio'"'"'s question "Do you want to save the changes?" (its narration; its' \
  "$work/out"
check "SIGTERM, nobody answering Replace Audio: the narration's temporary files stay ($(narration_files | tr '\n' ' '))" \
  test "$(narration_files | sed 's#.*/##' | sort | tr '\n' ' ')" = "KMMAudioTmp.wav KMMMergeTmp.avi "
check "SIGTERM, nobody answering Replace Audio: the video is as it was" cmp "$work/media/tone.avi" "$narrated"
# What the next narration writes is newer than this.
touch "$work/left-behind"

# The tenth start: Replace Audio holds a narration it merged into a copy of the recording, not
# saved, when Ctrl+C comes; the user answers its question with Return (Yes). The temporary files
# left behind by SIGTERM do not stand in its way: the narration and the merge are its own.
cp "$work/media/tone.avi" "$narrated"
start_again "a tenth time"
narrate_in_replacer
newer_than_left() { [ -n "$(find "$work/prefix/drive_c/users" -name "$1" -newer "$work/left-behind" -print)" ]; }
check "Replace Audio over the files SIGTERM left: its narration is written anew" newer_than_left KMMAudioTmp.wav
check "Replace Audio over the files SIGTERM left: its merge is written anew" newer_than_left KMMMergeTmp.avi
ctrl_c
if step "Ctrl+C with a narration in Replace Audio: Replace Audio asks whether to save it" box narration; then
  press "Replace Audio" "Replace Audio's question has the keyboard" Return || true
fi
ended_by Ctrl+C 130
check "Ctrl+C, Replace Audio's question answered Yes: the video holds the narration" cmp "$work/merge.avi" "$narrated"
check "Ctrl+C: no temporary file of the narration is left ($(narration_files | tr '\n' ' '))" \
  test -z "$(narration_files)"

# The worklist's question whether to remove the selected item is open (Delete; its answers are Yes
# and No, no Cancel) when the run is asked to end. The close cannot answer it, and the program
# stays: after SIGTERM, or SIGHUP, the run waits its time for an answer all the same, saying why,
# then ends the program's session with 143, or 129, naming the box.
for signal in TERM HUP; do
  run_wait=$short_wait start_again "with the remove question open at SIG$signal"
  if main_window_from_wizard && open_worklist_file "$mine"; then
    open_remove_question tone.avi || true
  fi
  sent=$(now_ms)
  if [ "$signal" = TERM ]; then
    kill -TERM "$run_pid"
    code=143 lines=$work/out
  else
    close_terminal
    code=129 lines=$work/run.log
  fi
  ended_by "SIG$signal" "$code" $((short_wait + 60)) "$sent"
  check "SIG$signal, the remove question open: the run waited its $short_wait s for an answer (ended in $took_ms ms)" \
    test "$took_ms" -ge $((short_wait * 1000))
  check "SIG$signal, the remove question open: the run says that the program cannot close while it is open" \
    grep -F "run: the program cannot close while its box \"$remove_question\" is open" "$lines"
  check "SIG$signal, the remove question open: the run names the box as it ends the program's session" \
    grep -F "its box \"$remove_question\" was open, and nobody answered it (the close cannot):" "$lines"
done

driver_stop

# Stops while a new prefix is made. Ctrl+C while Wine makes it; then a start on that prefix makes
# it anew (Wine does not complete the part of it that is there), and SIGTERM while the modules are
# registered in it. Each time the run says, on a line of its own, that it was stopped and in which
# stage, and leaves nothing running.
prefix=$work/prefix-stopped
# stopped_in <signal> <exit code> <stage>: the run, sent the signal in the stage, says so and ends
# with the code, leaving no process of the prefix, no server and no folder.
stopped_in() {
  local code=0 said="run: $1: the run was stopped while $3"
  if ! wait_for 60 gone "$runner"; then
    echo "FAIL $1 while $3 ends the run command"
    cat "$work/out"
    exit 1
  fi
  wait "$runner" || code=$?
  check "$1 while $3: the run command's exit code is $2 (was $code)" test "$code" = "$2"
  check "$1 while $3: the run says '$said', on a line of its own" on_own_line "$1: the run was stopped while $3"
  servers=$(sed -n 's/^run: started .*, pid \([0-9]*\)$/\1/p' "$work/run.log")
  runtime=$(sed -n 's/^run: started the sound server (socket \(.*\)\/pulse\/native), pid .*/\1/p' "$work/run.log")
  watcher=$(watcher_of_run)
  if wait_for 30 no_prefix_process; then
    echo "ok   $1 while $3: no process of the prefix is left"
  else
    echo "FAIL $1 while $3: processes of the prefix are left:"
    prefix_processes
    failed=1
  fi
  for server in $servers; do
    check "$1 while $3: server $server has ended" gone "$server"
  done
  check "$1 while $3: the run's folder ('$runtime') is gone" test -n "$runtime" -a ! -e "$runtime"
  watcher_ended "$1 while $3"
}
start_run
check "a new prefix: the run makes it" wait_for 120 grep -F "run: making the Wine prefix $prefix" "$work/out"
check "a new prefix: its system folder is begun" wait_for 60 test -d "$prefix/drive_c/windows/system32"
ctrl_c
check "a new prefix: its making shows a progress line with its time" \
  grep -E "run: making the Wine prefix $prefix: running \([0-9]+m[0-9]{2}s\)" "$work/out"
stopped_in Ctrl+C 130 "making the Wine prefix"
start_run
check "a prefix whose making was stopped: the next start makes it anew" \
  wait_for 120 grep -F "run: making the Wine prefix $prefix: running (" "$work/out"
check "a prefix made anew: its modules' registration begins" \
  wait_for 240 grep -F "run: registering the modules in the Wine prefix: running (" "$work/out"
kill -TERM "$run_pid"
stopped_in SIGTERM 143 "registering the modules in the Wine prefix"

if [ "$failed" = 0 ]; then
  echo "run command: all checks pass"
  rm -rf "$work"
fi
exit "$failed"
