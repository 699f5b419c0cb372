#!/usr/bin/env bash
# toolbar_art_test.sh <source tree>
# The committed tool-bar pictures fit their resources: each tool bar's bitmap (and its disabled or
# hot twin) holds one image of the resource's size for every button, and the player's and the
# audio replacer's transport buttons are distinct pictures, none of them empty, so Play can be told
# from Stop.
set -euo pipefail
src=${1:?source tree}
failed=0
check() { # check <what> <command...>
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
size_of() { identify -format '%wx%h' "$1"; }

# Every tool-bar resource (type 241): "<name> <image width> <image height> <buttons>".
toolbars() {
  awk '
    $2 == "241" { name = $1; body = ""; next }
    name != "" && $1 == "BEGIN" { next }
    name != "" && $1 == "END" {
      gsub(/[ \t]/, "", body)
      n = split(body, f, ",")
      buttons = 0
      for (i = 5; i <= n; i++) if (f[i] != "0" && f[i] != "") buttons++
      print name, f[2], f[3], buttons
      name = ""
      next
    }
    name != "" { body = body $0 }
  ' "$1"
}
# bitmap_of <rc> <resource name>: the file of the BITMAP resource of that name.
bitmap_of() {
  sed -n "s/^$2 BITMAP \"\\(.*\\)\"\$/\\1/p" "$1" | sed -n 1p
}

count=0
while read -r rc; do
  dir=$(dirname "$rc")
  while read -r name width height buttons; do
    file=$(bitmap_of "$rc" "$name")
    [ -n "$file" ] || continue
    count=$((count + 1))
    want=$((width * buttons))x$height
    check "$name: $file is $want ($buttons buttons of ${width}x$height)" test "$(size_of "$dir/$file")" = "$want"
    # The disabled and hot twins of the shell's bars.
    base=${name#IDR_}
    for twin in "IDB_${base}_DISABLED" "IDB_${base}_HOT"; do
      twin_file=$(bitmap_of "$rc" "$twin")
      [ -n "$twin_file" ] || continue
      check "$twin: $twin_file is $want" test "$(size_of "$dir/$twin_file")" = "$want"
    done
  done < <(toolbars "$rc")
done < <(find "$src/keldra" -name '*.rc' | sort)
check "tool-bar resources found ($count)" test "$count" -ge 8

# distinct_buttons <bitmap> <image width> <height>: each button differs from the others and has
# at least 20 pixels that are not the mask colour.
distinct_buttons() {
  local file=$1 width=$2 height=$3 total tiles i sums=()
  total=$(identify -format '%w' "$file")
  tiles=$((total / width))
  for ((i = 0; i < tiles; i++)); do
    local drawn
    drawn=$(convert "$file" -crop "${width}x$height+$((i * width))+0" +repage -fill black +opaque '#C0C0C0' \
      -fill white -opaque '#C0C0C0' -negate -format '%[fx:round(mean*w*h)]' info:)
    [ "$drawn" -ge 20 ] || { echo "button $i of $file is empty" >&2; return 1; }
    sums+=("$(convert "$file" -crop "${width}x$height+$((i * width))+0" +repage rgb:- | md5sum | cut -d' ' -f1)")
  done
  [ "$(printf '%s\n' "${sums[@]}" | sort -u | wc -l)" = "$tiles" ]
}
check "the player's transport buttons are distinct pictures" \
  distinct_buttons "$src/keldra/player/PlayerToolBar.bmp" 16 16
check "the audio replacer's transport buttons are distinct pictures" \
  distinct_buttons "$src/keldra/tools/replacer/ReplacerToolBar.bmp" 16 16

[ "$failed" = 0 ] && echo "tool-bar art: all checks pass"
exit "$failed"
