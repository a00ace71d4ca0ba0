#!/usr/bin/env bash
# Builds the current commit twice, from two clean clones in folders of different
# names, under different umasks and time zones, with SOURCE_DATE_EPOCH set to
# the commit's time, and checks that both builds give the same bytes:
#   deb      the Debian package, built as README says (the program alone: the
#            tests and tools are not part of the package)
#   windows  Install.exe and glut32.dll from scripts/build-windows.sh, and the
#            release zip
#   scripts/check-reproducible.sh [deb|windows|all]    (all when not given)
# Only what is committed is checked: the clones are made from HEAD.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
case $what in
  deb | windows | all) ;;
  *) echo "usage: $0 [deb|windows|all]" >&2; exit 2 ;;
esac

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "note: changes not committed are not part of this check"
fi
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The two builders: their folders, umasks and time zones differ.
readonly first=$work/a/nimbral second=$work/second-builder/src/nimbral-checkout
for clone in "$first" "$second"; do
  git clone -q --no-checkout "$PWD" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
done
builder() {  # builder CLONE COMMAND...: runs COMMAND in CLONE as that builder
  local clone=$1
  shift
  if [ "$clone" = "$first" ]; then
    (cd "$clone" && umask 022 && TZ=UTC "$@")
  else
    (cd "$clone" && umask 002 && TZ=Pacific/Auckland "$@")
  fi
}

failures=0
# same NAME RELATIVE-PATH: the file must be byte for byte the same in both clones.
same() {
  local name=$1 a=$first/$2 b=$second/$2
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    echo "FAIL reproducible: $name was not built"
    failures=$((failures + 1))
  elif cmp -s "$a" "$b"; then
    echo "PASS reproducible: $name, sha256 $(sha256sum <"$a" | cut -d' ' -f1)"
  else
    echo "FAIL reproducible: $name differs between the two builds"
    failures=$((failures + 1))
    explain "$a" "$b" | head -n 40 | sed 's/^/  /'
  fi
}
# What differs, as far as plain tools tell.
explain() {
  case $1 in
    *.deb)
      diff <(dpkg-deb -c "$1" | sort -k 6) <(dpkg-deb -c "$2" | sort -k 6) || true
      mkdir -p "$work/one" "$work/two"
      dpkg-deb -R "$1" "$work/one" && dpkg-deb -R "$2" "$work/two"
      diff -r "$work/one" "$work/two" || true
      ;;
    *.zip) diff <(unzip -Zl "$1") <(unzip -Zl "$2") || true ;;
    *) cmp -l "$1" "$2" | head -n 10 || true ;;
  esac
}
# logged LOG COMMAND...: COMMAND's output goes to LOG, shown when it fails.
logged() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "FAIL reproducible: $* failed"
    exit 1
  fi
}

buildDeb() {
  cmake --preset default -DNIMBRAL_BUILD_TESTS=OFF -DNIMBRAL_BUILD_TOOLS=OFF -DNIMBRAL_BUILD_BENCHMARKS=OFF
  cmake --build --preset default -j"$jobs"
  cpack --config build/CPackConfig.cmake -B build/package
}
if [ "$what" != windows ]; then
  echo "== The Debian package of $commit, built twice"
  for clone in "$first" "$second"; do
    logged "$work/deb-$(basename "$clone").log" builder "$clone" buildDeb
  done
  deb=$(cd "$first" && ls build/package/nimbral_*.deb)
  same "$(basename "$deb")" "$deb"
fi

if [ "$what" != deb ]; then
  echo "== The Windows release of $commit, built twice"
  for clone in "$first" "$second"; do
    logged "$work/windows-$(basename "$clone").log" builder "$clone" scripts/build-windows.sh
  done
  same Install.exe out/windows/dist/Install.exe
  same glut32.dll out/windows/dist/glut32.dll
  zip=$(cd "$first" && ls out/windows/Nimbral-*-windows-x64.zip)
  same "$(basename "$zip")" "$zip"
fi

if [ "$failures" -ne 0 ]; then
  trap - EXIT
  echo "Both builds are kept for a closer look (diffoscope, if installed): $work"
  exit 1
fi
