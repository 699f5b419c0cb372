#!/usr/bin/env bash
# deb_src_entries_test.sh <scripts/deb-src-entries>
# Feeds the deb-src derivation apt folders in both source formats and compares what it prints
# with the entries apt needs: every enabled deb entry once, as deb-src, with its URIs, suites,
# components and keyring (an inline key kept whole), nothing from deb-src or disabled entries.
set -euo pipefail
tool=${1:?path of scripts/deb-src-entries}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check <name> <expected output>: runs the tool on $work/<name> (made by the caller).
check() {
  local name=$1 expected=$2 actual
  actual=$("$tool" "$work/$name") || { echo "FAIL $name: exit code $?"; failed=1; return; }
  if [ "$actual" = "$expected" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
    failed=1
  fi
}

mkdir -p "$work"/one-line/sources.list.d
cat >"$work/one-line/sources.list" <<'APT'
# the main archive
deb [ arch=amd64 signed-by=/usr/share/keyrings/archive.gpg ] file:/srv/mirror/debian bookworm main contrib   # trailing
deb-src file:/srv/mirror/debian bookworm main
   deb file:/srv/mirror/debian-security bookworm-security main
#deb file:/srv/old bookworm main
APT
cat >"$work/one-line/sources.list.d/local.list" <<'APT'
deb [trusted=yes] file:/srv/flat ./
APT
check one-line "Types: deb-src
URIs: file:/srv/mirror/debian
Suites: bookworm
Components: main contrib
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: file:/srv/mirror/debian-security
Suites: bookworm-security
Components: main

Types: deb-src
URIs: file:/srv/flat
Suites: ./
Trusted: yes"

# deb822: comments inside a stanza, several types, a disabled stanza, a source-only stanza, a
# stanza folded over lines, an inline key, and a file that ends without a blank line.
mkdir -p "$work"/deb822/sources.list.d
cat >"$work/deb822/sources.list.d/a.sources" <<'APT'
Types: deb deb-src
# a note between fields
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb
URIs: file:/srv/disabled
Suites: bookworm
Components: main
Enabled: no

types: deb-src
uris: file:/srv/sources-only
suites: bookworm
components: main

Types: deb
URIs: file:/srv/folded
Suites: bookworm
 bookworm-backports
Components: main
APT
cat >"$work/deb822/sources.list.d/b.sources" <<'APT'
Types: deb
URIs: file:/srv/keyed
Suites: stable
Components: main non-free
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR6
 -----END PGP PUBLIC KEY BLOCK-----
APT
cat >"$work/deb822/sources.list.d/c.sources" <<'APT'
Types: deb
URIs: file:/srv/next-file
Suites: bookworm
Components: main
APT
cat >"$work/deb822/sources.list.d/ignored.sources.disabled" <<'APT'
Types: deb
URIs: file:/srv/not-a-source-file
Suites: bookworm
APT
check deb822 "Types: deb-src
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: file:/srv/folded
Suites: bookworm bookworm-backports
Components: main

Types: deb-src
URIs: file:/srv/keyed
Suites: stable
Components: main non-free
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR6
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb-src
URIs: file:/srv/next-file
Suites: bookworm
Components: main"

# Both formats at once: one-line entries first, each stanza apart from the next.
mkdir -p "$work"/both/sources.list.d
printf 'deb file:/srv/one bookworm main\n' >"$work/both/sources.list"
printf 'Types: deb\nURIs: file:/srv/two\nSuites: bookworm\nComponents: main\n' >"$work/both/sources.list.d/two.sources"
check both "Types: deb-src
URIs: file:/srv/one
Suites: bookworm
Components: main

Types: deb-src
URIs: file:/srv/two
Suites: bookworm
Components: main"

# Nothing configured: nothing printed, and no error (the caller names the problem).
mkdir -p "$work"/empty
check empty ""

[ "$failed" = 0 ] && echo "deb-src entries: all cases pass"
exit "$failed"
