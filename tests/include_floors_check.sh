#!/usr/bin/env bash
# The program's folders stand on floors: each includes its own headers and
# those of the folders below it, never one above, so that app/ stays the top
# and base/ the ground. The one header read from above is app/view_state.h,
# which every floor shares. A folder not listed here (app/, the tests, tools
# and benchmarks) may include any.
#   tests/include_floors_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

# Each folder and the folders it may include besides its own.
declare -A below=(
  [base]=""
  [sim]="base"
  [install]="base"
  [controls]="sim base"
  [render]="sim base"
)
shared_from_above="app/view_state.h"

failed=0
for folder in "${!below[@]}"; do
  [ -d "$source_dir/$folder" ] || { echo "no folder $folder/ under $source_dir"; exit 1; }
  allowed=" $folder ${below[$folder]} "
  while IFS= read -r hit; do
    included=$(sed -E 's/^[^:]*:[0-9]+:#include "([^"]*)".*/\1/' <<<"$hit")
    [ "$included" = "$shared_from_above" ] && continue
    top=${included%%/*}
    # A name with no folder is the including file's neighbour.
    [ "$top" = "$included" ] && continue
    case "$allowed" in *" $top "*) continue ;; esac
    echo "${hit#"$source_dir"/}: $folder/ includes from $top/, a floor above it or beside it"
    failed=1
  done < <(grep -rnE '^#include "' "$source_dir/$folder" --include='*.cpp' --include='*.h' || true)
done
[ "$failed" -eq 0 ] || exit 1
echo "each of ${!below[*]} includes only its own folder, the floors below it and $shared_from_above"
