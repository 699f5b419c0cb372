#!/usr/bin/env bash
# The main job: sets the machine up, builds the deliverables (no test programs) in the 64-bit tree,
# then starts the main program Keldra with everything it needs around it. The 32-bit build cannot
# run here, so the win64 Keldra.exe runs, under Wine, in a prefix of its own (build/keldra-prefix)
# into which the toolkit and the filters it loads are registered first.
#
# Around the program, for as long as it runs:
#   - a sound server: the machine's own when one answers, else one of our own with a null sink
#     (as the test session has), so playback, narration and recorded sound work;
#   - a display: the caller's, or with no DISPLAY a private Xvfb display with a small window
#     manager (title bars) served by a VNC server on localhost only, with a password made for the
#     run, so the user (and nobody else on the machine) can see and use it; the display itself
#     takes only clients with the run's cookie.
# Closing the program ends the run. So does Ctrl+C (or SIGTERM): the program is asked to end as
# at the end of the user's session (it writes its worklist and settings back and finishes a
# recording that runs), given a bounded time for it, and only then is its Wine session ended.
# What they, apt and the build say goes to a log (build/run.log, KOVA_RUN_LOG names another); each
# stage shows one line with its progress and its time.
#   scripts/run.sh              set up, build the deliverables of the win64 tree, start Keldra
#   scripts/run.sh --win32      the same, and build the shipped 32-bit tree's deliverables too
#   scripts/run.sh --no-build   start the program built already
#   scripts/run.sh -- <args>    pass arguments to Keldra.exe (a worklist file, say; a file named by
#                               its path here reaches the program as its path on drive Z:)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=1
win32=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --win32) win32=1 ;;
    --) shift; break ;;
    *) echo "usage: scripts/run.sh [--no-build] [--win32] [-- program arguments]" >&2; exit 2 ;;
  esac
  shift
done

# The shipped modules and programs: all the program loads, and nothing only the tests need.
deliverables=(Keldra Vexora TorvexE Pallox Quenby Ressik Ulvade Tamrin Ovitra Yorrel)
# The modules the program reaches by class id, registered into the prefix from this build.
registered=(vexora/module/Vexora dshowflt/Torvex/TorvexE screen-codec/Pallox/Pallox screen-codec/Quenby/Quenby
            screen-codec/Ressik/RessikE dshowflt/Qel/Ulvade/Ulvade dshowflt/Qel/Tamrin/Tamrin)

tree=${KOVA_RUN_TREE:-$here/build/win64}
program=$tree/keldra/program/Keldra.exe
wine_bin=/usr/lib/wine
log=${KOVA_RUN_LOG:-$here/build/run.log}
mkdir -p "$(dirname "$log")"
: >"$log"
# shellcheck source=scripts/stage-progress.sh
. "$here/scripts/stage-progress.sh"

