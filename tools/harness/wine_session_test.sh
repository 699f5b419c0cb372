#!/usr/bin/env bash
# wine_session_test.sh <tools/wine/wine-session> <base-dir> <harness_wine_run_probe.exe>
# Starts and stops a whole test session in a folder deep enough that a socket inside it would pass
# the 108-byte limit of a unix socket path, next to the remains of a run that never stopped.
# Checks that the session comes up there with a reachable sound server, that the start clears the
# stale run (its processes and its private folder), and that the stop leaves nothing behind.
# Through wine-run, in the session: a program that crashes fails at once naming the address, its
# exit status and the exception's Windows code, an exit code above 128 is named as one and not as
# a signal, a program killed by a signal fails naming the signal (but passes, named, when Wine's
# server can be the only sender: its main had recorded that it returned 0), a GoogleTest program
# that ends before its run finished fails although it exits with 0, and what a program leaves running ends
# with it, and a program that runs past its limit (KOVA_RUN_LIMIT) fails then, naming its threads,
# and ends.
set -euo pipefail
session=${1:?path of tools/wine/wine-session}
base=${2:?base folder}$(printf '/deep-folder-%s' 1 2 3 4 5 6 7 8)
probe=${3:?harness_wine_run_probe.exe}
wine_run=$(dirname "$session")/wine-run
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@" >/dev/null; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
# gone <pid>: the process has ended (a zombie waiting for its parent has ended too).
gone() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ] && return 0
  echo "process $1 is still there: $(tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline")state ${stat%% *}" >&2
  return 1
}

# shellcheck disable=SC1091
. "$(dirname "$session")/wine-processes"
running() { ! gone "$1" 2>/dev/null; }

rm -rf "$base"
mkdir -p "$base"
state=$base/run-$$
export KOVA_WINE_SESSION=$state
trap '"$session" stop "$base" >/dev/null 2>&1 || true; rm -rf "$base" ${stale_private:+"$stale_private"}' EXIT

# The remains of a run that ended without its stop: its run folder names a process that is gone,
# it still has a server process, and its private folder is still there.
( exit 0 ) &
dead=$!
wait "$dead"
stale=$base/run-$dead
stale_private=$(mktemp -d /tmp/kova-session.XXXXXX)
mkdir -p "$stale"
echo "$stale_private" >"$stale/private"
setsid tail -f /dev/null </dev/null >/dev/null 2>&1 &
stale_server=$!
echo "$stale_server" >"$stale/server.pid"

"$session" start "$base"

check "the stale run's folder is gone" test ! -e "$stale"
check "the stale run's private folder is gone" test ! -e "$stale_private"
check "the stale run's server has ended" gone "$stale_server"

# shellcheck disable=SC1091
. "$state/env"
socket=$XDG_RUNTIME_DIR/pulse/native
check "the session lies deeper than a socket path may (${#state} bytes)" test "${#state}" -gt 108
check "the sound server's socket path fits a unix socket (${#socket} bytes)" test "${#socket}" -lt 108
check "the sound server answers on its socket" pactl info
check "the null sink is the default sink" sh -c "pactl info | grep '^Default Sink: nul$' >/dev/null"
check "the display answers" xdpyinfo -display "$DISPLAY"
check "the prefix is made" test -d "$WINEPREFIX/drive_c/windows/system32"

