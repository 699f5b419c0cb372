#!/usr/bin/env bash
# script_pipes_test.sh <source-dir>
# A pipeline whose last reader stops before its input ends (head, grep -q, read) kills the writer
# with SIGPIPE whenever the writer is still writing then, which depends on how the two processes are
# scheduled; under pipefail the whole pipeline then fails, and with set -e the script with it. A
# busy machine turned a green CI run red that way after every test had passed. So no shell script
# of the project ends a pipe in such a reader (sed -n 1p, awk 'NR <= n' or grep >/dev/null read
# their whole input), and the summary of the slowest tests, run many times over a log far longer
# than a pipe holds, always succeeds with its full listing.
set -euo pipefail
src=${1:?source directory}
failed=0

# Every shell script of the repository, and the ones that are sourced rather than run.
scripts=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.sh | */wine-processes) scripts+=("$file") ;;
    *) if IFS= read -r first <"$file" 2>/dev/null && [[ "$first" =~ ^#!.*(bash|/sh)([[:space:]]|$) ]]; then scripts+=("$file"); fi ;;
  esac
done < <(git -C "$src" ls-files -z --full-name -- scripts tools .ci cmake | sed -z "s|^|$src/|")
[ ${#scripts[@]} -gt 10 ] || { echo "FAIL found only ${#scripts[@]} shell scripts under $src"; exit 1; }

early_reader='(^|[^|])\|[[:space:]]*(head([[:space:]]|$)|read([[:space:]]|$)|grep[[:space:]]+(-[[:alnum:]]*[qlm]|--quiet|--silent|--max-count|--files-with-matches))'
for file in "${scripts[@]}"; do
  found=$(grep -nE "$early_reader" "$file" | grep -vE '^[0-9]+:[[:space:]]*#' || true)
  if [ -n "$found" ]; then
    echo "FAIL ${file#"$src"/} ends a pipe in a reader that may stop early:"
    echo "$found" | sed 's/^/       /'
    failed=1
  fi
done
[ "$failed" = 1 ] || echo "ok   no shell script (${#scripts[@]} of them) ends a pipe in head, grep -q or read"

# The slowest-tests summary over a CTest log of 20,000 programs: its sorted list is far longer than
# a pipe's buffer, so a reader that stopped early would end the sort every time.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
awk 'BEGIN { for (i = 1; i <= 20000; i++)
  printf "%5d/20000 Test #%d: program_%d .......   Passed    %d.%02d sec\n", i, i, i, i % 997, i % 100 }' >"$log"
runs=0
for run in $(seq 1 20); do
  status=0
  out=$("$src/scripts/slowest-tests" "$log") || status=$?
  lines=$(printf '%s\n' "$out" | sed -n '$=')
  if [ "$status" != 0 ] || [ "$lines" != 16 ] || [[ "$out" != *"997.0 s  program_"* ]]; then
    echo "FAIL slowest-tests run $run: status $status, $lines lines"
    printf '%s\n' "$out" | sed -n 1,3p
    failed=1
    break
  fi
  runs=$run
done
[ "$runs" != 20 ] || echo "ok   slowest-tests lists the 15 slowest of 20,000 programs, 20 times of 20"
exit "$failed"