die() { echo "run: $*" >&2; exit 1; }
# failed <what>: says what failed, shows the log's end and names the whole log.
failed() {
  tail -15 "$log" >&2
  die "$1 failed (the whole output is in $log)"
}
# build_failed <tree>: shows the failed build steps with what the compiler said, else the log's end.
build_failed() {
  if grep '^FAILED: ' "$log" >/dev/null; then
    sed -n '/^FAILED: /,$p' "$log" | sed -n 1,60p >&2
    die "building the $1 deliverables failed (the whole output is in $log)"
  fi
  failed "building the $1 deliverables"
}
stage_start=$SECONDS
stage_done() {
  echo "run: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}
echo "run: what setup, the build, the sound server, the display and Wine say goes to $log"

if [ "$build" = 1 ]; then
  "$here/scripts/setup.sh" --log "$log" || failed "setup"
  stage_done "setup"
  trees=(win64)
  [ "$win32" = 0 ] || trees+=(win32)
  for t in "${trees[@]}"; do
    KOVA_BUILD_TARGETS="${deliverables[*]}" progress_run "run: building the $t deliverables" "$log" ninja \
      "$here/scripts/build.sh" "$t" || build_failed "$t"
    stage_done "building the $t deliverables"
  done
fi
[ -f "$program" ] || die "$program is not built (scripts/run.sh without --no-build builds it)"
for c in Xvfb xauth x11vnc openbox pulseaudio pactl "$wine_bin/wine64"; do
  command -v "$c" >/dev/null 2>&1 || die "$c is missing (scripts/setup.sh installs it)"
done

export WINEPREFIX=${KOVA_KELDRA_PREFIX:-$here/build/keldra-prefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# How long Ctrl+C or SIGTERM waits for the program to write what it keeps and end, a question of
# its included (the save question of a changed worklist file), before its session is ended.
end_wait=60

# What this run starts, stopped in reverse order when the program ends (or the run is stopped).
pids=()
started() { # started <name> <pid>
  pids=("$2" "${pids[@]}")
  echo "run: started $1, pid $2" >>"$log"
}
running() { kill -0 "$1" 2>/dev/null; }
# The run's private folder (mode 0700): the sound server's socket, the display's cookie, the VNC
# password. Its path is short, since a socket's path holds at most 108 bytes.
runtime=$(mktemp -d /tmp/kova-run.XXXXXX)
wine_pid=
# Set once the Wine program that runs is the program itself, no longer the preparation's.
program_stage=
cleanup() {
  trap '' INT TERM
  # A Wine program of the run that still runs here (the preparation's, or a program that did not
  # end when asked) ends with its Wine session, every process of the prefix, before the servers
  # it uses. Otherwise the session ends by itself once the program has.
  if [ -n "$wine_pid" ] && running "$wine_pid"; then
    "$wine_bin/wineserver" -k 2>/dev/null || true
  fi
  timeout 30 "$wine_bin/wineserver" -w 2>/dev/null || "$wine_bin/wineserver" -k 2>/dev/null || true
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$runtime"
}
# end_program: asks the running program to end as the system does at the end of the user's
# session: every window of the prefix is asked whether the session may end (the program's save
# question comes here), then told that it ends, and the program, having written back what it keeps
# and finished a recording, is ended by the system. While the program's question waits, the
# platform shows its own box ("Waiting for Program": Terminate Process, Cancel) over it. FALSE when
# the end was cancelled (Cancel in either); one that does not end within end_wait is left to its
# session's end.
end_program() {
  echo "run: asking the program to end as at the end of a session: it writes its worklist and settings"
  echo "run:   back and finishes a recording (up to $end_wait s; a question of the program waits for an answer)"
  local status=0
  timeout -k 5 "$end_wait" "$wine_bin/wine64" wineboot --end-session --shutdown >>"$log" 2>&1 </dev/null ||
    status=$?
  case "$status" in
    0)
      # The system ends the program once it has answered; its process is gone a moment later.
      wait_for 100 program_gone || echo "run: the program did not end when its session did; it is ended now" >&3
      ;;
    124 | 137)
      echo "run: the program did not end within $end_wait s; its session is ended now" >&3
      ;;
    *)
      program_gone || return 1
      ;;
  esac
}
program_gone() { ! running "$wine_pid"; }
ending=
# on_signal <exit code>: Ctrl+C or SIGTERM. While the program runs it is asked to end first; when
# it refuses, the run goes on as before. A signal while the program is being asked changes nothing.
on_signal() {
  [ -z "$ending" ] || return 0
  ending=$1
  # The shell's own notice of the program the system ends ("line N: PID Killed ...", printed
  # whenever the shell next looks at its children) would read like a crash: it goes nowhere while
  # the program ends, and the run's own lines go to fd 3, the run's standard error.
  if [ -n "$program_stage" ] && running "$wine_pid" && ! end_program 2>/dev/null; then
    echo "run: the end was cancelled (the program's question, or the platform's \"Waiting for Program\" box," >&2
    echo "run:   answered Cancel) and the program runs on: close it, or press Ctrl+C again" >&2
    ending=
    interrupted=1
    return 0
  fi
  exit "$1"
}
exec 3>&2
trap 'cleanup 2>/dev/null' EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
# in_wine <wine64 arguments...>: runs a Wine program, its output to the log. It runs in the
# background and the shell waits for it, since bash holds a trapped signal back until a foreground
# command ends and a Windows program does not end on SIGINT: so Ctrl+C reaches the run at once.
# A signal after which the program runs on cuts the wait short: it is waited for again.
interrupted=
in_wine() {
  "$wine_bin/wine64" "$@" >>"$log" 2>&1 </dev/null &
  wine_pid=$!
  local status
  while :; do
    interrupted=
    status=0
    # Quietly: the shell's own notice of a program the system ended ("Killed") says nothing the run
    # does not.
    wait "$wine_pid" 2>/dev/null || status=$?
    [ -n "$interrupted" ] || return "$status"
  done
}
# wait_for <tenths of a second> <command...>: runs the command until it succeeds or the time ends.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq "$limit"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The sound server. Without one the platform has no sound device: recordings get no sound and
# Replace Audio has nothing to record from.
if timeout 10 pactl info >/dev/null 2>&1; then
  echo "run: sound: the machine's own sound server"
else
  # Its socket lies in the run's folder; only the program is pointed at it, the caller's runtime
  # folder stays as it is.
  # The socket comes last, so a client that finds it finds the sink set up.
  cat >"$runtime/default.pa" <<PA
