#!/usr/bin/env bash
# End-to-end tests of the Windows folder (Install.exe and glut32.dll) under
# Wine, in a fresh prefix, on the X display in DISPLAY (run it under xvfb-run).
# Boxes are answered with xdotool; every Wine call has a time limit, so a box
# nobody answers fails its case instead of hanging the run.
#   tests/windows/wine_e2e.sh [folder]     (default: out/windows/dist)
set -uo pipefail
cd "$(dirname "$0")/../.."

dist=$(realpath "${1:-out/windows/dist}")
readonly caption='OpenGL Nimbral ScreenSaver'
readonly title='Nimbral!'
readonly installedName='Nimbral (OpenGL).scr'

for tool in wine wineboot wineserver xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run under xvfb-run"; exit 1; }
[ -f "$dist/Install.exe" ] && [ -f "$dist/glut32.dll" ] ||
  { echo "FAIL: $dist lacks Install.exe or glut32.dll"; exit 1; }

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all
# No offers to download .NET or HTML run-times while the prefix is made.
export WINEDLLOVERRIDES='mscoree,mshtml='
system32=$WINEPREFIX/drive_c/windows/system32
# The folder a user runs Install.exe from, and one that holds nothing.
installFolder=$scratch/dist
emptyFolder=$scratch/empty
mkdir -p "$installFolder" "$emptyFolder"
cp "$dist/Install.exe" "$dist/glut32.dll" "$installFolder/"

