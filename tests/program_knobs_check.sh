#!/usr/bin/env bash
# The knobs of tests and benchmarks stay out of the program: no function that a
# *_testing.h header of the source tree declares is named in its symbol table.
# The list is read off the headers, so a knob added to one is covered at once.
#   tests/program_knobs_check.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$1
source_dir=$2
mapfile -t headers < <(find "$source_dir" -name '*_testing.h' -not -path '*/tests/*' -not -path '*/build*' \
                         -not -path '*/out/*' | sort)
[ "${#headers[@]}" -gt 0 ] || { echo "no *_testing.h header under $source_dir"; exit 1; }
knobs=()
for header in "${headers[@]}"; do
  # A declaration starts at the line's first column with its return type and
  # ends its line with ");": the name is the word before the first "(".
  mapfile -t names < <(grep -E '^[A-Za-z_].*\);$' "$header" | grep -vE '^(using|#|//|typedef|enum|struct)' |
                         sed -E 's/^[^(]*[^A-Za-z0-9_(]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/' | sort -u)
  [ "${#names[@]}" -gt 0 ] || { echo "$header: no knob read off it"; exit 1; }
  knobs+=("${names[@]}")
done
pattern=$(IFS='|'; echo "${knobs[*]}")
found=$(nm -C "$program" | grep -E "[ :](${pattern})\(" || true)
if [ -n "$found" ]; then
  echo "$found"
  exit 1
fi
echo "none of ${#knobs[@]} knobs in ${#headers[@]} headers: ${knobs[*]}"
