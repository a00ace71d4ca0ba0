#!/usr/bin/env bash
# Every mutable process-wide value of the program is in README's tables of
# state and caches: each object of its data and zero-filled sections, a static
# local with the function that holds it, is named there. The list is read off
# the program's symbol table, so a value added is caught at once.
#   tests/program_state_check.sh PROGRAM README
set -euo pipefail
program=$1
readme=$2
# The tables' rows: the lines that start with "| `".
rows=$(grep -E '^\| `' "$readme")
# Objects (flag O) in .data or .bss; the toolchain's own start with "_" or ".",
# a static local initialised at run time comes with a guard variable, and a
# shared library's object copied in (stdout@GLIBC_…) names its library.
mapfile -t objects < <(objdump -t -C "$program" | grep -E ' O \.(data|bss)\s' |
                         sed -E 's/^.*\s0[0-9a-f]+\s+//' | grep -vE '^(\.hidden |guard variable |DW\.ref)' |
                         grep -vE '(^|::)(_|completed\.)|@')
[ "${#objects[@]}" -gt 0 ] || { echo "no object read off $program"; exit 1; }
missing=0
for object in "${objects[@]}"; do
  object=${object#(anonymous namespace)::}
  name=${object##*::}
  holder=$(sed -E 's/\([^()]*\)//g; s/::[^:]*$//; s/.*:://' <<<"$object")
  pattern="\`$name\`"
  # A static local: its row names the function too.
  [[ $object == *"("*")::"* ]] && pattern="\`$name\` in \`$holder\`"
  if ! grep -qF "$pattern" <<<"$rows"; then
    echo "$object: not in $readme's tables of state and caches"
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "all ${#objects[@]} mutable objects of the program are in $readme's tables"