cleanUp() {
  timeout 30 wineserver -k >/dev/null 2>&1
  timeout 30 wineserver -w >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanUp EXIT

echo "Making a fresh Wine prefix..."
if ! timeout 180 wineboot -i >"$scratch/wineboot.log" 2>&1 || ! timeout 120 wineserver -w; then
  cat "$scratch/wineboot.log"
  echo "FAIL: no Wine prefix"
  exit 1
fi
read -r screenWidth screenHeight < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')

# --- helpers -----------------------------------------------------------------

why=""
fail() { why=$*; return 1; }

# Starts Install.exe from `folder` with the given arguments in the background;
# `programPid` is then the process to wait for.
start() {
  local folder=$1
  shift
  (cd "$folder" && exec timeout 60 wine "$installFolder/Install.exe" "$@") >"$scratch/program.log" 2>&1 &
  programPid=$!
}

# Waits at most `seconds` for the process; its exit status is `exitStatus`.
finish() {
  local seconds=${1:-30}
  local waited=0
  while kill -0 "$programPid" 2>/dev/null && [ "$waited" -lt $((seconds * 5)) ]; do
    sleep 0.2
    waited=$((waited + 1))
  done
  if kill -0 "$programPid" 2>/dev/null; then
    kill "$programPid" 2>/dev/null
    wait "$programPid" 2>/dev/null
    exitStatus=timeout
    return 1
  fi
  wait "$programPid"
  exitStatus=$?
}

# The id of the X window with exactly this name, waiting at most `seconds`.
# A window that closes during the search makes xdotool fail: search again.
findWindow() {
  local name=$1 seconds=${2:-20} found
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    found=$(timeout 5 xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

windowIsOpen() {
  [ -n "$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}

windowIsGone() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Answers the box with the program's caption by pressing `key`, and waits
# until it has closed, so that the next box found is a new one.
answerBox() {
  local box deadline=$((SECONDS + 10))
  box=$(findWindow "$caption" 20) || fail "no box captioned '$caption' appeared" || return 1
  xdotool key "$1"
  until windowIsGone "$box"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the box did not close on $1" || return 1
    sleep 0.2
  done
}

# Ends a running program through its window with Escape, which exits with 0.
endThroughWindow() {
  xdotool mousemove $((screenWidth / 2)) $((screenHeight / 2))
  xdotool key Escape
  finish 20 || fail "the program did not end on Escape" || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus after Escape"
}

# True when the process ends without a window titled "Nimbral!" ever appearing.
endsWithoutMainWindow() {
  local ticks=0
  while kill -0 "$programPid" 2>/dev/null && [ "$ticks" -lt 150 ]; do
    if windowIsOpen "$title"; then
      fail "the window '$title' opened"
      return 1
    fi
    sleep 0.2
    ticks=$((ticks + 1))
  done
  finish 5 || fail "the program did not end" || return 1
}

# "X,Y WIDTHxHEIGHT" of an X window, as xwininfo reports it.
geometryOf() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
         /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x "," y " " w "x" h}'
}

# The decorations field of the window's Motif hints (0x0: none at all), or nothing.
decorationsOf() {
  xprop -id "$1" _MOTIF_WM_HINTS | awk -F'[=,] *' '/=/ {print $4}'
}

# Waits at most 10 s until the window covers the screen.
waitUntilCovering() {
  local deadline=$((SECONDS + 10)) geometry
  while :; do
    geometry=$(geometryOf "$1")
    [ "$geometry" = "0,0 ${screenWidth}x${screenHeight}" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "window at $geometry" || return 1
    sleep 0.2
  done
}

installed() { [ -e "$system32/$installedName" ] || [ -e "$system32/glut32.dll" ]; }
uninstall() { rm -rf "${system32:?}/$installedName" "$system32/glut32.dll"; }

# --- cases -------------------------------------------------------------------

caseNoStartsTheWindowedProgram() {
  start "$installFolder"
  answerBox n || return 1
  findWindow "$title" 30 >/dev/null || fail "the window '$title' did not open after No" || return 1
  endThroughWindow || return 1
  ! installed || fail "files were installed after No"
}

caseNoLetsTheSwitchDecide() {
  start "$installFolder" /p 1234
  answerBox n || return 1
  endsWithoutMainWindow || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus"
}

# Yes with the default button (Return), then with y: both copy the two files
# and end with 0, without opening the window, whatever the switch.
checkYesInstalls() {
  uninstall
  start "$installFolder" "$@"
  answerBox "$key" || return 1
  endsWithoutMainWindow || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus" || return 1
  cmp -s "$installFolder/Install.exe" "$system32/$installedName" ||
    fail "'$installedName' is not a copy of Install.exe" || return 1
  cmp -s "$installFolder/glut32.dll" "$system32/glut32.dll" ||
    fail "system32/glut32.dll is not a copy of glut32.dll"
}
caseYesWithReturnInstalls() { key=Return checkYesInstalls; }
caseYesWithYInstallsEvenForAScreenSaverStart() { key=y checkYesInstalls /s; }

caseInstalledCopyOpensTheWindow() {
  start "$installFolder"
  findWindow "$title" 30 >/dev/null || fail "the window '$title' did not open" || return 1
  ! windowIsOpen "$caption" || fail "a box appeared although the copy is installed" || return 1
  endThroughWindow
}

caseConfigureShowsTheAboutBox() {
  start "$installFolder" /c
  answerBox Return || return 1
  endsWithoutMainWindow || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus"
}

casePreviewEndsSilently() {
  start "$installFolder" /p 1234
  endsWithoutMainWindow || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus" || return 1
  ! windowIsOpen "$caption" || fail "a box appeared"
}

# The window covers the screen without decorations, and a second screen-saver
# start ends at once while the first runs.
caseScreenSaverCoversTheScreen() {
  start "$installFolder" /s
  local window geometry hints
  window=$(findWindow "$title" 30) || fail "the window '$title' did not open" || return 1
  waitUntilCovering "$window" || { endThroughWindow; return 1; }
  hints=$(decorationsOf "$window")
  [ "$hints" = 0x0 ] || { fail "decorations remain: $hints"; endThroughWindow; return 1; }

  local first=$programPid second
  (cd "$installFolder" && exec timeout 20 wine "$installFolder/Install.exe" /s) >/dev/null 2>&1
  second=$?
  programPid=$first
  [ "$second" = 0 ] || { fail "second /s: exit status $second"; endThroughWindow; return 1; }
  [ "$(timeout 5 xdotool search --onlyvisible --name "^${title}\$" | wc -l)" = 1 ] ||
    { fail "a second window opened"; endThroughWindow; return 1; }
  endThroughWindow
}

# A windowed program holds no lock and has the same title: the screen saver
# restyles its own window, not the older one, and Escape ends it alone.
caseScreenSaverRestylesItsOwnWindow() {
  start "$installFolder"
  local windowedPid=$programPid older before
  older=$(findWindow "$title" 30) || fail "the windowed program's window did not open" || return 1
  sleep 1
  before="$(geometryOf "$older") $(decorationsOf "$older")"
  start "$installFolder" /s
  local own="" window deadline=$((SECONDS + 30))
  until [ -n "$own" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the screen saver's window did not open" || return 1
    sleep 0.2
    for window in $(timeout 5 xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
      [ "$window" = "$older" ] || own=$window
    done
  done
  waitUntilCovering "$own" || return 1
  [ "$(decorationsOf "$own")" = 0x0 ] || fail "the screen saver's window kept its frame" || return 1
  [ "$(geometryOf "$older") $(decorationsOf "$older")" = "$before" ] ||
    fail "the windowed program's window was restyled" || return 1
  endThroughWindow || return 1
  kill -0 "$windowedPid" 2>/dev/null || fail "Escape ended the windowed program too" || return 1
  # Wine gives the keyboard back to the older window when it is clicked.
  programPid=$windowedPid
  xdotool mousemove $((screenWidth / 2)) $((screenHeight / 2)) click 1
  endThroughWindow
}

caseAFolderCountsAsTheInstalledCopy() {
  rm -f "$system32/$installedName"
  mkdir "$system32/$installedName"
  start "$installFolder"
  findWindow "$title" 30 >/dev/null || fail "the window '$title' did not open" || return 1
  ! windowIsOpen "$caption" || fail "a box appeared" || return 1
  endThroughWindow || return 1
  rmdir "$system32/$installedName"
}

# Without Install.exe in the current directory: the copy's error box, then the
# library step, whose copy fails too here: a second box; the end is still 0.
caseMissingFilesShowErrorsAndEndWithZero() {
  uninstall
  start "$emptyFolder"
  answerBox y || return 1
  answerBox Return || return 1
  answerBox Return || return 1
  endsWithoutMainWindow || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus" || return 1
  ! installed || fail "files appeared in system32"
}

# --- run ---------------------------------------------------------------------

passed=0
failed=0
run() {
  local name=$1 began=$SECONDS
  why=""
  if "$name"; then
    echo "PASS: ${name#case} ($((SECONDS - began)) s)"
    passed=$((passed + 1))
  else
    echo "FAIL: ${name#case}: ${why:-failed} ($((SECONDS - began)) s)"
    sed 's/\r$//' "$scratch/program.log" | sed 's/^/    /' | tail -n 20
    failed=$((failed + 1))
    # Whatever is left running would disturb the next case.
    timeout 30 wineserver -k >/dev/null 2>&1
    timeout 30 wineserver -w >/dev/null 2>&1
  fi
}

run caseNoStartsTheWindowedProgram
run caseNoLetsTheSwitchDecide
run caseYesWithReturnInstalls
run caseInstalledCopyOpensTheWindow
run caseConfigureShowsTheAboutBox
run casePreviewEndsSilently
run caseScreenSaverCoversTheScreen
run caseScreenSaverRestylesItsOwnWindow
run caseAFolderCountsAsTheInstalledCopy
run caseYesWithYInstallsEvenForAScreenSaverStart
run caseMissingFilesShowErrorsAndEndWithZero

echo "Wine end-to-end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