# run_probe <mode> [argument]: the probe's exit status and output through wine-run, in `status` and
# `output`; the run may not take long, which a debugger or a child holding the output would make it.
run_probe() {
  status=0
  output=$(timeout 120 "$wine_run" "$base" "$probe" "$@" 2>&1) || status=$?
  echo "probe $*: status $status: $output"
}
contains() { case "$1" in *"$2"*) return 0 ;; esac; return 1; }
lacks() { ! contains "$@"; }
failed_in_time() { [ "$status" != 0 ] && [ "$status" != 124 ]; }
# Whether a process of this session runs the probe program (its first argument names it). Other
# sessions on the machine (the desktop test runs beside this one) run the same probe.
no_probe_runs() {
  local p program
  for p in /proc/[0-9]*; do
    has_entry "${p#/proc/}" "KOVA_SESSION_MARK=$state" || continue
    program=
    { IFS= read -r -d '' program <"$p/cmdline"; } 2>/dev/null || true
    contains "$program" harness_wine_run_probe || continue
    running "${p#/proc/}" || continue
    echo "still running: $program (${p#/proc/})" >&2
    return 1
  done
}
run_probe crash
check "a crash fails the program in time" failed_in_time
check "a crash names its address" contains "$output" "at address"
check "a crash names its exit status" contains "$output" "ended with exit status $status"
check "a crash names the exception's Windows code" contains "$output" "exit code 0xC0000005"
# A division by zero ends a Windows program with 0xC0000094, whose low byte (148) reads as 128 + 20.
run_probe exit 0xC0000094
check "an exit code above 128 fails with it" test "$status" = 148
check "an exit code above 128 is named as one" contains "$output" "ended with exit status 148: exit code 148"
check "an exit code above 128 is no signal" lacks "$output" "killed by"
# A program killed by a signal, as the kernel's OOM killer or a stop of the session kills it: the
# probe waits, and a kill from outside the run ends it.
# kill_probe [ready]: kills the session's probe, once the file <ready> exists when one is named.
kill_probe() {
  local p program deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -z "${1:-}" ] || [ -e "$1" ] || { sleep 0.1; continue; }
    for p in /proc/[0-9]*; do
      has_entry "${p#/proc/}" "KOVA_SESSION_MARK=$state" || continue
      program=
      { IFS= read -r -d '' program <"$p/cmdline"; } 2>/dev/null || true
      contains "$program" harness_wine_run_probe || continue
      kill -KILL "${p#/proc/}" && return 0
    done
    sleep 0.1
  done
  echo "no probe to kill" >&2
  return 1
}
kill_probe &
killer=$!
run_probe wait
wait "$killer" || true
check "a program killed by a signal fails as killed" test "$status" = 137
check "a program killed by a signal names it" contains "$output" "killed by SIGKILL (signal 9)"
check "a kill of a running program is named as from outside the run" contains "$output" "a kill from outside the run"
# Killed after GoogleTest finished, before main returned: the program had not ended, so it fails.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
ready=$state/probe.ready
# run_probe_killed_when_ready <mode>: the probe in that mode, killed once it says it is ready.
run_probe_killed_when_ready() {
  rm -f "$ready"
  kill_probe "$ready" &
  local killer=$!
  run_probe "$1" "$(winpath "$ready")"
  wait "$killer" || true
}
run_probe_killed_when_ready gtest-held
check "a program killed before its main returned fails as killed" test "$status" = 137
check "a program killed before its main returned is named as killed" contains "$output" "killed by SIGKILL (signal 9)"
# Killed once main recorded that it returned 0, as Wine's server kills a program whose unix side is
# slow to exit on a busy machine: the program passed, and the runner says how its exit ended.
run_probe_killed_when_ready gtest-returned
check "a program killed after its main returned 0 passes" test "$status" = 0
check "a program killed after its main returned 0 is named" contains "$output" "its main had returned 0 after GoogleTest finished its run"
run_probe early-exit
check "a GoogleTest run that ends early fails" failed_in_time
run_probe gtest
check "a GoogleTest run that finishes passes" test "$status" = 0
run_probe child
check "a program that leaves a child running ends in time" test "$status" = 0
check "what the program left running is named" contains "$output" "left running: "
check "what the program left running has ended" no_probe_runs
KOVA_RUN_LIMIT=5 run_probe wait
check "a program past its limit fails as a time-out" test "$status" = 124
check "a program past its limit is reported" contains "$output" "after its limit of 5 s"
check "its threads are named" contains "$output" "harness_wine_run_probe.exe ("
check "a program past its limit has ended" no_probe_runs

private=$(cat "$state/private")
servers=$(cat "$state"/*.pid)
"$session" stop "$base"
check "the stop removes the private folder" test ! -e "$private"
for pid in $servers; do
  check "the stop ends server $pid" gone "$pid"
done
check "the stop unmounts the small disk" sh -c "! mountpoint -q '$state/small-disk'"
check "the stop unmounts the second disk" sh -c "! mountpoint -q '$state/second-disk'"

[ "$failed" = 0 ] && echo "wine session: all checks pass"
exit "$failed"
