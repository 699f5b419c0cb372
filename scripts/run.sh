#!/usr/bin/env bash
# The main job: sets the machine up, builds the deliverables (no test programs) in the 64-bit tree,
# then starts the main program Keldra with everything it needs around it. The 32-bit build cannot
# run here, so the win64 Keldra.exe runs, under Wine, in a prefix of its own (build/keldra-prefix)
# into which the toolkit and the filters it loads are registered first (once for each build of
# them: a later start of the same build skips it).
#
# Around the program, for as long as it runs:
#   - a sound server: the machine's own when one answers, else one of our own with a null sink
#     (as the test session has), so playback, narration and recorded sound work;
#   - a display: the caller's, or with no DISPLAY a private Xvfb display with a small window
#     manager (title bars) served by a VNC server on localhost only, with a password made for the
#     run, so the user (and nobody else on the machine) can see and use it; the display itself
#     takes only clients with the run's cookie.
# The program, its Wine session and the servers run out of the terminal's signals (sessions of their
# own): only the run decides how the program ends. Closing the program ends the run. A signal asks
# the program to close as its close box does (the run's own tool, tools/runclose, sends the close to
# its main window): it finishes a recording that runs, asks whether to save a changed worklist file
# and writes back its worklist and settings.
#   Ctrl+C (130)   the user is at the terminal: the question waits for the answer; Ctrl+C again
#                  ends the program at once, saying what is lost.
#   SIGTERM (143), SIGHUP (129)
#                  nobody is at the terminal: after KOVA_RUN_END_WAIT seconds (60) without the
#                  program's end, its Wine session is ended, saying what was not saved. After
#                  SIGHUP the terminal is gone: the run's lines go to the log.
# Cancel at the question keeps the program, and the run, going. A box of the program that its close
# cannot answer (a question without Cancel, which was open before) holds the close until it has
# gone, and then the close is asked again: after Ctrl+C for as long as it takes, after SIGTERM or
# SIGHUP within the same wait, at whose end the run names the box. A signal before the program runs
# (setup, the build, the servers' start, the Wine prefix) stops the run there, saying so.
# Whatever ends the run, SIGKILL included, its servers do not outlive the program: a watcher of its
# own (scripts/run-watch.sh), out of the run's process group, ends them once the program and its
# Wine session have ended, when the run could not.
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

# The run's own tool, built with them and not shipped: it closes the program as its close box does.
close_tool_target=kova_run_close

tree=${KOVA_RUN_TREE:-$here/build/win64}
program=$tree/keldra/program/Keldra.exe
close_tool=$tree/tools/runclose/$close_tool_target.exe
wine_bin=/usr/lib/wine
log=${KOVA_RUN_LOG:-$here/build/run.log}
mkdir -p "$(dirname "$log")"
: >"$log"
# shellcheck source=scripts/stage-progress.sh
. "$here/scripts/stage-progress.sh"

die() {
  progress_cut || true
  echo "run: $*" >&2
  exit 1
}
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
# The stage the run is in, which a signal that stops the run names.
stage_now="starting"
stage_done() {
  echo "run: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}
# to_log: the terminal is gone (SIGHUP, or a write to it failed): the run's lines go to the log.
terminal_gone=
to_log() {
  exec >>"$log" 2>&1
  terminal_gone=1
}
# say <text>: a line of the run's own, kept in the log too.
say() {
  echo "run: $*" >>"$log"
  [ -n "$terminal_gone" ] || echo "run: $*" 2>/dev/null || to_log
}

# Set once the Wine program that runs is the program itself, no longer the preparation's.
program_stage=
# The program's end, once a signal asked for it:
#   signals       the signals received; the first `acted` of them have been acted on
#   closing       set while the program's close has been asked and not refused
#   close_pid     the close tool while it waits for the program's answer
#   frame_closed  set once the program's main window has gone
#   end_deadline  the time (now_ms) by which the program must have ended; none after Ctrl+C
#   end_code      the run's exit code then
signals=()
acted=0
closing=
close_pid=
frame_closed=
end_deadline=
end_code=
# The run waits for the program in a loop whose own steps start no process: Ctrl+C at the terminal
# goes to every process of the run's foreground group, and a command of the run's that it killed
# would end the run with it, before its trap acts on the Ctrl+C.
# now_ms: sets $now to the time in milliseconds (SECONDS counts whole seconds, so a wait by it ends
# up to one early).
now=0
now_ms() {
  local us=${EPOCHREALTIME//[!0-9]/}
  now=$((us / 1000))
}
on_signal() {
  line_break "$1"
  # Until the program runs, a signal stops the run.
  if [ -z "$program_stage" ]; then
    say "$(signal_name "$1"): the run was stopped while $stage_now"
    exit "$(exit_code_of "$1")"
  fi
  signals+=("$1")
}
exit_code_of() {
  case "$1" in
    INT) echo 130 ;;
    TERM) echo 143 ;;
    HUP) echo 129 ;;
  esac
}
signal_name() {
  case "$1" in
    INT) echo "Ctrl+C" ;;
    *) echo "SIG$1" ;;
  esac
}
# line_break <signal>: on a terminal, the run's next line starts on a line of its own: after a
# stage's progress line the signal cut short, and after the "^C" the terminal echoes for Ctrl+C.
line_break() {
  if progress_cut 2>/dev/null; then
    return 0
  fi
  if [ "$1" = INT ] && [ -z "$terminal_gone" ] && [ -t 1 ]; then
    printf '\n' 2>/dev/null || to_log
  fi
}
# During setup and the build, Ctrl+C and the terminal's close reach the stage's command as well:
# once it has ended, the run stops, saying so. (The run's own folder and servers come later, with
# the handling of every signal.)
trap 'on_signal INT' INT
trap 'to_log; on_signal HUP' HUP
echo "run: what setup, the build, the sound server, the display and Wine say goes to $log"

