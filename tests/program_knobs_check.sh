#!/usr/bin/env bash
# The paths of tests, benchmarks and tools stay out of the program. Read off the
# source tree, so that a knob or a header added is covered at once:
# - no function that a *_testing.h header declares is named in the program's
#   symbol table;
# - every other header of the program that tests, benchmarks, tools or the
#   knobs' own sources include declares no function that the program holds but
#   never uses: each one in its symbol table is named by the program's own
#   sources somewhere besides its declaration and its definition.
#   tests/program_knobs_check.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$1
source_dir=$2
program_folders='app|sim|render|controls|install'

# A declaration or definition starts at the line's first column with its type:
# the name is the word before the line's first "(".
declared_functions() {
  grep -E '^[A-Za-z_][^(]*[^A-Za-z0-9_:(][A-Za-z_][A-Za-z0-9_]*\(' "$1" |
    grep -vE '^(using|#|//|typedef|enum|struct|class|namespace|template|extern|static_assert|return)\b' |
    sed -E 's/^[^(]*[^A-Za-z0-9_(]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/' | sort -u
}

mapfile -t program_sources < <(cd "$source_dir" && find app sim render controls install -name '*.cpp' -o -name '*.h' |
                                 grep -v '_testing\.' | sort)
mapfile -t knob_headers < <(cd "$source_dir" && find app sim render controls install -name '*_testing.h' | sort)
[ "${#knob_headers[@]}" -gt 0 ] || { echo "no *_testing.h header under $source_dir"; exit 1; }
# The program's headers that tests, benchmarks, tools and the knobs reach it through.
mapfile -t reaching_headers < <(cd "$source_dir" &&
                                  { find tests bench tools -name '*.cpp' -o -name '*.h';
                                    find app sim render controls install -name '*_testing.*'; } |
                                  xargs grep -hoE '^#include "[^"]+"' | sed -E 's/^#include "(.*)"$/\1/' |
                                  grep -E "^($program_folders)/" | grep -v '_testing\.h$' | sort -u |
                                  while read -r header; do [ -f "$header" ] && echo "$header"; done)

symbols=$(nm -C --defined-only "$program" | awk '$2 ~ /^[TtWw]$/' | cut -d' ' -f3-)
in_program() { grep -qE "(^|[ :])$1\(" <<<"$symbols"; }

failed=0
knobs=()
for header in "${knob_headers[@]}"; do
  mapfile -t names < <(declared_functions "$source_dir/$header")
  [ "${#names[@]}" -gt 0 ] || { echo "$header: no knob read off it"; exit 1; }
  for name in "${names[@]}"; do
    if in_program "$name"; then
      echo "$header: the knob $name is in the program"
      failed=1
    fi
  done
  knobs+=("${names[@]}")
done

# The program's own sources without their comments.
corpus=$(cd "$source_dir" && sed -E 's://.*$::' "${program_sources[@]}")
checked=0
for header in "${reaching_headers[@]}"; do
  while read -r name; do
    if [ -z "$name" ] || ! in_program "$name"; then continue; fi
    checked=$((checked + 1))
    uses=$(grep -wE "$name" <<<"$corpus" | grep -vcE "^[A-Za-z_][^=(]*[^A-Za-z0-9_:(]$name\(" || true)
    if [ "$uses" -eq 0 ]; then
      echo "$header: $name is in the program, which never uses it: a path of tests, or dead"
      failed=1
    fi
  done < <(declared_functions "$source_dir/$header")
done
[ "$failed" -eq 0 ] || exit 1
echo "none of ${#knobs[@]} knobs in ${#knob_headers[@]} headers is in the program, and it uses all" \
     "$checked of its functions in the ${#reaching_headers[@]} headers tests reach it through"
