#!/usr/bin/env bash
# run_stopped_test.sh <scripts folder> <run_command_terminal.py>
# Ctrl+C typed in the run command's terminal (a pseudo-terminal of the test's, whose own echo shows
# "^C") while the run sets the machine up or builds: the run says that it was stopped and in which
# stage, on a line of its own after the echo, ends with 130 and leaves nothing of the stage running.
# The run command is the real one, copied with the scripts it sources into a tree of the test's
# whose set-up and build stand in for the long ones (set-up waits; the build prints ninja's lines
# and waits), so that neither touches this machine. The Wine prefix's stage is in
# harness_run_command, with the real Wine.
set -euo pipefail
scripts=${1:?scripts folder}
terminal=${2:?run_command_terminal.py}
work=$(mktemp -d)
failed=0
tree=$work/tree
mkdir -p "$tree/scripts"
cp "$scripts/run.sh" "$scripts/stage-progress.sh" "$tree/scripts/"
cp "$scripts/run-watch.sh" "$tree/scripts/"
# The stand-ins write their process ids, which must be gone once the run has ended.
cat >"$tree/scripts/setup.sh" <<SH
#!/usr/bin/env bash
echo \$\$ >>'$work/stage.pids'
[ "\${KOVA_TEST_STAGE:-}" = setup ] || exit 0
echo "setup: installing the packages"
sleep 60 &
echo \$! >>'$work/stage.pids'
wait
SH
cat >"$tree/scripts/build.sh" <<SH
#!/usr/bin/env bash
echo \$\$ >>'$work/stage.pids'
echo "[1/40] Building CXX object keldra/CMakeFiles/keldra.dir/one.obj"
sleep 60 &
echo \$! >>'$work/stage.pids'
wait
SH
chmod +x "$tree/scripts/"*.sh
runner=
stop() {
  [ -z "$runner" ] || kill "$runner" 2>/dev/null || true
  [ ! -f "$work/stage.pids" ] || xargs kill <"$work/stage.pids" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
# wait_for <tenths of a second> <command...>
wait_for() {
  for _ in $(seq "$1"); do
    "${@:2}" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# Each case: the stage, what the terminal shows once the stage runs (a pattern), and the stage as
# the run names it.
cases=(
  "setup|*setup: installing the packages*|setting up"
  "build|*run: building the win64 deliverables: step 1 of 40*|building the win64 deliverables"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r stage shown named <<<"$entry"
  : >"$work/out"
  : >"$work/stage.pids"
  rm -f "$work/run.pid"
  KOVA_TEST_STAGE=$stage KOVA_RUN_LOG="$work/run.log" python3 "$terminal" "$work/out" "$work/run.pid" \
    "$tree/scripts/run.sh" >/dev/null 2>&1 </dev/null &
  runner=$!
  # shellcheck disable=SC2053
  running_stage() { [[ $(tr -d '\r' <"$work/out") == $shown ]]; }
  if ! wait_for 300 running_stage; then
    echo "FAIL $stage: the stage shows on the terminal"
    cat -A "$work/out"
    echo
    failed=1
    continue
  fi
  kill -USR1 "$runner"
  code=
  if wait_for 300 gone "$runner"; then
    code=0
    wait "$runner" || code=$?
  fi
  runner=
  # As it is, its last line end included.
  out=$(cat "$work/out" && echo .)
  out=${out%.}
  said="run: Ctrl+C: the run was stopped while $named"
  if [ "$code" = 130 ] && [[ $out == *$'^C\n'"$said"$'\n' ]] && [[ $out != *"^Crun:"* ]]; then
    echo "ok   Ctrl+C while $named: '$said' on a line of its own after the terminal's '^C', exit code 130"
  else
    echo "FAIL Ctrl+C while $named: exit code ${code:-none (the run did not end)}, the terminal shows:"
    cat -A "$work/out"
    echo
    failed=1
  fi
  left=
  for pid in $(cat "$work/stage.pids"); do
    wait_for 50 gone "$pid" || left+=" $pid"
  done
  if [ -z "$left" ]; then
    echo "ok   Ctrl+C while $named: nothing of the stage is left running"
  else
    echo "FAIL Ctrl+C while $named: processes of the stage are left:$left"
    failed=1
  fi
done
exit "$failed"