if [ "$build" = 1 ]; then
  stage_now="setting up"
  "$here/scripts/setup.sh" --log "$log" || failed "setup"
  stage_done "setup"
  trees=(win64)
  [ "$win32" = 0 ] || trees+=(win32)
  for t in "${trees[@]}"; do
    stage_now="building the $t deliverables"
    KOVA_BUILD_TARGETS="${deliverables[*]} $close_tool_target" progress_run "run: building the $t deliverables" "$log" ninja \
      "$here/scripts/build.sh" "$t" || build_failed "$t"
    stage_done "building the $t deliverables"
  done
fi
for built in "$program" "$close_tool"; do
  [ -f "$built" ] || die "$built is not built (scripts/run.sh without --no-build builds it)"
done
for c in Xvfb xauth x11vnc openbox pulseaudio pactl "$wine_bin/wine64"; do
  command -v "$c" >/dev/null 2>&1 || die "$c is missing (scripts/setup.sh installs it)"
done

export WINEPREFIX=${KOVA_KELDRA_PREFIX:-$here/build/keldra-prefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# Without Wine's debugger: a crash of the program ends it at once, its address in the log, where the
# debugger held it, and the run, for over a minute here.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d'

# How long the run waits after SIGTERM or SIGHUP (nobody at the terminal then) for the program to
# close, a question of its included (the save question of a changed worklist file), before its
# Wine session is ended. Ctrl+C waits for as long as the question does.
end_wait=${KOVA_RUN_END_WAIT:-60}
[[ $end_wait =~ ^[0-9]+$ ]] || die "KOVA_RUN_END_WAIT must be a number of seconds, not '$end_wait'"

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
# The run's pauses: a read of a pipe nobody writes to, which a signal's trap does not wait for.
mkfifo "$runtime/pause"
exec {pause_fd}<>"$runtime/pause"
pause() { read -r -t "$1" -u "$pause_fd" _ || true; }
# The run's id: its servers carry KOVA_RUN_SERVER=<id> in their environment, and every Wine program
# it starts (with the Wine session, which inherits it) KOVA_RUN_PROGRAM=<id>. The watcher, in a
# session of its own, ends the servers once the run has ended and no program of it runs, whatever
# ended the run. It is started before the run's programs carry their mark, so it does not.
run_id=${runtime##*/}-$SRANDOM
setsid "$here/scripts/run-watch.sh" "$runtime" "$run_id" "$log" </dev/null >>"$log" 2>&1 &
echo "run: the watcher of its servers, pid $!" >>"$log"
wine_pid=
cleanup() {
  trap '' INT TERM HUP
  progress_cut || true
  # A Wine program of the run that still runs here (the preparation's, or a program that did not
  # end when asked) ends with its Wine session, every process of the prefix, before the servers
  # it uses. Otherwise the session ends by itself once the program has.
  if [ -n "$wine_pid" ] && running "$wine_pid"; then
    "$wine_bin/wineserver" -k 2>/dev/null || true
  fi
  timeout 30 "$wine_bin/wineserver" -w 2>/dev/null || "$wine_bin/wineserver" -k 2>/dev/null || true
  reap_wine_jobs
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$runtime"
}

trap 'cleanup 2>/dev/null' EXIT
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM
trap 'to_log; on_signal HUP' HUP
# A reader of the run's output that has gone (a pipe's) is a terminal gone.
trap 'to_log' PIPE

# ask_to_close <what>: the close tool asks the program to close as its close box does, out of the
# terminal's signals: a second Ctrl+C must not end it.
ask_to_close() {
  closing=1
  frame_closed=
  : >"$runtime/close-out"
  close_read=0
  setsid -w "$wine_bin/wine64" "$close_tool" >"$runtime/close-out" 2>>"$log" </dev/null &
  close_pid=$!
  say "$1: asking the program to close, as its close box does: it finishes a recording that runs,"
  say "  closes the dialogs open over its window (Replace Audio asks whether to save a narration it"
  say "  holds), asks whether to save a changed worklist file and writes back its worklist and settings"
}
# Replace Audio's question at its close, while it holds a narration that is not saved.
narration_question="Do you want to save the changes?"
# What the close tool finds, a line each in its output:
#   box <text>   a box the program opened since the close was asked (a question of the close);
#   held <text>  a box open before the close that the close cannot answer (a question without
#                Cancel, Replace Audio's merge that runs): the program refused the close without
#                asking anything, and the tool asks again once the box has gone;
#   again        it has gone, and the close is asked again.
# read_close_lines: those lines, into close_lines (with builtins only: see now_ms).
close_lines=()
read_close_lines() {
  local line all=()
  close_lines=()
  [ -s "$runtime/close-out" ] || return 0
  mapfile -t all <"$runtime/close-out" 2>/dev/null || return 0
  for line in "${all[@]}"; do
    line=${line%$'\r'}
    case "$line" in
      "box "* | held | "held "* | again) close_lines+=("$line") ;;
    esac
  done
}
# last_box: sets $box to the text of the last box the program opened while asked to close.
last_box() {
  local line
  box=
  read_close_lines
  for line in "${close_lines[@]}"; do
    [[ $line != "box "* ]] || box=${line#box }
  done
}
# Lines of the close tool's output the run has spoken of.
close_read=0
# follow_boxes: says what the close tool found since the last look: the question the program asks,
# a box that keeps it from closing.
follow_boxes() {
  local line text
  read_close_lines
  while [ "$close_read" -lt "${#close_lines[@]}" ]; do
    line=${close_lines[close_read]}
    close_read=$((close_read + 1))
    text=${line#* }
    [ "$text" != held ] || text=
    case "$line" in
      "box $narration_question") say "the program asks \"$text\" (Replace Audio's narration, not saved)" ;;
      "box "*) say "the program asks \"$text\"" ;;
      held*)
        say "the program cannot close while its box \"$text\" is open (the close cannot answer it):"
        if [ -n "$end_deadline" ]; then
          say "  unless it has gone when the wait is over (answered on the display, or its work done), the"
          say "  program's Wine session is ended then"
        else
          say "  the close goes on once it has gone (answered on the display, or its work done)"
        fi
        ;;
      again) say "the box has gone: asking the program to close again" ;;
    esac
  done
}
# not_saved: what the program had not saved when its session is ended now.
not_saved() {
  local line= text
  read_close_lines
  [ "${#close_lines[@]}" = 0 ] || line=${close_lines[-1]}
  text=${line#* }
  [ "$text" != held ] || text=
  if [ -n "$frame_closed" ]; then
    say "  not saved: what the program writes back as it ends, after its window had closed (the"
    say "  settings of this run)"
  elif [[ $line == held* ]]; then
    say "  its box \"$text\" was open, and nobody answered it (the close cannot):"
    say "  what the box asks is not done. Not saved: a worklist file's changes, if any, and the settings"
    say "  and window layout of this run"
  elif [ "$line" = "box $narration_question" ]; then
    say "  not saved: the answer to Replace Audio's question \"$text\" (its narration; its"
    say "  temporary files stay in the program's temporary folder), a worklist file's changes, if any,"
    say "  and the settings and window layout of this run"
  elif [[ $line == "box "* ]]; then
    say "  not saved: the answer to its question \"$text\" (a worklist file's changes), and"
    say "  the settings and window layout of this run"
  else
    say "  not saved: whatever the program had not written back (a worklist's changes, the settings"
    say "  and window layout of this run; a recording that ran is left unfinished)"
  fi
}
# reap_wine_jobs: waits (up to 10 s) for the end of the run's Wine programs, which the end of their
# session ends, and takes in how each ended: bash prints a notice of a program of its own that a
# signal killed ("Killed", with a machine path and the command) at its next chance, after the run's
# own words, unless it has been waited for.
reap_wine_jobs() {
  reap wine_pid
  reap close_pid
}
# reap <variable>: waits for the job whose process id the variable holds, then empties it.
reap() {
  local pid=${!1}
  [ -n "$pid" ] || return 0
  local tenths
  for ((tenths = 0; tenths < 100; tenths++)); do running "$pid" || break; pause 0.1; done
  running "$pid" && return 0
  wait "$pid" 2>/dev/null || true
  printf -v "$1" '%s' ""
}
# end_now <why>: ends the program's Wine session at once, says what is lost and ends the run.
end_now() {
  follow_boxes
  say "$1: the program's Wine session is ended now"
  not_saved
  {
    "$wine_bin/wineserver" -k >>"$log" 2>&1 || true
    reap_wine_jobs
  } 2>/dev/null
  exit "$end_code"
}
# act_on <signal>: what a signal does while the program runs.
act_on() {
  case "$1" in
    INT)
      # A second Ctrl+C: the user wants it ended now.
      [ -z "$closing" ] || end_now "Ctrl+C again"
      end_code=130
      ask_to_close "Ctrl+C"
      say "  (answer its questions on the display; Ctrl+C again ends it at once, losing what it has not"
      say "  saved)"
      ;;
    TERM | HUP)
      end_code=143
      [ "$1" = TERM ] || end_code=129
      [ -n "$closing" ] || ask_to_close "SIG$1"
      if [ -z "$end_deadline" ]; then
        now_ms
        end_deadline=$((now + end_wait * 1000))
        say "  nobody answers at the terminal: in $end_wait s the program's Wine session is ended, and what"
        say "  it has not saved by then is lost"
      fi
      ;;
  esac
}
# follow_close: what the close tool found, once it has ended.
follow_close() {
  [ -n "$close_pid" ] && ! running "$close_pid" || return 0
  local status=0 box
  wait "$close_pid" 2>/dev/null || status=$?
  close_pid=
  follow_boxes
  case "$status" in
    0)
      frame_closed=1
      say "the program has closed its window and ends"
      ;;
    1)
      # A question answered Cancel, or a box saying what could not be written: a person answered.
      last_box
      if [[ $box == "Save changes to "* || $box == "$narration_question" ]]; then
        say "the program's question \"$box\" was answered Cancel, and it runs on:"
      elif [ -n "$box" ]; then
        say "the program did not close (its box \"$box\" was answered) and runs on:"
      else
        say "the program did not close and runs on:"
      fi
      say "  close it, or ask again (Ctrl+C, SIGTERM)"
      closing=
      end_deadline=
      end_code=
      ;;
    *)
      say "the program's close could not be asked (status $status; see $log)"
      ;;
  esac
}
# run_program: starts the program and waits for its end, acting on the signals meanwhile; answers
# the program's exit status, or ends the run with the signal's code.
run_program() {
  setsid -w "$wine_bin/wine64" "$program" "${program_args[@]}" >>"$log" 2>&1 </dev/null &
  wine_pid=$!
  program_stage=1
  while running "$wine_pid"; do
    pause 0.2
    while [ "$acted" -lt "${#signals[@]}" ]; do
      acted=$((acted + 1))
      act_on "${signals[acted - 1]}"
    done
    follow_boxes
    follow_close
    now_ms
    if [ -n "$end_deadline" ] && [ "$now" -ge "$end_deadline" ] && running "$wine_pid"; then
      end_now "the program did not end within $end_wait s"
    fi
  done
  local status=0
  wait "$wine_pid" 2>/dev/null || status=$?
  wine_pid=
  [ -z "$end_code" ] || exit "$end_code"
  return "$status"
}
# in_wine <wine64 arguments...>: runs a Wine program of the preparation, its output to the log, out
# of the terminal's signals like the program. It runs in the background and the shell waits for
# it, since bash holds a trapped signal back until a foreground command ends: so a signal ends the
# run at once.
in_wine() {
  setsid -w "$wine_bin/wine64" "$@" >>"$log" 2>&1 </dev/null &
  wine_pid=$!
  local status=0
  wait "$wine_pid" 2>/dev/null || status=$?
  wine_pid=
  return "$status"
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
  PULSE_RUNTIME_PATH=$runtime/pulse KOVA_RUN_SERVER=$run_id setsid pulseaudio -n -F "$runtime/default.pa" --exit-idle-time=-1 \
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
  KOVA_RUN_SERVER=$run_id setsid Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp >>"$log" 2>&1 </dev/null &
  started "Xvfb" $!
  exec 3>&-
  wait_for 300 test -s "$display_file" || failed "starting Xvfb"
  DISPLAY=:$(head -1 "$display_file")
  export DISPLAY
  rm -f "$display_file"
  # Title bars, moving and closing windows. The platform's tray window ("Wine System Tray") is not
  # given the keyboard as it appears (at a start, or when the wizard ends), which took it from the
  # program's window a moment after that had it, and the keys typed then. (It still gets it when
  # the program's window is minimised for a recording: the program's hot keys reach the program
  # only while a window of the platform's has the keyboard.)
  openbox_rc=$runtime/openbox-rc.xml
  sed 's#</applications>#<application class="explorer.exe" title="Wine System Tray"><focus>no</focus></application>\n</applications>#' \
    /etc/xdg/openbox/rc.xml >"$openbox_rc" 2>>"$log" || failed "making the window manager's settings"
  KOVA_RUN_SERVER=$run_id setsid openbox --config-file "$openbox_rc" >>"$log" 2>&1 </dev/null &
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
  # No IPv6 port either: probing for one took it about 5 s of failed look-ups here before it served.
  KOVA_RUN_SERVER=$run_id setsid x11vnc -display "$DISPLAY" -localhost -noipv6 -rfbportv6 -1 -forever -shared -rfbauth "$vnc_passwd_file" \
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

# From here on every program the run starts carries its mark, the Wine programs and their session
# with it: the servers stay while one of them runs.
export KOVA_RUN_PROGRAM=$run_id
# A prefix is unfinished from the start of its making until the modules are registered in it and
# its Wine session has written it. One whose making was stopped holds part of its system folder,
# which Wine does not complete and in which no program starts: it is made anew.
unfinished=$WINEPREFIX/kova-unfinished
if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ] || [ -e "$unfinished" ]; then
  stage_now="making the Wine prefix"
  [ ! -e "$unfinished" ] || rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  : >"$unfinished"
  progress_begin "run: making the Wine prefix $WINEPREFIX"
  in_wine wineboot -i || failed "making the Wine prefix"
  progress_end
