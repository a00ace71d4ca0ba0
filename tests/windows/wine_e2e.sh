#!/usr/bin/env bash
# End-to-end tests of the Windows folder (Install.exe and glut32.dll) under
# Wine, in a fresh prefix, on the X display in DISPLAY (run it under xvfb-run).
# Boxes are read from their live windows by the test build BoxText.exe and
# answered with xdotool; every Wine call has a time limit, so a box nobody
# answers fails its case instead of hanging the run. The picture is read from
# the screen with ImageMagick's import. The control of the picture check is the
# test build SettlingForcedToOne.exe, and the other releases of the update check
# and the first question OlderVersion.exe and NewerVersion.exe, from the build
# folder beside the folder tested (scripts/build-windows.sh makes them all). The checks of what an ordinary
# user meets make a user for the test, and so need root.
#   tests/windows/wine_e2e.sh [folder [CASE...]]   (default: out/windows/dist, every case)
set -uo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/xserver.sh

dist=$(realpath "${1:-out/windows/dist}")
[ "$#" -gt 0 ] && shift
controlProgram=$(dirname "$dist")/build-nimbral/tests/windows/SettlingForcedToOne.exe
# Test builds that stand for an older release, version 0.9, and a later one, 1.1.
olderProgram=$(dirname "$dist")/build-nimbral/tests/windows/OlderVersion.exe
newerProgram=$(dirname "$dist")/build-nimbral/tests/windows/NewerVersion.exe
# The reader of what a live box says (tests/windows/box_text.cpp).
boxReaderBuilt=$(dirname "$dist")/build-nimbral/tests/windows/BoxText.exe
# The late-loading check, its control with the toolchain's own helper, and the
# library they call (tests/windows/late_arguments.cpp); the control of the
# back-buffer check, a plain GLUT program (tests/windows/back_buffer_control.cpp).
lateArguments=$(dirname "$dist")/build-nimbral/tests/windows/LateArguments.exe
lateArgumentsControl=$(dirname "$dist")/build-nimbral/tests/windows/LateArgumentsToolchainHelper.exe
argumentRecordLibrary=$(dirname "$dist")/build-nimbral/tests/windows/ArgumentRecord.dll
backBufferControl=$(dirname "$dist")/build-nimbral/tests/windows/BackBufferControl.exe
# The Linux program and its frame counter, built beside (scripts/test.sh builds
# them first), for the cost of a frame against Linux's.
linuxBuild=$(realpath "${NIMBRAL_LINUX_BUILD:-build}")
# Stand-ins for the screen-saver settings' preview window and for the system's
# notice of a change of monitors.
previewHost=$(dirname "$dist")/build-nimbral/tests/windows/PreviewHost.exe
sendDisplayChange=$(dirname "$dist")/build-nimbral/tests/windows/SendDisplayChange.exe
# Libraries that must never serve the program: a GLU32.dll as a web page could
# leave beside Install.exe, which leaves a file "GLU32.dll.ran" beside itself
# when it runs, and a 64-bit glut32.dll that exports glutInit alone.
plantedLibrary=$(dirname "$dist")/build-nimbral/tests/windows/GLU32.dll
incompleteGlut32=$(dirname "$dist")/build-nimbral/tests/windows/incomplete-glut32/glut32.dll
# A library that a 64-bit program cannot load, from the MinGW packages.
thirtyTwoBitLibrary=/usr/i686-w64-mingw32/lib/zlib1.dll
# Windows' own search order for GLU32.dll: the program's folder first. Wine
# otherwise takes its own library whatever lies there.
readonly plantingOverride='glu32=n,b'
readonly caption='OpenGL Nimbral ScreenSaver'
readonly title='Nimbral!'
readonly installedName='Nimbral (OpenGL).scr'
# How long a preview may take to end once its host or its child has gone: it
# looks every quarter of a second, and Wine's end of a process with a GL context
# takes seconds of its own on a busy machine.
readonly promptEnd=5

for tool in wine wineboot wineserver xdotool xwininfo xprop import convert openbox useradd setpriv; do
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
# The folder a user runs Install.exe from, one that holds nothing, one with
# Install.exe alone, and the control build with its library.
installFolder=$scratch/dist
emptyFolder=$scratch/empty
loneFolder=$scratch/lone
controlFolder=$scratch/control
mkdir -p "$installFolder" "$emptyFolder" "$loneFolder" "$controlFolder"
cp "$dist/Install.exe" "$dist/glut32.dll" "$installFolder/"
cp "$dist/Install.exe" "$loneFolder/"
cp "$dist/glut32.dll" "$controlFolder/"
[ -f "$controlProgram" ] && cp "$controlProgram" "$controlFolder/"
# Where the test's ordinary user can run it too.
boxReader=$scratch/BoxText.exe
[ -f "$boxReaderBuilt" ] && cp "$boxReaderBuilt" "$boxReader"
[ -f "$backBufferControl" ] && cp "$backBufferControl" "$controlFolder/"

