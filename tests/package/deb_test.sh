#!/usr/bin/env bash
# Checks the Debian package as a distribution would (Debian's lintian, the
# hardening of the program, its copyright file, the catalogue software centres
# read, composed by appstreamcli), installs it the way a user would, over an
# older one whose menu entry had another name, starts the installed program on a virtual X server, looks for its
# manual page, menu entries, the link MATE's screen saver runs it by, its
# AppStream metadata, README and icons, runs it under MATE's screen saver
# (tests/package/mate_e2e.sh), then removes and purges the package and checks
# that it left nothing behind.
#   deb_test.sh PACKAGE.deb
# Needs root (dpkg). Prints one PASS or FAIL line per check and exits non-zero
# when any check fails. The package is purged again however the test ends.
set -uo pipefail

package_file=$(realpath "${1:?usage: deb_test.sh PACKAGE.deb}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
readonly package=nimbral title='Nimbral!'

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo -n "$0" "$@"
  fi
  echo "SKIP package: installing a package needs root"
  exit 0
fi

failures=0
pass() { echo "PASS package: $*"; }
fail() { echo "FAIL package: $*"; failures=$((failures + 1)); }
check() {  # check DESCRIPTION COMMAND...: what the command prints shows only on failure
  local what=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then
    pass "$what"
  else
    sed 's/^/  /' "$work/check.log"
    fail "$what"
  fi
}
installed() {
  dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed
}
known_to_dpkg() {
  dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qvx not-installed
}

work=$(mktemp -d)
cleanup() {
  # Never leave the package on the machine, whatever failed above.
  if known_to_dpkg; then
    timeout 120 dpkg -P "$package" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if known_to_dpkg; then
  echo "FAIL package: $package is already known to dpkg here; not touching that installation"
  trap - EXIT
  rm -rf "$work"
  exit 1
fi

# The version lives in one place, the project() line of CMakeLists.txt.
project_version=$(sed -n 's/^project(Nimbral VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
check "control fields: Package $package, Version $project_version, Section x11" \
  test "$(dpkg-deb -f "$package_file" Package Version Section | tr '\n' ' ')" \
    = "Package: $package Version: $project_version Section: x11 "

# Debian's checker: any error or warning fails; the info and pedantic tags
# that remain are listed all the same. It only frowns on running as root.
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$package_file" 2>&1 |
  grep -v '^running with root privileges' >"$work/lintian.log"
lintian_status=${PIPESTATUS[0]}
sed 's/^/  lintian: /' "$work/lintian.log"
check "lintian reports no error and no warning" test "$lintian_status" -eq 0

dpkg-deb -x "$package_file" "$work/unpacked"
program=$work/unpacked/usr/bin/nimbral
# Debian's own check of the hardening flags. Its control-flow check looks for
# the ELF property note, which the linker drops on Debian 12 because the C
# start files lack it; the instructions themselves are checked below.
check "hardening: PIE, stack protector, fortified calls, relro and bind-now" \
  hardening-check --nocfprotection "$program"
# With -fcf-protection nearly every function begins with endbr64; without it
# almost none does. Counted over the functions .text calls directly.
endbr_share() {
  objdump -d -j .text --no-show-raw-insn "$program" | awk '
    /^ +[0-9a-f]+:/ { address = $1; sub(":", "", address); first[address] = $2
                      if ($2 == "call" && $3 ~ /^[0-9a-f]+$/) called[$3] = 1 }
    END { for (target in called) if (target in first) { n++; if (first[target] == "endbr64") e++ }
          printf "  %d of %d called functions begin with endbr64\n", e, n
          exit !(n > 0 && 2 * e > n) }'
}
check "hardening: control-flow protection (endbr64 at function entries)" endbr_share
docs=$work/unpacked/usr/share/doc/$package
# Machine-readable, naming the Expat licence, with LICENSE's terms word for word.
copyright_file_ok() {
  head -n 1 "$docs/copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
    grep -qx "License: Expat" "$docs/copyright" &&
    diff <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") \
         <(sed -n '/^ Permission is hereby granted/,$p' "$docs/copyright" | sed -e 's/^ //' -e 's/^\.$//')
}
check "the copyright file is machine-readable and carries LICENSE's Expat terms" copyright_file_ok
changelog_is_current() {
  zcat "$docs/changelog.gz" >"$work/changelog" &&
    test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$project_version"
}
check "the changelog parses and its newest entry is version $project_version" changelog_is_current
check "control fields: the homepage, and the hosts it serves suggested" \
  test "$(dpkg-deb -f "$package_file" Homepage Suggests | tr '\n' ' ')" \
    = "Homepage: https://nimbral.org/ Suggests: xscreensaver, mate-screensaver, xsecurelock "

# What software centres list is the catalogue appstreamcli composes from the
# package's tree: the component must be in it, with its icon, and compose must
# report no error (it drops a component whose launchable it cannot match to a
# menu entry with an icon).
composed_with_icon() {
  NO_COLOR=1 appstreamcli compose --origin=nimbral --result-root="$work/compose" \
    --hints-dir="$work/compose-hints" "$work/unpacked" >"$work/compose.log" 2>&1
  local status=$?
  cat "$work/compose.log"
  local catalogue
  catalogue=$(zcat "$work/compose/usr/share/swcatalog/xml/nimbral.xml.gz" 2>/dev/null)
  echo "$catalogue" | sed -n '/<icon/p'
  [ "$status" -eq 0 ] && ! grep -Eq '^[[:space:]]*E:' "$work/compose.log" &&
    echo "$catalogue" | grep -q '<id>org.nimbral.nimbral</id>' &&
    echo "$catalogue" | grep -q '<launchable type="desktop-id">org.nimbral.nimbral.desktop</launchable>' &&
    echo "$catalogue" | grep -q '<icon type="cached" width="128" height="128">' &&
    test -s "$work/compose/usr/share/swcatalog/icons/nimbral/128x128/org.nimbral.nimbral.png"
}
check "appstreamcli compose lists Nimbral with its icon" composed_with_icon

# A package of the version before, whose menu entry was still nimbral.desktop:
# the same package, given that name and an older version. Upgrading from it must
# leave no stale menu entry behind.
older_package() {
  local tree=$work/older
  dpkg-deb -R "$package_file" "$tree" &&
    mv "$tree/usr/share/applications/org.nimbral.nimbral.desktop" "$tree/usr/share/applications/nimbral.desktop" &&
    sed -i 's/^Version: .*/Version: 0.9.0/' "$tree/DEBIAN/control" &&
    (cd "$tree" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums) &&
    dpkg-deb --root-owner-group -b "$tree" "$work/nimbral_0.9.0_older.deb" >/dev/null
}
check "an older package, whose menu entry was nimbral.desktop, can be made" older_package
if ! timeout 300 dpkg -i "$work/nimbral_0.9.0_older.deb" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "dpkg -i the older package"
fi

if ! timeout 300 dpkg -i "$package_file" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "dpkg -i $(basename "$package_file")"
  exit 1
fi
pass "dpkg -i $(basename "$package_file")"
dpkg -L "$package" >"$work/files"
check "the upgrade leaves no menu entry of the older name, only the new one" \
  bash -c 'test ! -e /usr/share/applications/nimbral.desktop &&
           test -f /usr/share/applications/org.nimbral.nimbral.desktop &&
           test -f /usr/share/applications/screensavers/nimbral.desktop &&
           ! dpkg -L nimbral | grep -qx /usr/share/applications/nimbral.desktop'

check "/usr/bin/nimbral is installed and executable" test -x /usr/bin/nimbral
check "the installed program answers --version with the package's version" \
  test "$(/usr/bin/nimbral --version)" = "Nimbral $project_version"
check "the manual page in section 6 is found by man" \
  test "$(man -w 6 nimbral 2>/dev/null)" = /usr/share/man/man6/nimbral.6.gz
man --warnings -l /usr/share/man/man6/nimbral.6.gz >"$work/man.txt" 2>"$work/man.err" </dev/null
check "the manual page renders without warnings, with its version" \
  bash -c '[ ! -s "$1" ] && grep -q "^NAME" "$2" && grep -q "CONTROLS" "$2" && grep -q "Nimbral $3" "$2"' \
  _ "$work/man.err" "$work/man.txt" "$project_version"
menu_entry=/usr/share/applications/org.nimbral.nimbral.desktop
check "the desktop entry is valid" desktop-file-validate "$menu_entry"
check "the desktop entry runs nimbral in a window, with the nimbral icon and the window's class" \
  bash -c 'grep -qx "Exec=nimbral" "$1" && grep -qx "Icon=nimbral" "$1" && grep -qx "Name=Nimbral" "$1" &&
           grep -qx "StartupWMClass=Nimbral" "$1"' \
  _ "$menu_entry"
# Screensaver is a reserved category, so the entry is shown in MATE alone, and
# carries no main category that would put it into a menu: as MATE's own and the
# daemon's entries there, which draw the validator's hint about that and nothing
# else.
mate_entry=/usr/share/applications/screensavers/nimbral.desktop
check "MATE's saver entry is valid" \
  bash -c 'desktop-file-validate "$1" && test -z "$(desktop-file-validate --no-hints "$1")"' _ "$mate_entry"
check "MATE's saver entry runs nimbral -s where MATE runs savers from, as a saver shown in MATE only" \
  bash -c 'grep -qx "Exec=nimbral -s" "$1" && grep -qx "TryExec=/usr/libexec/xscreensaver/nimbral" "$1" &&
           grep -qx "Categories=Screensaver;" "$1" && grep -qx "OnlyShowIn=MATE;" "$1" &&
           grep -qx "Name=Nimbral" "$1" && grep -q "^Comment=." "$1"' _ "$mate_entry"
check "/usr/libexec/xscreensaver/nimbral is a relative link that resolves to the installed program" \
  bash -c 'test "$(readlink /usr/libexec/xscreensaver/nimbral)" = ../../bin/nimbral &&
           test "$(realpath /usr/libexec/xscreensaver/nimbral)" = /usr/bin/nimbral &&
           test -x /usr/libexec/xscreensaver/nimbral'
metainfo=/usr/share/metainfo/org.nimbral.nimbral.metainfo.xml
appstream_is_silent() {
  appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1
  local status=$?
  cat "$work/appstream.log"
  [ "$status" -eq 0 ] && ! grep -Eq '^[EWIP]: ' "$work/appstream.log"
}
check "the AppStream metadata passes appstreamcli validate --no-net with no remark, pedantic ones included" \
  appstream_is_silent
check "the AppStream metadata launches the menu entry and lists the changelog's newest version first" \
  bash -c 'launchable=$(sed -n "s|.*<launchable type=\"desktop-id\">\(.*\)</launchable>.*|\1|p" "$1") &&
           test -f "/usr/share/applications/$launchable" &&
           test "$(grep -m1 -o "<release version=\"[^\"]*\"" "$1")" = "<release version=\"$2\""' \
  _ "$metainfo" "$project_version"
check "the README says what Nimbral is and how each host runs it" \
  bash -c 'grep -q "particle screen saver" "$1" && grep -q xscreensaver "$1" &&
           grep -q mate-screensaver "$1" && grep -q xsecurelock "$1"' _ /usr/share/doc/nimbral/README
check "the daemon's settings entry names nimbral, runs it with -s, as GL, with a frame-rate slider" \
  bash -c 'grep -q "<screensaver name=\"nimbral\" _label=\"Nimbral\" gl=\"yes\">" "$1" &&
           grep -q "<command arg=\"-s\"/>" "$1" && grep -q "arg=\"--delay %\"" "$1" &&
           grep -q "<_description>" "$1"' \
  _ /usr/share/xscreensaver/config/nimbral.xml
icons_ok=true
for size in 16 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/nimbral.png
  found=$(identify -format '%m %wx%h opaque=%[opaque]' "$icon" 2>/dev/null)
  [ "${found,,}" = "png ${size}x${size} opaque=false" ] \
    || { echo "  not a ${size}x${size} PNG with transparency: $icon ($found)"; icons_ok=false; }
done
grep -q '<svg' /usr/share/icons/hicolor/scalable/apps/nimbral.svg 2>/dev/null \
  || { echo "  no scalable icon"; icons_ok=false; }
check "icons: SVG and PNG at 16 to 256 pixels, with transparency" $icons_ok

# The installed program, started as the menu entry starts it: with no argument,
# a framed window titled "Nimbral!" that stays open until Escape, which ends it
# with status 0. Every wait is bounded.
run_installed_program() (
  . "$source_dir/scripts/lib/xserver.sh"
  start_xserver
  cd /
  start_client /usr/bin/nimbral
  pid=$client_pid
  if ! wait_for_window "$title" 15; then
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    return 1
  fi
  xwininfo -name "$title" | grep -E "Width|Height|Map State" | sed "s/^ */  /"
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "  the program ended on its own"; return 1; }
  window=$(xdotool search --name "^$title\$" | head -n 1)
  timeout 10 xdotool windowfocus --sync "$window" key Escape
  if ! wait_for_exit "$pid" 5; then
    echo "  still running after Escape"
    kill "$pid"; wait "$pid" 2>/dev/null
    return 1
  fi
  wait "$pid"
  status=$?
  echo "  exit status after Escape: $status"
  [ "$status" -eq 0 ]
)
check "installed program opens its window \"$title\" and ends on Escape" run_installed_program

# MATE's real screen saver runs the installed program by the package's entry and link.
check "under mate-screensaver: activated, locked and in the preferences' preview, Nimbral draws and ends as MATE asks" \
  timeout 600 "$source_dir/tests/package/mate_e2e.sh"
check "dpkg -r $package" timeout 120 dpkg -r "$package"
check "dpkg -r leaves the program gone" test ! -e /usr/bin/nimbral
check "dpkg -P $package" timeout 120 dpkg -P "$package"
check "dpkg no longer knows $package" bash -c '! dpkg-query -W nimbral >/dev/null 2>&1'

# Every path the package listed is gone, except folders that stay because
# something else lives in them or another package owns them.
left=()
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
      left+=("$path (empty folder)")
    fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <"$work/files"
check "nothing of the $(grep -c . "$work/files") listed paths is left behind" test "${#left[@]}" -eq 0
for path in "${left[@]}"; do echo "  left behind: $path"; done

if [ "$failures" -ne 0 ]; then
  echo "FAIL package: $failures check(s) failed"
  exit 1
fi
echo "PASS package: all checks"