fi
# The modules are registered once for each build of them: the stamp names each module with its size
# and time. It is written once the registration is in the prefix's files, which the Wine session's
# end writes.
modules_now=
for module in "${registered[@]}"; do
  path=$tree/$module.dll
  [ -f "$path" ] || die "$path is not built"
  modules_now+="$(stat -c '%n %s %Y' "$path")"$'\n'
done
if [ "$(cat "$WINEPREFIX/kova-registered" 2>/dev/null)"$'\n' != "$modules_now" ]; then
  rm -f "$WINEPREFIX/kova-registered"
  stage_now="registering the modules in the Wine prefix"
  progress_begin "run: registering the modules in the Wine prefix"
  # A Wine program started while the new prefix's own start-up programs still come up can die in
  # Wine's start-up before it runs (seen once in four new prefixes on a busy machine): a registration
  # that fails is tried once more before the run gives up.
  for module in "${registered[@]}"; do
    path=$tree/$module.dll
    in_wine regsvr32 /s "Z:${path//\//\\}" ||
      { echo "run: registering $module failed; trying once more" >>"$log" && in_wine regsvr32 /s "Z:${path//\//\\}"; } ||
      failed "registering $module"
  done
  timeout 60 "$wine_bin/wineserver" -w >>"$log" 2>&1 </dev/null &
  wait $! && printf '%s' "$modules_now" >"$WINEPREFIX/kova-registered" && rm -f "$unfinished"
  progress_end
fi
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
echo "run: close the program (or press Ctrl+C here, which asks it to close first) to end the run"
echo "run: Help shows the help file's contents tree but not its pages here (Wine's help viewer needs an"
echo "run:   HTML engine this platform does not package); on Windows the pages show"
run_program
