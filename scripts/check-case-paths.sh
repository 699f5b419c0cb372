#!/usr/bin/env bash
# Fails when two tracked paths differ only in letter case: Windows checks a tree out
# case-insensitively, so one of the two would overwrite the other there.
set -euo pipefail
cd "$(dirname "$0")/.."
clashes=$(git ls-files | sort -f | uniq -Di)
if [ -n "$clashes" ]; then
  printf 'check-case-paths: tracked paths that differ only in letter case:\n%s\n' "$clashes" >&2
  exit 1
fi
echo "check-case-paths: no two tracked paths differ only in letter case"
