#!/bin/sh
# Checks lumora-preset end to end: the factory presets it writes read back through dump, every
# line has its region whole, a refused file or a failed save gives the message and status 1.
# selftest.sh TOOL SPEAKER_MAP_CORPUS_DIR
set -eu
tool=$1
corpus=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for kind in single:qwhs all:qwha; do
  "$tool" "save-${kind%%:*}" "$dir/d.${kind#*:}"
  "$tool" dump "$dir/d.${kind#*:}" > "$dir/out"
  # Label, then the region as two hex digits per byte.
  [ "$(awk '$2 ~ /^[0-9a-f]+$/ && (($1 == "current" || $1 ~ /^stored[1-6]$/) && length($2) == 8784 ||
        $1 == "system" && length($2) == 236)' "$dir/out" | wc -l)" = 8 ]
  grep -qx 'locked 0' "$dir/out"
done
# The all-presets file holds the factory preset in every stored preset too, under a blank name
# (15 spaces and a 0). The file carries the music inputs' first bands and the outputs: music
# input 2's second band is its own 32 Hz (image byte 592), output 1's high-pass 70 Hz (byte 2280).
[ "$(awk '$1 ~ /^stored/ { print $2 }' "$dir/out" | sort -u | wc -l)" = 1 ]
[ "$(awk '$1 == "stored1" { print substr($2, 1, 32) }' "$dir/out")" = \
  20202020202020202020202020202000 ]
[ "$(awk '$1 == "current" || $1 == "stored1" { print substr($2, 1185, 4) substr($2, 4561, 4) }' \
  "$dir/out" | sort -u)" = 20004600 ]

# A save that meets the file-size limit reports the save error instead of dying, and leaves the
# old file and no temporary.
printf old > "$dir/k.qwhs"
if (ulimit -f 1; "$tool" save-single "$dir/k.qwhs") 2> "$dir/err"; then exit 1; fi
grep -qx 'Save presets file error!' "$dir/err"
[ "$(cat "$dir/k.qwhs")" = old ]
[ -z "$(ls -A "$dir" | grep '\.tmp$')" ]

cp "$corpus/map" "$dir/m.znac"
"$tool" dump "$dir/m.znac" > "$dir/out"
grep -qx 'xover1 70 2 1 20000 2 1' "$dir/out"
[ "$(grep -c '^xover[1-8] ' "$dir/out")" = 8 ]

# A map whose output 8 has role 250 reads well but is refused for it, as an unreadable map.
printf '\011NV-K4_Map\006\014\017\022\026\027\000\372' > "$dir/r.znac"
for k in 1 2 3 4 5 6 7 8; do printf '\024\000\001\002\040\116\001\002' >> "$dir/r.znac"; done
if "$tool" dump "$dir/r.znac" > "$dir/out" 2> "$dir/err"; then exit 1; fi
[ "$(head -n 1 "$dir/err")" = 'Read output map error!' ]
grep -q '= 250' "$dir/err"

cp "$corpus/truncated" "$dir/t.znac"
if "$tool" dump "$dir/t.znac" > "$dir/out" 2> "$dir/err"; then exit 1; fi
grep -qx 'Read output map error!' "$dir/err"
echo ok
