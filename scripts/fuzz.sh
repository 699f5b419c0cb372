#!/usr/bin/env bash
# One fuzz campaign: scripts/fuzz.sh TARGET MINUTES [libFuzzer options...]
# Builds TARGET in the fuzzing tree build/fuzz (clang, -DKOVA_FUZZ=ON: ASan and UBSan stop at the
# first fault, libFuzzer's coverage in every host target), fuzzes it on two workers (or
# KOVA_FUZZ_WORKERS) from its committed corpus and the read-only corpora it shares (such as the
# damaged media files) for MINUTES, within its input limit, then merges the inputs that reach
# new code back into its own corpus.
# The log, new inputs and any crash, leak or time-out input stay in build/fuzz/campaigns/TARGET.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: scripts/fuzz.sh TARGET MINUTES [libFuzzer options...]" >&2; exit 2; }
target=$1 minutes=$2
shift 2
tree=$here/build/fuzz
if [ ! -f "$tree/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$tree" -G Ninja -DKOVA_FUZZ=ON -DKOVA_BENCH=OFF
fi
cmake --build "$tree" --target "$target"
[ -f "$tree/fuzz-targets/$target" ] || { echo "fuzz: no fuzz target '$target'" >&2; exit 2; }
{ read -r program; read -r corpus; read -r others || true; read -r limit || true; } <"$tree/fuzz-targets/$target"
work=$tree/campaigns/$target
mkdir -p "$work/found"
cd "$work"
# shellcheck disable=SC2086 # the read-only corpora and the input limit are lists of words
"$program" -fork="${KOVA_FUZZ_WORKERS:-2}" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 ${limit:-} "$@" \
  found "$corpus" ${others:-} 2>&1 |
  tee campaign.log
"$program" -merge=1 "$corpus" found 2>&1 | tail -n 3
