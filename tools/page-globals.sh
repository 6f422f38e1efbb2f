#!/bin/sh
# Which program-wide globals the pages and controls touch: for each `g_` name declared in a
# header of model/, link/, view/ or platform/, the places in panels/ and controls/ that name it
# and the lines that write it: directly (assignment, ++/--) or through a mutating member of the
# object that owns it (Resolve, Reset, ...). Comments are left out. State is a global that can change; constants (texts, colours, tables) are counted apart.
#   tools/page-globals.sh        one line per global, its writing lines, and the totals
#   tools/page-globals.sh -v     every line that names one
set -eu
cd "$(dirname "$0")/.."
decls=$(grep -rhoE '^(extern|inline constexpr)[^;(=]*\bg_[A-Za-z0-9_]+' --include=*.h \
          model link view platform | sort -u)
names=$(printf '%s\n' "$decls" | grep -oE 'g_[A-Za-z0-9_]+$' | sort -u)
mut='(\[[^]]*\])*(\.[A-Za-z_]+)?(\[[^]]*\])*[[:space:]]*([-+|&]?=[^=]|\+\+|--)'
calls='\.(Resolve|Reset|Init|SelectSourceRow)\('
state=0; sp=0; cp=0; consts=0; direct=0; members=0
for n in $names; do
  hits=$(grep -rnw "$n" panels controls --include=*.cpp --include=*.h |
         grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
  [ -n "$hits" ] || continue
  places=$(printf '%s\n' "$hits" | grep -ow "$n" | grep -c .)
  if printf '%s\n' "$decls" | grep -qE "(constexpr|const)[^;]*\b$n\$"; then
    consts=$((consts + 1)); cp=$((cp + places)); kind=constant
  else
    state=$((state + 1)); sp=$((sp + places)); kind=state
  fi
  w=$(printf '%s\n' "$hits" | grep -E "\b$n$mut|(\+\+|--)$n\b" || true)
  m=$(printf '%s\n' "$hits" | grep -E "\b$n$calls" || true)
  cw=$(printf '%s' "$w" | grep -c . || true)
  cm=$(printf '%s' "$m" | grep -c . || true)
  direct=$((direct + cw)); members=$((members + cm))
  printf '%-22s %-8s %4d places %3d writing %3d through a member\n' "$n" "$kind" "$places" "$cw" "$cm"
  if [ "${1:-}" = -v ]; then printf '%s\n' "$hits" | sed 's/^/    /'
  elif [ "$cw" -gt 0 ]; then printf '%s\n' "$w" | cut -d: -f1,2 | sed 's/^/    writes /'; fi
done
echo "state globals: $state at $sp places; constants: $consts at $cp places"
echo "lines writing state: $direct directly, $members through a member"