load-module module-null-sink sink_name=nul sink_properties=device.description=Null
set-default-sink nul
set-default-source nul.monitor
load-module module-native-protocol-unix
PA
  PULSE_RUNTIME_PATH=$runtime/pulse setsid pulseaudio -n -F "$runtime/default.pa" --exit-idle-time=-1 \
    --daemonize=no --use-pid-file=no >>"$log" 2>&1 </dev/null &
  started "the sound server (socket $runtime/pulse/native)" $!
  wait_for 300 test -S "$runtime/pulse/native" || failed "starting the sound server"
  export PULSE_SERVER=unix:$runtime/pulse/native
  echo "run: sound: a sound server of our own with a null sink (no sound device here)"
fi
stage_done "starting the sound server"

# A private display when the caller has none.
if [ -z "${DISPLAY:-}" ]; then
  # Only clients given the run's cookie reach the display: its socket is open to every user of the
  # machine. The cookie's entry holds for any display number, since the number is known only once
  # the display is up.
  export XAUTHORITY=$runtime/Xauthority
  magic=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
  cookie=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
  (umask 077 && echo "ffff 0000 0000 0012 $magic 0010 $cookie" | xauth -f "$XAUTHORITY" nmerge - 2>>"$log") ||
    failed "making the display's cookie"
  display_file=$runtime/display
  exec 3>"$display_file"
  setsid Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp >>"$log" 2>&1 </dev/null &
  started "Xvfb" $!
  exec 3>&-
  wait_for 300 test -s "$display_file" || failed "starting Xvfb"
  DISPLAY=:$(head -1 "$display_file")
  export DISPLAY
  rm -f "$display_file"
  # Title bars, moving and closing windows.
  setsid openbox >>"$log" 2>&1 </dev/null &
  started "openbox" $!
  # The display served on localhost only (from another machine, through an SSH tunnel), and only
  # to a viewer that gives the password made for this run: any user of the machine can reach
  # localhost. The password file (VNC's own format, which viewers read too) is the user's alone.
  vnc_password=$(head -c 6 /dev/urandom | base64 | tr '+/' 'xy')
  vnc_passwd_file=$runtime/vnc-passwd
  (umask 077 && x11vnc -storepasswd "$vnc_password" "$vnc_passwd_file" >>"$log" 2>&1) ||
    failed "making the VNC password"
  chmod 600 "$vnc_passwd_file"
  vnc_out=$runtime/vnc-out
  setsid x11vnc -display "$DISPLAY" -localhost -noipv6 -forever -shared -rfbauth "$vnc_passwd_file" \
    -noxdamage >"$vnc_out" 2>>"$log" </dev/null &
  started "x11vnc" $!
  wait_for 300 grep -q '^PORT=' "$vnc_out" || failed "starting the VNC server"
  vnc_port=$(sed -n 's/^PORT=//p' "$vnc_out" | sed -n 1p)
  cat "$vnc_out" >>"$log"
  rm -f "$vnc_out"
  echo "run: private display $DISPLAY; see and use it with a VNC viewer on localhost:$vnc_port,"
  echo "run:   password $vnc_password (made for this run; also in $vnc_passwd_file, for a viewer's -passwd)"
  echo "run:   (from another machine: ssh -L $vnc_port:localhost:$vnc_port <this machine>, then localhost:$vnc_port)"
  stage_done "starting the private display"
fi

if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
  echo "run: making the Wine prefix $WINEPREFIX"
  in_wine wineboot -i || failed "making the Wine prefix"
fi
# A Wine program started while the new prefix's own start-up programs still come up can die in
# Wine's start-up before it runs (seen once in four new prefixes on a busy machine): a registration
# that fails is tried once more before the run gives up.
for module in "${registered[@]}"; do
  path=$tree/$module.dll
  [ -f "$path" ] || die "$path is not built"
  in_wine regsvr32 /s "Z:${path//\//\\}" ||
    { echo "run: registering $module failed; trying once more" >>"$log" && in_wine regsvr32 /s "Z:${path//\//\\}"; } ||
    failed "registering $module"
done
stage_done "preparing the Wine prefix"

# The program takes an argument starting with a slash for a switch, as Windows programs do, so a
# file named by its path here would be taken for one and left unread: an argument naming a file or
# folder that exists goes to the program as its path on drive Z:, where Wine maps this file system.
program_args=()
for arg in "$@"; do
  if [ -e "$arg" ]; then
    arg=$(realpath -- "$arg")
    arg="Z:${arg//\//\\}"
  fi
  program_args+=("$arg")
done
echo "run: starting $program; recordings go to the Wine user's Documents folder"
echo "run: close the program (or press Ctrl+C here, which asks it to end first) to end the run"
echo "run: Help shows the help file's contents tree but not its pages here (Wine's help viewer needs an"
echo "run:   HTML engine this platform does not package); on Windows the pages show"
program_stage=1
in_wine "$program" "${program_args[@]}"
