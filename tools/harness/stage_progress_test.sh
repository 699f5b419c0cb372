#!/usr/bin/env bash
# stage_progress_test.sh <scripts/stage-progress.sh>
# The one line a long stage of set-up or the run command shows: for the output of apt-get update,
# apt-get install and a ninja build (their own texts, as they print them), the line says how far the
# stage has come, by the tenth when the output goes to a file and in place on a terminal; every
# line of the output reaches the log whole, a line cut by a pause too; and the stage's exit status
# is the command's, whether or not the caller has set pipefail. A stage its caller waits for itself
# shows the same line with its time, its last form at its end, or, stopped, ended where it stands
# on a terminal; the line's own process ends with the shell that began it, SIGKILL included.
set -euo pipefail
progress=${1:?path of scripts/stage-progress.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# shellcheck source=scripts/stage-progress.sh
. "$progress"

# The commands' outputs, as they print them.
cat >"$work/apt-update" <<'OUT'
Get:1 http://archive.example/debian bookworm InRelease [151 kB]
Hit:2 http://archive.example/debian-security bookworm-security InRelease
Ign:3 http://archive.example/debian bookworm-updates InRelease
Get:4 http://archive.example/debian bookworm/main amd64 Packages [8787 kB]
Fetched 8938 kB in 2s (4469 kB/s)
Reading package lists...
OUT
{
  echo "Reading package lists..."
  echo "The following NEW packages will be installed:"
  echo "  wine64 xvfb"
  echo "0 upgraded, 20 newly installed, 0 to remove and 0 not upgraded."
  for i in $(seq 1 20); do echo "Get:$i http://archive.example/debian bookworm/main amd64 package$i amd64 1.0 [10 kB]"; done
  for i in $(seq 1 20); do
    echo "Selecting previously unselected package package$i."
    echo "Preparing to unpack .../package$i.deb ..."
    echo "Unpacking package$i (1.0) ..."
  done
  for i in $(seq 1 20); do echo "Setting up package$i (1.0) ..."; done
} >"$work/apt-install"
{
  echo "-- The C compiler identification is GNU 12.2.0"
  echo "-- Configuring done"
  for i in $(seq 1 40); do echo "[$i/40] Building C object CMakeFiles/png.dir/file$i.c.obj"; done
} >"$work/ninja"

# Each case: the counter, the output, the command's exit status, the caller's pipefail (on or off),
# the first and last lines shown (without their times) and the most lines a file may get.
cases=(
  "apt-update|apt-update|0|on|stage: 0 lists|stage: 4 lists|2"
  "apt-install|apt-install|0|on|stage: reading the package lists|stage: 20 packages: 20 downloaded, 20 unpacked, 20 set up|12"
  "ninja|ninja|0|on|stage: configuring|stage: step 40 of 40|12"
  "ninja|ninja|7|on|stage: configuring|stage: step 40 of 40|12"
  "ninja|ninja|7|off|stage: configuring|stage: step 40 of 40|12"
  "none|ninja|0|on|stage: running|stage: running|2"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r counter output code pipefail first last most <<<"$entry"
  what="$counter over $output's output, exit status $code, pipefail $pipefail"
  : >"$work/log"
  status=0
  (
    [ "$pipefail" = on ] || set +o pipefail
    progress_run "stage" "$work/log" "$counter" sh -c "cat '$work/$output'; exit $code"
  ) >"$work/shown" || status=$?
  sed 's/ ([0-9]*m[0-9][0-9]s)$//' "$work/shown" >"$work/lines"
  shown_first=$(sed -n 1p "$work/lines")
  shown_last=$(sed -n '$p' "$work/lines")
  count=$(sed -n '$=' "$work/lines")
  if [ "$status" = "$code" ] && [ "$shown_first" = "$first" ] && [ "$shown_last" = "$last" ] &&
    [ "$count" -le "$most" ] && cmp -s "$work/log" "$work/$output" && ! grep -v ' ([0-9]*m[0-9][0-9]s)$' "$work/shown" >/dev/null; then
    echo "ok   $what: '$shown_first' to '$shown_last' in $count lines, the log whole"
  else
    echo "FAIL $what: status $status, $count lines shown:"
    sed 's/^/       /' "$work/shown"
    cmp "$work/log" "$work/$output" || true
    failed=1
  fi
done

# On a terminal the line is rewritten in place and ends once; a line whose end comes after a pause
# longer than the time's refresh reaches the log whole.
cat >"$work/terminal.sh" <<SH
. '$progress'
progress_run "stage" '$work/log' ninja sh -c 'echo "[1/2] one"; printf "[2/2] tw"; sleep 1.5; echo "o"'
SH
: >"$work/log"
if script -qec "bash '$work/terminal.sh'" /dev/null >"$work/shown" 2>&1; then
  status=0
else
  status=$?
fi
shown=$(tr -d '\n' <"$work/shown")
lines=$(tr -cd '\n' <"$work/shown" | wc -c)
if [ "$status" = 0 ] && [[ $shown == *$'\r'"stage: step 1 of 2"* ]] && [[ $shown == *$'\r'"stage: step 2 of 2 ("* ]] &&
  [ "$lines" = 1 ] && [ "$(sed -n 2p "$work/log")" = "[2/2] two" ]; then
  echo "ok   on a terminal: one line rewritten in place, and a line cut by a pause reaches the log whole"
else
  echo "FAIL on a terminal: status $status, $lines line ends, shown:"
  od -c "$work/shown" | sed -n 1,20p
  echo "     the log:"
  sed 's/^/       /' "$work/log"
  failed=1
fi

# A stage whose command the caller waits for itself (progress_begin, then progress_end, or
# progress_cut when a signal stopped it). Each case: how the stage ends, where the line goes, the
# line ends written and the status of the end. Every form of the line shown is the stage's time.
cat >"$work/waited.sh" <<SH
. '$progress'
progress_begin "stage"
sleep 1.5 &
wait \$!
\$1
SH
cases=(
  "progress_end|file|2|0"
  "progress_cut|file|1|1"
  "progress_end|terminal|1|0"
  "progress_cut|terminal|1|0"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r end where want_ends code <<<"$entry"
  status=0
  if [ "$where" = file ]; then
    bash "$work/waited.sh" "$end" >"$work/shown" 2>&1 || status=$?
  else
    script -qec "bash '$work/waited.sh' $end; echo \"status \$?\"" /dev/null >"$work/shown" 2>&1 || true
    status=$(sed -n 's/^status \([0-9]*\).*/\1/p' "$work/shown" | tr -d '\r')
    sed -i '/^status /d' "$work/shown"
  fi
  # Each form the line took, as the terminal draws them one over the other.
  forms=$(tr '\r' '\n' <"$work/shown" | sed 's/\x1b\[K$//' | sed '/^$/d' | sort -u | sed 's/ ([0-9]m[0-9][0-9]s)$//' | sort -u)
  ends=$(tr -cd '\n' <"$work/shown" | wc -c)
  if [ "$status" = "$code" ] && [ "$forms" = "stage: running" ] && [ "$ends" = "$want_ends" ] &&
    grep -q 'stage: running ([0-9]m[0-9][0-9]s)' "$work/shown"; then
    echo "ok   a stage its caller waits for, $end, to a $where: $ends line ends, status $status"
  else
    echo "FAIL a stage its caller waits for, $end, to a $where: status $status (expected $code), $ends line ends" \
      "(expected $want_ends), shown:"
    od -c "$work/shown" | sed -n 1,20p
    failed=1
  fi
done

# The line's own process ends with the shell that began it, a shell ended by SIGKILL too: nothing
# draws on its terminal after it.
cat >"$work/killed.sh" <<SH
. '$progress'
progress_begin "stage"
echo "\$progress_shower" >'$work/shower'
kill -KILL \$\$
SH
{ bash "$work/killed.sh" >/dev/null 2>&1 || true; } 2>/dev/null
shower=$(cat "$work/shower")
for _ in $(seq 30); do
  kill -0 "$shower" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$shower" 2>/dev/null; then
  echo "FAIL the line's process ends with the shell that began it (pid $shower still runs)"
  kill "$shower"
  failed=1
else
  echo "ok   the line's process ends with the shell that began it"
fi
exit "$failed"