windowManager=
# The ordinary user of the permission checks, while it exists.
testUser=
cleanUp() {
  stopWindowManager
  [ -z "$testUser" ] || removeTestUser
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
# What a passing case measured, for the log.
detail=""
shot=0
fail() { why=$*; return 1; }

# Starts `program` by its full path from `folder` with the given arguments in
# the background; `programPid` is then the process to wait for. `runner`, when
# a caller sets it, is the command that runs it as another user.
runner=()
startIn() {
  local folder=$1 program=$2
  shift 2
  boxTexts=""
  (cd "$folder" && exec "${runner[@]}" timeout 120 wine "$program" "$@") >"$scratch/program.log" 2>&1 &
  programPid=$!
}

# Starts the user's Install.exe from `folder`.
start() {
  local folder=$1
  shift
  startIn "$folder" "$installFolder/Install.exe" "$@"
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

# How many boxes with the program's caption show.
boxesShown() { timeout 5 xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | wc -l; }

windowIsGone() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Answers the box with the program's caption by pressing `key`, the pointer
# over it, and waits until it has closed, so that the next box found is a new
# one. A box that shows before Wine has made it the active window does not hear
# a key yet: while it stays open, the key is pressed again every 3 s.
answerBox() {
  local box deadline=$((SECONDS + 30)) pressed=0
  box=$(findWindow "$caption" 60) || fail "no box captioned '$caption' appeared" || return 1
  xdotool mousemove --window "$box" 20 20
  until windowIsGone "$box"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the box did not close on $1" || return 1
    if [ "$SECONDS" -ge "$pressed" ]; then
      xdotool key "$1"
      pressed=$((SECONDS + 3))
    fi
    sleep 0.2
  done
}

# What the boxes of the latest start said, read from their live windows by
# BoxText.exe, run as the user who runs the program: each box's texts, one a
# line, a line feed within a text as \n.
boxTexts=""
readBox() {
  [ -f "$boxReader" ] || fail "no box reader at $boxReaderBuilt" || return 1
  findWindow "$caption" 60 >/dev/null || fail "no box captioned '$caption' appeared" || return 1
  local said
  if [ -n "$testUser" ]; then
    said=$(asTestUser timeout 30 wine "$boxReader" "$caption" 2>/dev/null)
  else
    said=$(timeout 30 wine "$boxReader" "$caption" 2>/dev/null)
  fi || fail "the box could not be read" || return 1
  boxTexts+="${said//$'\r'/}"$'\n'
}

# Reads the box, then answers it with `key`.
answerBoxRead() { readBox && answerBox "$1"; }

# Escape, wherever the pointer is: the program ends with 0.
endWithEscape() {
  xdotool key Escape
  finish 30 || fail "the program did not end on Escape" || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus after Escape"
}

# Ends a running program through its window with Escape, the pointer over it.
endThroughWindow() {
  xdotool mousemove $((screenWidth / 2)) $((screenHeight / 2))
  endWithEscape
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

# The same, and the end is 0; `what`, if given, names the step in a failure.
endsWithZeroWithoutMainWindow() {
  endsWithoutMainWindow || return 1
  [ "$exitStatus" = 0 ] || fail "${1:+$1: }exit status $exitStatus"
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

# Waits at most 30 s until the window covers the screen.
waitUntilCovering() {
  local deadline=$((SECONDS + 30)) geometry
  while :; do
    geometry=$(geometryOf "$1")
    [ "$geometry" = "0,0 ${screenWidth}x${screenHeight}" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "window at $geometry" || return 1
    sleep 0.2
  done
}

installed() { [ -e "$system32/$installedName" ] || [ -e "$system32/glut32.dll" ]; }
uninstall() { rm -rf "${system32:?}/$installedName" "$system32/glut32.dll"; }
# Another release's test build unpacked as Install.exe with glut32.dll into a
# folder of the scratch area, and nothing installed yet.
#   unpackOtherRelease BUILD FOLDER
unpackOtherRelease() {
  [ -f "$1" ] || fail "no test build at $1" || return 1
  mkdir -p "$2"
  cp "$1" "$2/Install.exe"
  cp "$dist/glut32.dll" "$2/"
  uninstall
}

# --- the picture --------------------------------------------------------------

# What the frames leave on screen, read as the X server shows it: `shot` is
# the share of the pixels whose brightest channel is above 12 % grey, and
# `shotSum` a checksum of the whole picture. `target` is "root" (the screen
# saver covers the screen) or a window id (nothing covers the windowed program).
readPicture() {
  import -window "$1" ppm:"$scratch/shot.ppm" 2>/dev/null || return 1
  shotSum=$(md5sum <"$scratch/shot.ppm")
  shot=$(convert "$scratch/shot.ppm" -separate -evaluate-sequence max -threshold 12% -format '%[fx:mean]' info:)
}

# The dots alone light about 0.8 % of the picture; while they move, their
# trails light more than that again.
readonly trailsShown=0.015
readonly darkAwayFromTheDots=0.02
readonly trailsBeyondTheFade=0.025
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
showsTrails() { readPicture "$1" && above "$shot" "${2:-$trailsShown}"; }

# Waits until the moving picture shows trails (lighting more than `lit`, by
# default trailsShown), pauses the motion with Space, and waits until the
# picture stands still: the dots drawn again in place, and whatever the fade
# leaves of the rest. `shot` is then its lit share.
pausedPicture() {
  local target=$1 lit=${2:-$trailsShown} lastSum=""
  wait_until 60 showsTrails "$target" "$lit" || fail "no trails on screen (lit share $shot)" || return 1
  detail="lit share $shot in motion"
  xdotool key space
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    readPicture "$target" || return 1
    if [ "$shotSum" = "$lastSum" ]; then
      detail="$detail, $shot paused"
      return 0
    fi
    lastSum=$shotSum
    sleep 0.5
  done
  fail "the paused picture did not stand still in 30 s (lit share $shot)"
}

# Starts `program` from `folder` (with /s, or in a window without), pauses its
# picture, and ends it with Escape; `shot` is the paused picture's lit share.
pictureOf() {
  local folder=$1 program=$2 mode=${3:-} lit=${4:-}
  startIn "$folder" "$program" ${mode:+"$mode"}
  local window target
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  target=$window
  if [ -n "$mode" ]; then
    waitUntilCovering "$window" || { endThroughWindow; return 1; }
    target=root
  fi
  # The keys go where the pointer is.
  xdotool mousemove $((screenWidth / 2)) $((screenHeight / 2))
  pausedPicture "$target" $lit || { endThroughWindow; return 1; }
  endThroughWindow
}

# --- a window manager ---------------------------------------------------------

startWindowManager() {
  start_window_manager "$scratch/openbox.log" || fail "openbox did not start (its log above)"
  windowManager=$window_manager_pid
}

stopWindowManager() {
  [ -n "$windowManager" ] || return 0
  kill "$windowManager" 2>/dev/null
  wait "$windowManager" 2>/dev/null
  windowManager=
}

# --- cases -------------------------------------------------------------------

caseNoStartsTheWindowedProgram() {
  start "$installFolder"
  answerBox n || return 1
  findWindow "$title" 60 >/dev/null || fail "the window '$title' did not open after No" || return 1
  endThroughWindow || return 1
  ! installed || fail "files were installed after No"
}

caseNoLetsTheSwitchDecide() {
  uninstall
  start "$installFolder" /c
  answerBox n || return 1
  answerBox Return || return 1
  endsWithZeroWithoutMainWindow
}

# A build numbered 1.1.0 (the test build NewerVersion.exe, unpacked as
# Install.exe with glut32.dll) names its own version in the first question.
caseFirstQuestionNamesTheRunningVersion() {
  local folder=$scratch/newer
  unpackOtherRelease "$newerProgram" "$folder" || return 1
  # A switch that ends the program silently once the question is answered No.
  startIn "$folder" "$folder/Install.exe" /C
  answerBoxRead n || return 1
  endsWithZeroWithoutMainWindow || return 1
  boxSaid 'Nimbral ScreenSaver 1.1.0 is not currently installed.' ||
    fail "the question said: $(windowTexts | grep -F Nimbral)" || return 1
  detail=$(windowTexts | grep -F 'Nimbral ScreenSaver' | cut -c 1-60)
}

# A double-click made twice: two starts within a second show one question. The
# start that finds the other asking ends by itself with 0, the question still
# the only box; Yes to it installs, and ends with 0.
caseTwoStartsWithinASecondAskOnce() {
  uninstall
  start "$installFolder"
  local first=$programPid second ended="" other deadline=$((SECONDS + 60))
  (cd "$installFolder" && exec timeout 120 wine "$installFolder/Install.exe") >"$scratch/second.log" 2>&1 &
  second=$!
  findWindow "$caption" 60 >/dev/null || fail "no question appeared" || return 1
  until [ -n "$ended" ]; do
    if ! kill -0 "$first" 2>/dev/null; then
      ended=$first other=$second
    elif ! kill -0 "$second" 2>/dev/null; then
      ended=$second other=$first
    fi
    [ "$(boxesShown)" -le 1 ] || fail "two questions showed" || return 1
    [ -n "$ended" ] || [ "$SECONDS" -lt "$deadline" ] || fail "neither start ended while one asked" || return 1
    sleep 0.2
  done
  wait "$ended"
  local status=$?
  [ "$status" = 0 ] || fail "the second start ended with $status" || return 1
  [ "$(boxesShown)" = 1 ] || fail "$(boxesShown) boxes showed once the second start ended" || return 1
  programPid=$other
  answerBox y || return 1
  endsWithZeroWithoutMainWindow "after Yes" || return 1
  cmp -s "$installFolder/Install.exe" "$system32/$installedName" || fail "Yes did not install"
}

# Yes with the default button (Return), then with y: both copy the two files
# and end with 0, without opening the window, whatever the switch, and without
# asking for the administrator's approval. Started from
# the folder `from` (by default the files' own) by the program's full path.
checkYesInstalls() {
  uninstall
  WINEDEBUG=+exec start "${from:-$installFolder}" "$@"
  answerBox "$key" || return 1
  endsWithZeroWithoutMainWindow || return 1
  ! grep -q 'verb=L"runas"' "$scratch/program.log" ||
    fail "the administrator's approval was asked for, though the system folder is writable" || return 1
  cmp -s "$installFolder/Install.exe" "$system32/$installedName" ||
    fail "'$installedName' is not a copy of Install.exe" || return 1
  cmp -s "$installFolder/glut32.dll" "$system32/glut32.dll" ||
    fail "system32/glut32.dll is not a copy of glut32.dll"
}
caseYesWithReturnInstalls() { key=Return checkYesInstalls; }
caseYesWithYInstallsEvenForAScreenSaverStart() { key=y checkYesInstalls /s; }
# "Run as administrator" starts a program in the system folder: the files are
# taken from the program's own folder all the same.
caseYesInstallsWhenStartedFromTheSystemFolder() { key=y from=$system32 checkYesInstalls; }

caseInstalledCopyOpensTheWindow() {
  start "$installFolder"
  findWindow "$title" 60 >/dev/null || fail "the window '$title' did not open" || return 1
  ! windowIsOpen "$caption" || fail "a box appeared although the copy is installed" || return 1
  endThroughWindow
}

caseConfigureShowsTheAboutBox() {
  start "$installFolder" /c
  answerBox Return || return 1
  endsWithZeroWithoutMainWindow
}

# --- the settings' preview ----------------------------------------------------

# Under Wine a child window of another process never shows on screen, so the
# preview is judged by what its host sees (PreviewHost.exe, a stand-in for the
# settings' window, answers one line per command: tests/windows/preview_host.cpp)
# and by the buffer swaps that Wine's WGL trace reports of the saver.

# Starts the host; `hostHandle` is its window, in decimal, as /p takes it.
startPreviewHost() {
  local line
  coproc previewHostIo { exec timeout 120 wine "$previewHost" 2>"$scratch/host.log"; }
  previewHostPid=$previewHostIo_PID
  read -r -t 60 line <&"${previewHostIo[0]}" || fail "the preview host did not start" || return 1
  line=${line%$'\r'}
  hostHandle=${line#host }
  [ "$line" = "host $hostHandle" ] || fail "the preview host said '$line'"
}

# Sends one command to the host; `reply` is its answer.
askHost() {
  reply=""
  { echo "$1" 1>&"${previewHostIo[1]}"; } 2>/dev/null && read -r -t 20 reply <&"${previewHostIo[0]}" || return 1
  reply=${reply%$'\r'}
}

endPreviewHost() {
  [ -n "${previewHostIo_PID:-}" ] || return 0
  askHost destroy
  wait "$previewHostPid" 2>/dev/null
}

# Starts `program` with the preview switch and the arguments given, tracing its
# buffer swaps.
startPreview() { WINEDEBUG=+wgl startIn "$emptyFolder" "$@"; }

swapsSoFar() { grep -c 'trace:wgl:glxdrv_wglSwapBuffers' "$scratch/program.log"; }
swapsPass() { [ "$(swapsSoFar)" -gt "$1" ]; }
# Frames keep coming: 10 more swaps within 20 s.
keepsSwapping() {
  wait_until 20 swapsPass $(($(swapsSoFar) + 10)) || fail "no frames swapped $1"
}
# No swap for a whole second, seen within 15 s.
stopsSwapping() {
  local before deadline=$((SECONDS + 15))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$programPid" 2>/dev/null || { fail "the preview ended $1"; return 1; }
    before=$(swapsSoFar)
    sleep 1
    [ "$(swapsSoFar)" = "$before" ] && return 0
  done
  fail "frames went on swapping $1"
}

# The host sees one child window, of `program`, covering its client area of `size`.
hostShowsChild() { askHost children && [ "$reply" = "client $2; $1 0,0 $2" ]; }
waitForChild() {
  wait_until 30 hostShowsChild "$1" "$2" || fail "the host saw '$reply', not a child of $1 at $2"
}

# The installed copy, as the settings start it: its child covers the host's
# client area and follows its size; it swaps frames while the host shows, none
# while it is minimised, and again once restored; keys and clicks on the host
# are the host's; the full screen saver starts beside it; and it ends with 0
# promptly after its host's end, and after its child's alone.
checkPreviewEnds() {
  local how=$1
  startPreviewHost || return 1
  startPreview "$system32/$installedName" /p "$hostHandle"
  waitForChild "$installedName" 152x112 || return 1
  askHost "$how" || fail "the host did not answer '$how'" || return 1
  finish $promptEnd || fail "the preview did not end within $promptEnd s of '$how'" || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus after '$how'"
}
casePreviewDrawsInTheSettingsWindow() {
  startPreviewHost || return 1
  startPreview "$system32/$installedName" "/p:$hostHandle"
  waitForChild "$installedName" 152x112 || return 1
  keepsSwapping "in the host's window" || return 1
  askHost "resize 320 240" && waitForChild "$installedName" 320x240 || return 1

  askHost minimise && stopsSwapping "while the host was minimised" || return 1
  askHost restore && keepsSwapping "once the host was restored" || return 1

  local hostWindow
  hostWindow=$(findWindow "Preview host" 20) || fail "the host's window is not on screen" || return 1
  xdotool mousemove --window "$hostWindow" 100 100 click 1 click 3 key Escape space b
  keepsSwapping "after keys and clicks on the host" || return 1

  local preview=$programPid
  startIn "$emptyFolder" "$system32/$installedName" /s
  local window
  window=$(findWindow "$title" 60) || fail "/s did not open beside the preview" || return 1
  waitUntilCovering "$window" || { endThroughWindow; return 1; }
  endThroughWindow || return 1
  programPid=$preview
  kill -0 "$programPid" 2>/dev/null || fail "the preview ended with the screen saver" || return 1
  askHost destroy
  finish $promptEnd || fail "the preview did not end within $promptEnd s of its host" || return 1
  [ "$exitStatus" = 0 ] || fail "exit status $exitStatus after the host's end" || return 1
  wait "$previewHostPid" 2>/dev/null
  checkPreviewEnds close-child || return 1
  endPreviewHost
}

# A preview never offers to install: the settings start previews of files
# wherever they lie. And a handle that names no settings' window ends it
# silently, 0: none, one that is no number, one of a window gone, the desktop
# window (whose child would be a full-screen window of its own) and a
# message-only window.
checkEndsSilentlyOn() {
  local handle
  for handle in "$@"; do
    # Word splitting gives the switch and the handle as two arguments.
    # shellcheck disable=SC2086
    startPreview "$system32/$installedName" $handle
    endsWithoutMainWindow || { why="$handle: $why"; return 1; }
    [ "$exitStatus" = 0 ] || fail "$handle: exit status $exitStatus" || return 1
    ! windowIsOpen "$caption" || fail "$handle: a box appeared" || return 1
  done
}
casePreviewShowsNoBoxAndEndsSilentlyOnBadHandles() {
  startPreviewHost || return 1
  local closed=$hostHandle desktop messageOnly
  askHost not-hosts && read -r desktop messageOnly <<<"$reply" && [ -n "$messageOnly" ] ||
    fail "the preview host said '$reply' of windows that are no host" || return 1
  uninstall
  startPreview "$installFolder/Install.exe" /p "$hostHandle"
  waitForChild Install.exe 152x112 || return 1
  ! windowIsOpen "$caption" || fail "a box appeared for a preview of a copy not installed" || return 1
  askHost close-child
  finish 5 || fail "the preview did not end with its child" || return 1
  cp "$installFolder/Install.exe" "$system32/$installedName"
  cp "$installFolder/glut32.dll" "$system32/"
  checkEndsSilentlyOn "/p $desktop" "/p:$messageOnly" || return 1
  detail="the desktop window $desktop and a message-only window $messageOnly refused"
  askHost destroy
  wait "$previewHostPid" 2>/dev/null
  checkEndsSilentlyOn '/p' '/p 0' '/p:0' '/p 12ab' "/p $closed" "/p:$closed"
}

# The window covers the screen without decorations, and a second screen-saver
# start ends at once while the first runs. `program` is started from `folder`
# with `switch` (by default Install.exe from its folder with /s).
checkScreenSaverCoversTheScreen() {
  local folder=${1:-$installFolder} program=${2:-$installFolder/Install.exe} switch=${3:-/s}
  startIn "$folder" "$program" "$switch"
  local window geometry hints
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  waitUntilCovering "$window" || { endThroughWindow; return 1; }
  hints=$(decorationsOf "$window")
  [ "$hints" = 0x0 ] || { fail "decorations remain: $hints"; endThroughWindow; return 1; }

  local first=$programPid second
  (cd "$folder" && exec timeout 20 wine "$program" /s) >/dev/null 2>&1
  second=$?
  programPid=$first
  [ "$second" = 0 ] || { fail "/s beside $switch: exit status $second"; endThroughWindow; return 1; }
  [ "$(timeout 5 xdotool search --onlyvisible --name "^${title}\$" | wc -l)" = 1 ] ||
    { fail "a second window opened"; endThroughWindow; return 1; }
  endThroughWindow
}
caseScreenSaverCoversTheScreen() { checkScreenSaverCoversTheScreen; }

# The test's X server swaps at once whatever interval the program asks for, as
# drivers without vertical sync do: the screen saver keeps the display's pace
# itself, at most 62 frames a second over 10 s, counted in Wine's WGL trace.
# Over the same 10 s its CPU a swap is at most twice the Linux program's,
# measured right after on the same screen: the frame's path under Wine is the
# one on Linux, not one that copies the window into a texture each frame
# (which cost five times as much). Wine's Mesa reads the Unix environment, not
# the one the program sets its rasterizer threads in, so both run with one.
caseScreenSaverSwapsAtMostAtTheDisplaysRateAndCostsAtMostTwiceLinux() {
  [ -x "$linuxBuild/nimbral" ] && [ -x "$linuxBuild/tools/frame_rate" ] ||
    fail "no Linux program and frame counter in $linuxBuild: build them first" || return 1
  LP_NUM_THREADS=1 WINEDEBUG=+wgl startIn "$emptyFolder" "$installFolder/Install.exe" /s
  local window
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  # Past the start, whose first frames come before the swaps are found out.
  wait_until 60 swapsPass 20 || { endThroughWindow; fail "no frames swapped"; return 1; }
  local saver before began swaps elapsed ticks
  saver=$(xdotool getwindowpid "$window") || { endThroughWindow; fail "no process for the window"; return 1; }
  before=$(swapsSoFar)
  ticks=$(cpu_ticks "$saver")
  began=$(date +%s.%N)
  sleep 10
  swaps=$(($(swapsSoFar) - before))
  ticks=$(($(cpu_ticks "$saver") - ticks))
  elapsed=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  endThroughWindow || return 1
  above "$swaps" 0 || fail "no frames swapped over 10 s" || return 1
  ! above "$swaps" "$(awk -v t="$elapsed" 'BEGIN { print 62 * t }')" ||
    fail "$swaps swaps in $elapsed s: faster than 62 a second" || return 1
  local wineCost linuxCost
  wineCost=$(awk -v n="$ticks" -v s="$swaps" -v hz="$(getconf CLK_TCK)" 'BEGIN { print 1000 * n / hz / s }')
  linuxCost=$(linuxCostOfASwap) || return 1
  detail="$swaps swaps in $elapsed s; CPU a swap $wineCost ms under Wine, $linuxCost ms on Linux"
  ! above "$wineCost" "$(awk -v l="$linuxCost" 'BEGIN { print 2 * l }')" ||
    fail "CPU a swap $wineCost ms under Wine, more than twice Linux's $linuxCost ms"
}

# The Linux program's CPU a swap in ms, as a screen saver on the test's screen
# for 10 s past its first frames (counted from the server's damage reports).
linuxCostOfASwap() {
  LP_NUM_THREADS=1 "$linuxBuild/nimbral" /s >"$scratch/linux.log" 2>&1 &
  local linux=$! window rate ticks
  window=$(findWindow "$title" 30) || { kill "$linux"; wait "$linux"; fail "the Linux program's window did not open"; return 1; }
  wait_until 30 drawsFrames "$window" || { kill "$linux"; wait "$linux"; fail "the Linux program drew nothing"; return 1; }
  ticks=$(cpu_ticks "$linux")
  rate=$("$linuxBuild/tools/frame_rate" "$window" 10)
  ticks=$(($(cpu_ticks "$linux") - ticks))
  kill "$linux"
  wait "$linux" 2>/dev/null
  above "$rate" 0 || fail "the Linux program drew no frames over 10 s" || return 1
  awk -v n="$ticks" -v r="$rate" -v hz="$(getconf CLK_TCK)" 'BEGIN { print 1000 * n / hz / 10 / r }'
}
drawsFrames() { above "$("$linuxBuild/tools/frame_rate" "$1" 0.5)" 0; }

# Where a plain GLUT program finds the back buffer kept across swaps, the
# screen saver keeps its trails there: no copy of the window into a texture a
# frame, over 60 frames past its start, in Wine's trace of every GL call.
# Where it is truly lost, it copies each frame.
caseScreenSaverCopiesNoTextureAFrameWhereTheBackBufferIsKept() {
  local kept
  kept=$(cd "$controlFolder" && timeout 60 wine "$controlFolder/BackBufferControl.exe" 2>/dev/null | sed 's/\r$//')
  case $kept in
  kept* | lost*) ;;
  *) fail "the plain GLUT program could not tell the back buffer: '$kept'"; return 1 ;;
  esac
  WINEDEBUG=trace+opengl,+wgl startIn "$emptyFolder" "$installFolder/Install.exe" /s
  findWindow "$title" 60 >/dev/null || fail "the window '$title' did not open" || return 1
  wait_until 60 swapsPass 20 || { endThroughWindow; fail "no frames swapped"; return 1; }
  local swaps copies
  swaps=$(swapsSoFar)
  copies=$(copiesSoFar)
  wait_until 60 swapsPass $((swaps + 60)) || { endThroughWindow; fail "fewer than 60 frames"; return 1; }
  swaps=$(($(swapsSoFar) - swaps))
  copies=$(($(copiesSoFar) - copies))
  endThroughWindow || return 1
  detail="the control: back buffer $kept; $copies texture copies in $swaps frames"
  case $kept in
  kept*) [ "$copies" = 0 ] || fail "$copies texture copies in $swaps frames, though the back buffer is kept" ;;
  lost*) [ "$copies" -ge "$swaps" ] || fail "$copies texture copies in $swaps frames, though the back buffer is lost" ;;
  esac
}
copiesSoFar() { grep -c 'trace:opengl:glCopyTexSubImage2D' "$scratch/program.log"; }

# ArgumentRecord.dll in the system folder, late-loaded the program's way:
# every argument of a call that loads it, of a call through the loading
# trampoline once more and of a call once resolved arrives bit for bit. The
# same program with the toolchain's own helper loses some, or the check could
# not see the fault.
caseLateLoadedCallsGetTheirArgumentsAsMade() {
  cp "$argumentRecordLibrary" "$system32/"
  local status
  (cd "$emptyFolder" && timeout 60 wine "$lateArguments") 2>/dev/null | sed 's/\r$//' >"$scratch/program.log"
  status=$?
  [ "$status" = 0 ] && [ "$(grep -c 'every argument as made' "$scratch/program.log")" = 3 ] ||
    fail "exit status $status: $(grep -v 'as made$' "$scratch/program.log" | head -n 1)" || return 1
  (cd "$emptyFolder" && timeout 60 wine "$lateArgumentsControl") 2>/dev/null | sed 's/\r$//' >"$scratch/control.log"
  rm -f "$system32/ArgumentRecord.dll"
  grep -q '^first call: argument .* arrived as' "$scratch/control.log" ||
    fail "the control with the toolchain's helper lost no argument: $(head -n 1 "$scratch/control.log")"
}

# A windowed program holds no lock and has the same title: the screen saver
# restyles its own window, not the older one, and after clicks on it Escape
# ends it alone, not the window beneath.
caseScreenSaverRestylesItsOwnWindow() {
  start "$installFolder"
  local windowedPid=$programPid older before
  older=$(findWindow "$title" 60) || fail "the windowed program's window did not open" || return 1
  # Drawing on, with its window placed and framed as it stays.
  wait_until 60 showsTrails "$older" || fail "no trails in the windowed program (lit share $shot)" || return 1
  before="$(geometryOf "$older") $(decorationsOf "$older")"
  start "$installFolder" /s
  local own="" window deadline=$((SECONDS + 60))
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
  clickCentreAndCorner
  endWithEscape || return 1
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
  findWindow "$title" 60 >/dev/null || fail "the window '$title' did not open" || return 1
  ! windowIsOpen "$caption" || fail "a box appeared" || return 1
  endThroughWindow || return 1
  rmdir "$system32/$installedName"
}

clickCentreAndCorner() {
  xdotool mousemove $((screenWidth / 2)) $((screenHeight / 2)) click 1
  xdotool mousemove $((screenWidth - 1)) $((screenHeight - 1)) click 1
}

# Under a window manager, the keys go to the window it has given the focus:
# the screen saver's, a moment after it shows (a key pressed before that
# moment goes to the window that had the focus, as it would on any desktop).
hasTheKeyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
waitForTheKeyboard() {
  [ -z "$windowManager" ] || wait_until 10 hasTheKeyboard "$1" ||
    fail "the screen saver's window never got the keyboard"
}

# The screen saver keeps the keys whatever the user clicks: Escape ends it, the
# pointer left where the last click was.
checkEscapeEndsTheScreenSaver() {
  local clicks=$1
  start "$installFolder" /s
  local window
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  waitUntilCovering "$window" || { endThroughWindow; return 1; }
  waitForTheKeyboard "$window" || { endThroughWindow; return 1; }
  if [ "$clicks" != none ]; then
    clickCentreAndCorner
    waitForTheKeyboard "$window" || { endThroughWindow; return 1; }
  fi
  endWithEscape
}
caseEscapeEndsTheScreenSaverAfterClicks() { checkEscapeEndsTheScreenSaver centreAndCorner; }

# Under a window manager, at start and after clicks alike.
caseEscapeEndsTheScreenSaverUnderOpenbox() {
  startWindowManager || return 1
  local result=0
  checkEscapeEndsTheScreenSaver none && checkEscapeEndsTheScreenSaver centreAndCorner || result=1
  stopWindowManager
  return "$result"
}

# Paused, the installed screen saver (as Windows starts it) and the windowed
# program show the dots alone, the rest faded to black, as on Linux.
caseScreenSaverPictureFadesToTheDots() {
  pictureOf "$emptyFolder" "$system32/$installedName" /s || return 1
  above "$darkAwayFromTheDots" "$shot" || fail "paused, $shot of the screen is above 12 % grey"
}
caseWindowedPictureFadesToTheDots() {
  pictureOf "$emptyFolder" "$installFolder/Install.exe" || return 1
  above "$darkAwayFromTheDots" "$shot" || fail "paused, $shot of the window is above 12 % grey"
}

# The control: in a build whose fades "settle after one frame", old trails are
# never faded again, and the same check finds them in both modes.
caseControlWithFadesSettledAfterOneFrameKeepsItsTrails() {
  [ -f "$controlFolder/SettlingForcedToOne.exe" ] || fail "no control build at $controlProgram" || return 1
  local mode details=""
  for mode in /s windowed; do
    # Paused once its trails light more than a faded picture may: at the
    # display's pace they may just have begun when trails first show.
    pictureOf "$controlFolder" "$controlFolder/SettlingForcedToOne.exe" "${mode#windowed}" \
      "$trailsBeyondTheFade" || return 1
    above "$shot" "$darkAwayFromTheDots" || fail "$mode: the check missed trails that never fade ($shot)" || return 1
    details="$details${details:+; }$mode: $detail"
  done
  detail=$details
}

# --- folders, updates and the shell's verb -------------------------------------

# Install.exe and glut32.dll unpacked into `folder`, started there by the full
# path and answered Yes: both installed, byte for byte.
checkInstallsFrom() {
  local folder=$scratch/$1
  mkdir -p "$folder"
  cp "$dist/Install.exe" "$dist/glut32.dll" "$folder/"
  uninstall
  startIn "$folder" "$folder/Install.exe"
  answerBox y || return 1
  endsWithZeroWithoutMainWindow "$1" || return 1
  cmp -s "$folder/Install.exe" "$system32/$installedName" ||
    fail "$1: '$installedName' is not a copy of Install.exe" || return 1
  cmp -s "$folder/glut32.dll" "$system32/glut32.dll" || fail "$1: system32/glut32.dll is not a copy of glut32.dll"
}
# Folders no ANSI code page of an English Windows can name: a Russian user's
# Downloads, and a Chinese user's.
caseInstallsFromFoldersNamedOutsideTheCodePage() {
  checkInstallsFrom 'Загрузки' && checkInstallsFrom '下载'
}

# An older release installed first (the test build OlderVersion.exe, unpacked
# as Install.exe with glut32.dll), then the current Install.exe: it offers the
# replacement; No leaves the older copy and runs on in its window; Yes while
# the settings' preview runs it says to close them; Yes replaces it and ends;
# after that, the same version offers nothing.
caseOlderInstalledCopyIsOfferedForReplacement() {
  local older=$scratch/older
  unpackOtherRelease "$olderProgram" "$older" || return 1
  startIn "$older" "$older/Install.exe"
  answerBox y || return 1
  endsWithoutMainWindow || return 1
  cmp -s "$older/Install.exe" "$system32/$installedName" || fail "the older build was not installed" || return 1

  start "$installFolder"
  answerBox n || return 1
  findWindow "$title" 60 >/dev/null || fail "the window did not open after No" || return 1
  endThroughWindow || return 1
  cmp -s "$older/Install.exe" "$system32/$installedName" || fail "No replaced the older copy" || return 1

  # While the settings' preview runs the older copy, the copy over it is
  # refused: the box says to close the settings.
  startPreviewHost || return 1
  startPreview "$system32/$installedName" /p "$hostHandle"
  local preview=$programPid
  waitForChild "$installedName" 152x112 || return 1
  start "$installFolder"
  answerBox y || return 1
  answerBoxRead Return || return 1
  endsWithZeroWithoutMainWindow "the older copy in use" || return 1
  boxSaid "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder." \
    'Close the Screen Saver Settings (their preview runs the installed copy), then run Install.exe again.' ||
    fail "the older copy in use: the box said: $(windowTexts | grep -F Error | head -n 1)" || return 1
  detail="in use: $(windowTexts | grep -F Error | head -n 1 | cut -c 70-130)"
  cmp -s "$older/Install.exe" "$system32/$installedName" || fail "the copy in use was replaced" || return 1
  askHost destroy
  programPid=$preview
  finish $promptEnd || fail "the preview did not end with its host" || return 1
  wait "$previewHostPid" 2>/dev/null

  start "$installFolder"
  answerBox y || return 1
  endsWithZeroWithoutMainWindow "after Yes" || return 1
  cmp -s "$installFolder/Install.exe" "$system32/$installedName" || fail "Yes did not replace the older copy" ||
    return 1

  start "$installFolder"
  findWindow "$title" 60 >/dev/null || fail "the window did not open with the same version installed" || return 1
  ! windowIsOpen "$caption" || fail "a box appeared for the same version" || return 1
  endThroughWindow
}

# Explorer's verb for a screen saver, behind double-click and "Test", runs the
# installed file with "/S": the screen saver covers the screen and holds the
# lock, as with /s.
caseShellVerbUpperCaseSStartsTheScreenSaver() {
  checkScreenSaverCoversTheScreen "$emptyFolder" "$system32/$installedName" /S
}

# Every other upper-case switch still ends silently.
caseUpperCaseCEndsSilently() {
  start "$installFolder" /C
  endsWithZeroWithoutMainWindow || return 1
  ! windowIsOpen "$caption" || fail "a box appeared"
}

# --- the program's own file, its library and failed copies -----------------------

# The texts of the boxes the latest start showed, as readBox read them.
windowTexts() { printf '%s' "$boxTexts"; }
# Whether the boxes of the latest start, read while they showed, said all of the given parts.
boxSaid() {
  local texts part
  texts=$(windowTexts)
  for part in "$@"; do
    grep -qF -- "$part" <<<"$texts" || return 1
  done
}

# Started without glut32.dll at hand, from a folder that holds one (which the
# installer must not take), and again with only the screen saver installed: our
# box names glut32.dll, tells the user to extract the whole zip file (with
# Windows' reason where the library would not load), nothing is installed, no
# window opens and the end is 0. The installed screen saver, its library gone,
# says to run the installer again, and nothing of a zip.
checkOurBoxWithoutGlut32() {
  local from=$1 what=$2
  shift 2
  startIn "$from" "$loneFolder/Install.exe"
  answerBoxRead Return || return 1
  endsWithZeroWithoutMainWindow "$what" || return 1
  boxSaid "Nimbral can't find glut32.dll" "$@" ||
    fail "$what: the box said: $(windowTexts | grep -F glut32 | head -n 1)" || return 1
  detail="${detail}${detail:+; }$what: $(windowTexts | grep -F glut32 | head -n 1 | cut -c 1-110)"
  [ ! -e "$system32/glut32.dll" ] || fail "$what: glut32.dll was installed"
}
caseWithoutGlut32OurBoxNamesItAndEndsWithZero() {
  uninstall
  checkOurBoxWithoutGlut32 "$installFolder" "nothing installed" 'Extract the whole zip file first' || return 1
  [ ! -e "$system32/$installedName" ] || fail "the screen saver was installed without its library" || return 1
  cp "$loneFolder/Install.exe" "$system32/$installedName"
  # Wine words the reason "Module not found."; Windows "The specified module could not be found.".
  checkOurBoxWithoutGlut32 "$emptyFolder" "the screen saver installed alone" 'glut32.dll, the GLUT library' \
    'ot found' 'Extract the whole zip file first' &&
    checkOwnBoxForGlut32 "the installed copy, its library gone" "Nimbral can't find glut32.dll" 'ot found' \
      'Run Install.exe again from the folder where you extracted Nimbral, and answer Yes' &&
    { ! boxSaid 'zip' || fail "the installed copy's box speaks of a zip: $(windowTexts)"; }
  local result=$?
  [ "$result" != 0 ] || detail="$detail; installed: $(windowTexts | grep -o 'Run Install.exe again[^.]*')"
  uninstall
  return "$result"
}

# A browser saves a second download as "Install (1).exe". Alone in its folder
# with glut32.dll, and again beside an older Install.exe over an older installed
# copy: answered Yes, the installed copy is the program that ran, byte for byte;
# the question names both versions as the about box does.
caseRenamedDownloadInstallsItself() {
  [ -f "$olderProgram" ] || fail "no older build at $olderProgram" || return 1
  local folder=$scratch/downloads renamed
  renamed="$folder/Install (1).exe"
  mkdir -p "$folder"
  cp "$dist/Install.exe" "$renamed"
  cp "$dist/glut32.dll" "$folder/"
  uninstall
  startIn "$folder" "$renamed"
  answerBox y || return 1
  endsWithZeroWithoutMainWindow "alone" || return 1
  cmp -s "$renamed" "$system32/$installedName" || fail "alone: the installed copy is not the program" || return 1
  cmp -s "$folder/glut32.dll" "$system32/glut32.dll" || fail "alone: glut32.dll was not installed" || return 1

  cp "$olderProgram" "$folder/Install.exe"
  cp "$olderProgram" "$system32/$installedName"
  startIn "$folder" "$renamed"
  answerBoxRead y || return 1
  endsWithZeroWithoutMainWindow "beside Install.exe" || return 1
  boxSaid "An older Nimbral ScreenSaver (0.9.0) is installed" "replace it with 1.0.0?" ||
    fail "the question said: $(windowTexts | grep -F 'An older' | head -n 1)" || return 1
  cmp -s "$renamed" "$system32/$installedName" ||
    fail "beside Install.exe: the installed copy is not the program that ran"
}

# --- libraries beside the program and in the system folder -------------------------

# Fails when the planted GLU32.dll ran in `folder` (its file "GLU32.dll.ran",
# in whatever case Wine names it).
plantedLibraryNeverRan() {
  local ran
  ran=$(find "$1" -maxdepth 1 -iname 'glu32.dll.ran')
  [ -z "$ran" ] || fail "the GLU32.dll beside the program ran ${2:-}"
}

# A GLU32.dll left beside Install.exe, with Windows' search order: the
# program started plainly draws its window, and the screen saver covers the
# screen, and neither runs it. (The start made with "runas" is checked as the
# ordinary user.)
caseAPlantedLibraryBesideTheProgramNeverRuns() {
  [ -f "$plantedLibrary" ] || fail "no planted library at $plantedLibrary" || return 1
  local folder=$scratch/planted window
  mkdir -p "$folder"
  cp "$dist/Install.exe" "$dist/glut32.dll" "$plantedLibrary" "$folder/"
  cp "$dist/Install.exe" "$system32/$installedName"
  cp "$dist/glut32.dll" "$system32/"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$plantingOverride" startIn "$folder" "$folder/Install.exe"
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  wait_until 60 showsTrails "$window" || { fail "no trails in the window (lit share $shot)"; endThroughWindow; return 1; }
  endThroughWindow || return 1
  plantedLibraryNeverRan "$folder" "in the windowed program" || return 1
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$plantingOverride" \
    checkScreenSaverCoversTheScreen "$folder" "$folder/Install.exe" /s || return 1
  plantedLibraryNeverRan "$folder" "in the screen saver"
}

# What the installed screen saver's start from the system folder said of a
# glut32.dll there that it cannot use: its own box, answered, and the end 0.
checkOwnBoxForGlut32() {
  local what=$1
  shift
  startIn "$emptyFolder" "$system32/$installedName" /s
  answerBoxRead Return || { why="$what: $why"; return 1; }
  endsWithZeroWithoutMainWindow "$what" || return 1
  boxSaid "$@" || fail "$what: the box said: $(windowTexts | grep -F glut32 | head -n 1)" || return 1
  ! boxSaid '%1' || fail "$what: the box shows %1: $(windowTexts | grep -F '%1' | head -n 1)" || return 1
  ! grep -qi 'c06d007f' "$scratch/program.log" || fail "$what: a late import raised its exception"
}

# Install.exe run again beside its glut32.dll, the same version installed and
# the system folder's glut32.dll `state` ("is missing", "cannot be used"):
# Yes puts it back, byte for byte.
checkRepaired() {
  local what=$1 state=$2
  start "$installFolder"
  answerBoxRead y || { why="$what: $why"; return 1; }
  endsWithZeroWithoutMainWindow "$what" || return 1
  boxSaid "its GLUT library glut32.dll $state" || fail "$what: the question said: $(windowTexts | grep -F glut32)" ||
    return 1
  cmp -s "$dist/glut32.dll" "$system32/glut32.dll" || fail "$what: glut32.dll was not put back"
}

# A glut32.dll in the system folder that a 64-bit program cannot load (a text,
# a 32-bit library), that lacks what Nimbral calls, or none at all: the
# installed screen saver says so in its own box, and Install.exe run again
# repairs it, after which the screen saver starts. One beside Install.exe that
# cannot be loaded is never copied, and nothing is installed.
caseBrokenGlut32IsExplainedRepairedAndNeverCopied() {
  [ -f "$incompleteGlut32" ] || fail "no incomplete glut32.dll at $incompleteGlut32" || return 1
  cp "$dist/Install.exe" "$system32/$installedName"
  echo 'not a library' >"$system32/glut32.dll"
  # Wine's reason is "Bad EXE format for %1.", with the file's name put in.
  checkOwnBoxForGlut32 "a text" "Nimbral can't use the GLUT library C:" 'system32' \
    'Windows could not load it.' 'glut32.dll.' \
    'Run Install.exe again from the folder where you extracted Nimbral, and answer Yes' || return 1
  detail="a text: $(windowTexts | grep -F glut32 | head -n 1 | cut -c 1-130)"
  checkRepaired "a text" "cannot be used" || return 1
  if [ -f "$thirtyTwoBitLibrary" ]; then
    cp "$thirtyTwoBitLibrary" "$system32/glut32.dll"
    checkRepaired "a 32-bit library" "cannot be used" || return 1
  else
    detail="$detail; no 32-bit library at $thirtyTwoBitLibrary"
  fi
  rm "$system32/glut32.dll"
  checkRepaired "none" "is missing" || return 1
  startIn "$emptyFolder" "$system32/$installedName" /s
  findWindow "$title" 60 >/dev/null || fail "the screen saver did not open once repaired" || return 1
  endThroughWindow || return 1

  cp "$incompleteGlut32" "$system32/glut32.dll"
  checkOwnBoxForGlut32 "glutInit alone" 'It is not a complete GLUT library: a part Nimbral draws with is missing.\nMissing: glut' \
    'Run Install.exe again from the folder where you extracted Nimbral' || return 1
  detail="$detail; glutInit alone: $(windowTexts | grep -F 'Missing:' | head -n 1 | cut -c 1-150)"

  local folder=$scratch/broken-beside
  mkdir -p "$folder"
  cp "$dist/Install.exe" "$folder/"
  echo 'not a library' >"$folder/glut32.dll"
  uninstall
  startIn "$folder" "$folder/Install.exe"
  answerBoxRead Return || return 1
  endsWithZeroWithoutMainWindow "beside Install.exe" || return 1
  # Extracting the same download again would give the same file.
  boxSaid "Nimbral can't use the GLUT library Z:" 'The file is damaged, or it is not a 64-bit Windows library.' \
    'Download Nimbral again' ||
    fail "beside Install.exe: the box said: $(windowTexts | grep -F glut32 | head -n 1)" || return 1
  ! installed || fail "beside Install.exe: something was installed"
}

# --- an ordinary user -------------------------------------------------------------

# As root, Wine ignores a file's read-only mark and every folder's permissions:
# what a user meets is seen as a user made for the test, in a prefix of its own.
userHome=
userSystem32=
makeTestUser() {
  [ "$(id -u)" = 0 ] || fail "making a user for the test needs root" || return 1
  testUser=nimbral-wine-$$
  userHome=$scratch/user-home
  userSystem32=$userHome/prefix/drive_c/windows/system32
  chmod 711 "$scratch"
  useradd --no-create-home --home-dir "$userHome" --shell /bin/sh --user-group "$testUser" ||
    { testUser=; fail "no user for the test"; return 1; }
  mkdir -p "$userHome/Downloads"
  # xvfb-run lets in only who holds its cookie.
  [ -z "${XAUTHORITY:-}" ] || cp "$XAUTHORITY" "$userHome/.Xauthority"
  chown -R "$testUser:$testUser" "$userHome"
  chmod 700 "$userHome"
  asTestUser timeout 180 wineboot -i >"$scratch/user-wineboot.log" 2>&1 &&
    asTestUser timeout 120 wineserver -w || fail "no Wine prefix for the test's user"
}
# The command that runs what follows it as the test's user, in that user's
# prefix, with the Wine trace asked for now.
setTestUserRunner() {
  runner=(setpriv --reuid="$testUser" --regid="$testUser" --init-groups
    env -i HOME="$userHome" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XAUTHORITY="$userHome/.Xauthority"
    WINEPREFIX="$userHome/prefix" WINEARCH=win64 WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES")
}
asTestUser() { local runner; setTestUserRunner; "${runner[@]}" "$@"; }
startAsTestUser() { local runner; setTestUserRunner; startIn "$@"; }
removeTestUser() {
  [ -n "$testUser" ] || return 0
  asTestUser timeout 30 wineserver -k >/dev/null 2>&1
  asTestUser timeout 30 wineserver -w >/dev/null 2>&1
  local pid
  for pid in $(pgrep -u "$testUser" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
  userdel "$testUser" 2>/dev/null || echo "FAIL: the test's user $testUser could not be removed"
  testUser=
}

# An older copy installed and marked read-only (attrib +r): the newer program,
# answered Yes, replaces it with itself. Then a system folder the user cannot
# write to: the program starts itself once with the verb "runas", for the
# administrator's approval; that start, refused all the same (Wine has no User
# Account Control, and runs it as the same user), shows the box with its line,
# Windows' reason on a line of its own and what to do, and glut32.dll is not
# copied without the program. A GLU32.dll beside it never runs meanwhile.
checkAsOrdinaryUser() {
  local folder=$userHome/Downloads renamed
  renamed="$folder/Install (1).exe"
  cp "$dist/Install.exe" "$renamed"
  cp "$dist/glut32.dll" "$folder/"
  cp "$olderProgram" "$folder/Install.exe"
  cp "$olderProgram" "$userSystem32/$installedName"
  chown -R "$testUser:$testUser" "$folder" "$userSystem32/$installedName"
  asTestUser timeout 60 wine attrib +r "C:\\windows\\system32\\$installedName" >/dev/null 2>&1
  asTestUser test ! -w "$userSystem32/$installedName" ||
    fail "attrib +r did not mark the installed copy read-only" || return 1
  startAsTestUser "$folder" "$renamed"
  answerBox y || return 1
  endsWithZeroWithoutMainWindow "read-only copy" || return 1
  ! boxSaid "Installation Error" || fail "read-only copy: $(windowTexts | grep -F Error | head -n 1)" || return 1
  cmp -s "$renamed" "$userSystem32/$installedName" || fail "the read-only older copy was not replaced" || return 1

  rm -f "$userSystem32/$installedName" "$userSystem32/glut32.dll"
  chmod a-w "$userSystem32"
  cp "$plantedLibrary" "$folder/"
  chown "$testUser:$testUser" "$folder/GLU32.dll"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$plantingOverride" WINEDEBUG=+exec startAsTestUser "$folder" "$renamed"
  answerBox y || return 1
  # The start made with the verb "runas", which Wine runs as the same user, is
  # refused too, and says so in its exit status: the user's own start shows the box.
  answerBoxRead Return || return 1
  endsWithZeroWithoutMainWindow "unwritable folder" || return 1
  local elevated
  elevated=$(sed 's/\r$//' "$scratch/program.log" | grep 'SHELL_execute.*verb=L"runas"')
  [ "$(grep -c . <<<"$elevated")" = 1 ] && grep -qF 'Install (1).exe" parm=L"/install"' <<<"$elevated" ||
    fail "not one start of the program itself with \"runas\": '$elevated'" || return 1
  # Wine words the reason as "Access denied.", Windows as "Access is denied.".
  boxSaid "Installation Error: Can't copy 'Nimbral (OpenGL).scr' to system folder.\\nAccess" \
    'Run Install (1).exe as an administrator: right-click it and choose "Run as administrator".' ||
    fail "the box said: $(windowTexts | grep -F Error | head -n 1)" || return 1
  detail="the box said: $(windowTexts | grep -F Error | head -n 1)"
  [ ! -e "$userSystem32/glut32.dll" ] || fail "glut32.dll was copied without the program" || return 1
  plantedLibraryNeverRan "$folder" "in the start made with \"runas\""
}
caseAsAnOrdinaryUserReadOnlyCopyReplacedAndFailedCopyExplained() {
  [ -f "$olderProgram" ] || fail "no older build at $olderProgram" || return 1
  local result=0
  makeTestUser && checkAsOrdinaryUser || result=1
  [ -z "$userSystem32" ] || chmod u+w "$userSystem32" 2>/dev/null
  removeTestUser
  return "$result"
}

# --- two monitors ---------------------------------------------------------------

readonly wineX11Driver='HKCU\Software\Wine\X11 Driver'
readonly monitorSize=1280x1024

restartWine() {
  timeout 30 wineserver -k >/dev/null 2>&1
  timeout 30 wineserver -w >/dev/null 2>&1
}

# Wine reads the monitors through Xinerama only when told (through XRandR, its
# default, it sees one wide monitor), and only in processes started afterwards.
readMonitorsThroughXinerama() {
  if [ "$1" = yes ]; then
    timeout 60 wine reg add "$wineX11Driver" /v UseXRandR /t REG_SZ /d N /f
  else
    timeout 60 wine reg delete "$wineX11Driver" /v UseXRandR /f
  fi >/dev/null 2>&1
  restartWine
}

# Runs the check given on a virtual X server of its own: one 2560 x 1024 screen
# split into two monitors side by side, the primary at the X offset `primaryAt`
# and the other at `otherAt`, over a white root. Wine places the primary at
# (0, 0), so with the primary on the right the other lies at negative
# coordinates. The check runs in a subshell, so that the server, DISPLAY and
# their end stay its own; `why` and `detail` come back through files.
onTwoMonitors() {
  local status
  primaryAt=$1 otherAt=$2
  shift 2
  rm -f "$scratch/why" "$scratch/detail"
  (
    start_xserver -screen 0 2560x1024x24 || { echo "no X server of 2560 x 1024" >"$scratch/why"; exit 1; }
    # The monitor made first is Xinerama's first head, which Wine takes as the primary.
    { xrandr --setmonitor primary "1280/338x1024/270+$primaryAt+0" none &&
      xrandr --setmonitor other "1280/338x1024/270+$otherAt+0" none &&
      xsetroot -solid white; } >/dev/null 2>&1 ||
      { echo "the screen could not be split into monitors" >"$scratch/why"; exit 1; }
    local result=0
    "$@" || { result=1; echo "$why" >"$scratch/why"; }
    echo "$detail" >"$scratch/detail"
    # Nothing of Wine may outlive the server it draws on.
    restartWine
    exit "$result"
  )
  status=$?
  detail=$(cat "$scratch/detail" 2>/dev/null)
  [ "$status" = 0 ] || fail "$(cat "$scratch/why" 2>/dev/null)"
}

# `lit` and `white`, the share of the pixels of the monitor at the X offset
# given whose brightest channel is above 12 % grey, and whose darkest is above
# 90 %: the root shows white, a cover black, the cloud lit dots on black.
readMonitor() {
  local shares
  shares=$(convert "$scratch/screen.ppm" -crop "$monitorSize+$1+0" +repage -separate \
    \( -clone 0-2 -evaluate-sequence max -threshold 12% \) \
    \( -clone 0-2 -evaluate-sequence min -threshold 90% \) \
    -delete 0-2 -format '%[fx:mean] ' info:) || return 1
  read -r lit white <<<"$shares"
}

# The primary shows the cloud and no root; the other is black from edge to edge.
readonly rootShown=0.001
readonly cloudShown=0.005
everyMonitorCovered() {
  import -window root ppm:"$scratch/screen.ppm" 2>/dev/null || return 1
  readMonitor "$primaryAt" || return 1
  primaryLit=$lit primaryWhite=$white
  readMonitor "$otherAt" || return 1
  otherLit=$lit otherWhite=$white
  above "$rootShown" "$primaryWhite" && above "$primaryLit" "$cloudShown" &&
    above "$rootShown" "$otherWhite" && [ "$otherLit" = 0 ]
}
waitUntilEveryMonitorCovered() {
  local deadline=$((SECONDS + 60))
  until everyMonitorCovered; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$1: primary lit $primaryLit, white $primaryWhite; other monitor lit $otherLit, white $otherWhite" ||
      return 1
    sleep 0.5
  done
}

# What Wine tells a window manager of the other monitor's cover: above other
# windows, and no taskbar button.
coverIsAboveWithoutTaskbarButton() {
  local window
  for window in $(timeout 5 xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    [ "$(geometryOf "$window")" = "$otherAt,0 $monitorSize" ] || continue
    xprop -id "$window" _NET_WM_STATE 2>/dev/null |
      grep -q '_NET_WM_STATE_ABOVE.*_NET_WM_STATE_SKIP_TASKBAR\|_NET_WM_STATE_SKIP_TASKBAR.*_NET_WM_STATE_ABOVE' &&
      return 0
  done
  return 1
}

windowAt() { [ "$(geometryOf "$1")" = "$2" ]; }

coversOfTheOtherMonitor() {
  local window count=0
  for window in $(timeout 5 xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    windowAt "$window" "$otherAt,0 $monitorSize" && count=$((count + 1))
  done
  echo "$count"
}

# Ends the program after a failed check; `why` keeps the check's reason.
endAfterFailure() {
  local reason=$why
  endWithEscape
  why=$reason
  return 1
}

# /s covers both monitors: the cloud's window the primary, where it always
# stood, and a black window the other. A click on the other leaves every
# monitor covered, and Escape, the pointer still there, ends the program with 0.
checkEveryMonitorCovered() {
  start "$installFolder" /s
  local window
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  wait_until 30 windowAt "$window" "$primaryAt,0 $monitorSize" ||
    { fail "the cloud's window is at $(geometryOf "$window")"; endAfterFailure; return 1; }
  waitUntilEveryMonitorCovered "after start" || { endAfterFailure; return 1; }
  detail="primary lit $primaryLit"
  coverIsAboveWithoutTaskbarButton ||
    { fail "no cover of the other monitor above the rest without a taskbar button"; endAfterFailure; return 1; }
  xdotool mousemove $((otherAt + 640)) 512 click 1
  waitUntilEveryMonitorCovered "after a click on the other monitor" || { endAfterFailure; return 1; }
  # Told that the monitors changed (Wine does not notice it by itself), it covers
  # every monitor once, and keeps the keys after a click on the cover.
  timeout 30 wine "$sendDisplayChange" >/dev/null 2>&1 || { fail "the display change was not sent"; endAfterFailure; return 1; }
  waitUntilEveryMonitorCovered "after a display change" || { endAfterFailure; return 1; }
  [ "$(coversOfTheOtherMonitor)" = 1 ] ||
    { fail "$(coversOfTheOtherMonitor) covers of the other monitor after a display change"; endAfterFailure; return 1; }
  xdotool mousemove $((otherAt + 640)) 512 click 1
  endWithEscape
}

caseScreenSaverCoversEveryMonitor() {
  readMonitorsThroughXinerama yes
  local result=1 primaryLeft
  if onTwoMonitors 0 1280 checkEveryMonitorCovered; then
    primaryLeft=$detail
    if onTwoMonitors 1280 0 checkEveryMonitorCovered; then
      result=0
      detail="primary on the left: $primaryLeft; on the right: $detail"
    else
      why="the other monitor on the left: $why"
    fi
  fi
  readMonitorsThroughXinerama no
  return "$result"
}

# Paused, once its picture stands still, the windowed program rests: under 3 %
# of a core over 3 s. Wine runs the Windows process as a Linux one, which
# /proc counts the CPU time of; the window names it.
caseWindowedRestsOncePausedAndSettled() {
  startIn "$emptyFolder" "$installFolder/Install.exe"
  local window pid ticks hz
  window=$(findWindow "$title" 60) || fail "the window '$title' did not open" || return 1
  pid=$(xdotool getwindowpid "$window" 2>/dev/null)
  [ -n "$pid" ] || { endThroughWindow; fail "the window names no process"; return 1; }
  xdotool mousemove $((screenWidth / 2)) $((screenHeight / 2))
  wait_until 60 showsTrails "$window" || { endThroughWindow; fail "no trails on screen"; return 1; }
  xdotool key space
  # Each try takes a third of a second more: some 40 s at most, within the
  # program's time limit.
  wait_until 10 cpu_at_rest "$pid" || { endThroughWindow; fail "paused, it never rests"; return 1; }
  ticks=$(cpu_ticks_over "$pid" 3) || { endThroughWindow; fail "the program ended"; return 1; }
  hz=$(getconf CLK_TCK)
  detail="$ticks clock ticks of $((3 * hz)) in 3 s at rest"
  if [ $((ticks * 100)) -ge $((3 * 3 * hz)) ]; then
    endThroughWindow
    fail "at rest, it used $ticks clock ticks of $((3 * hz)) in 3 s"
    return 1
  fi
  endThroughWindow
}

# --- run ---------------------------------------------------------------------

passed=0
failed=0
run() {
  local name=$1 began=$SECONDS
  why=""
  detail=""
  if "$name"; then
    echo "PASS: ${name#case} ($((SECONDS - began)) s${detail:+; $detail})"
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

cases=(
  caseNoStartsTheWindowedProgram
  caseNoLetsTheSwitchDecide
  caseFirstQuestionNamesTheRunningVersion
  caseTwoStartsWithinASecondAskOnce
  caseYesWithReturnInstalls
  caseInstalledCopyOpensTheWindow
  caseConfigureShowsTheAboutBox
  casePreviewDrawsInTheSettingsWindow
  casePreviewShowsNoBoxAndEndsSilentlyOnBadHandles
  caseScreenSaverCoversTheScreen
  caseScreenSaverSwapsAtMostAtTheDisplaysRateAndCostsAtMostTwiceLinux
  caseScreenSaverCopiesNoTextureAFrameWhereTheBackBufferIsKept
  caseLateLoadedCallsGetTheirArgumentsAsMade
  caseScreenSaverPictureFadesToTheDots
  caseWindowedPictureFadesToTheDots
  caseWindowedRestsOncePausedAndSettled
  caseControlWithFadesSettledAfterOneFrameKeepsItsTrails
  caseEscapeEndsTheScreenSaverAfterClicks
  caseScreenSaverRestylesItsOwnWindow
  caseAFolderCountsAsTheInstalledCopy
  caseYesWithYInstallsEvenForAScreenSaverStart
  caseYesInstallsWhenStartedFromTheSystemFolder
  caseWithoutGlut32OurBoxNamesItAndEndsWithZero
  caseRenamedDownloadInstallsItself
  caseAPlantedLibraryBesideTheProgramNeverRuns
  caseBrokenGlut32IsExplainedRepairedAndNeverCopied
  caseAsAnOrdinaryUserReadOnlyCopyReplacedAndFailedCopyExplained
  caseInstallsFromFoldersNamedOutsideTheCodePage
  caseOlderInstalledCopyIsOfferedForReplacement
  caseShellVerbUpperCaseSStartsTheScreenSaver
  caseUpperCaseCEndsSilently
  caseScreenSaverCoversEveryMonitor
  # Last: once openbox has gone, the X server sends keys nowhere until a
  # window takes the focus, and the boxes of other cases would not hear them.
  caseEscapeEndsTheScreenSaverUnderOpenbox
)
# Cases named on the command line run alone, after the installation they need.
if [ "$#" -gt 0 ]; then
  cases=(caseYesWithReturnInstalls "$@")
fi
for name in "${cases[@]}"; do
  run "$name"
done

echo "Wine end-to-end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
