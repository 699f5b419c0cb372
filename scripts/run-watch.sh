#!/usr/bin/env bash
# The run command's watcher: scripts/run.sh starts it in a session of its own, out of the run's
# process group and the terminal's signals, so that whatever ends the run (SIGKILL to its process
# group included, which leaves the run no time to end anything) its servers do not outlive the
# program. The program runs in a session of its own too, and may well outlive the run: its
# question still open, say. So the servers stay for as long as the program or its Wine session
# runs, and end after it.
#
#   scripts/run-watch.sh <run folder> <id> <log>
#
# The run is this watcher's parent: it has ended once the watcher's parent is another process. Its
# processes are told apart by their environment, which no other process carries and which a
# process id taken again by another process does not bring:
#   KOVA_RUN_SERVER=<id>   each server of the run (the sound server, the display, the window
#                          manager, the VNC server);
#   KOVA_RUN_PROGRAM=<id>  each Wine program of the run (the program, the preparation's programs,
#                          the close tool), and with them their Wine session, which inherits it.
# Once the run has ended and no process carries KOVA_RUN_PROGRAM=<id>, the servers are ended and
# the run's folder (their sockets, the display's cookie, the VNC password) removed. After a run
# that ended them itself, nothing is left to do.
set -uo pipefail
runtime=${1:?run folder}
id=${2:?id}
log=${3:?log}
run_pid=$PPID

# carrying <NAME=value>: the ids of the processes whose environment holds it (none of this watcher's
# own: it was started without them).
carrying() {
  local file
  for file in $(grep -lzxsF -- "$1" /proc/[0-9]*/environ); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}
# carried <NAME=value>: some process carries it.
carried() { grep -qzxsF -- "$1" /proc/[0-9]*/environ; }
# run_ended: this watcher's parent is no longer the run.
run_ended() {
  local stat ppid
  read -r stat <"/proc/$BASHPID/stat" || return 1
  stat=${stat##*) }
  read -r _ ppid _ <<<"$stat"
  [ "$ppid" != "$run_pid" ]
}
say() { echo "run: watcher: $*" >>"$log" 2>/dev/null || true; }

until run_ended; do sleep 1; done
server="KOVA_RUN_SERVER=$id"
program="KOVA_RUN_PROGRAM=$id"
# The run ended its servers and removed its folder itself.
[ -e "$runtime" ] || carried "$server" || exit 0
say "the run (pid $run_pid) has ended and left its servers; they end once its program and the program's"
say "  Wine session have"
while carried "$program"; do sleep 1; done
servers=$(carrying "$server")
if [ -n "$servers" ]; then
  say "the program has ended: ending the run's servers (pids ${servers//$'\n'/ })"
  # shellcheck disable=SC2086
  kill $servers 2>/dev/null
  for _ in $(seq 50); do
    carried "$server" || break
    sleep 0.1
  done
  servers=$(carrying "$server")
  # shellcheck disable=SC2086
  [ -z "$servers" ] || kill -9 $servers 2>/dev/null
fi
rm -rf "$runtime"
say "the run's servers have ended and its folder $runtime is removed"
