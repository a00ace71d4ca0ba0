#!/usr/bin/env bash
# Nimbral, as the package installs it, under MATE's real screen saver
# (mate-screensaver) with openbox, on an X server of its own, in a session bus
# of its own, with Nimbral as the only saver:
#  - activated, Nimbral is started from MATE's own folder and the screen shows
#    its picture; deactivated, it has ended within 5 s and nothing of it is left;
#  - locked, a key brings up MATE's unlock dialog and MATE stops Nimbral while
#    it shows; cancelled, Nimbral goes on drawing; unlocked with the password,
#    Nimbral ends.
# MATE never locks for root, so everything runs as a user made for the test,
# with a password, and removed again at the end.
#   tests/package/mate_e2e.sh      (as root, with the package installed)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xserver.sh"

for tool in mate-screensaver mate-screensaver-command dbus-run-session gsettings openbox \
            xdotool xwininfo convert useradd chpasswd setpriv; do
  command -v "$tool" >/dev/null || { echo "FAIL mate: $tool is missing"; exit 1; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP mate: making a user with a password needs root"; exit 0; }
readonly hack=/usr/libexec/xscreensaver/nimbral
[ -x "$hack" ] || { echo "FAIL mate: $hack is not installed"; exit 1; }

scratch=$(mktemp -d)
chmod 755 "$scratch"
user=nimbral-mate-$$
password=Nimbral-$RANDOM-$RANDOM
home=$scratch/home
# Whatever the session left (the bus, dconf's service): every process of the
# test's own user, by its id.
endUsersProcesses() {
  local pid
  for pid in $(pgrep -u "$user" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
  wait_until 10 usersProcessesGone
}
usersProcessesGone() { ! pgrep -u "$user" >/dev/null 2>&1; }
finish() {
  stop_xserver
  endUsersProcesses
  # The user goes only once none of its processes is left.
  userdel "$user" || echo "FAIL mate: the test's user $user could not be removed"
  rm -rf "$scratch"
}
trap finish EXIT
useradd --no-create-home --home-dir "$home" --shell /bin/sh --user-group "$user" || exit 1
echo "$user:$password" | chpasswd || exit 1
mkdir -p "$home" "$scratch/runtime"
chown "$user:$user" "$home" "$scratch/runtime"
chmod 700 "$home" "$scratch/runtime"

failures=0
why=""
fail() { why=$*; return 1; }
# How long a saver may take to end once its host ends it: at once, but a busy
# machine may not run it for a second or more.
promptEnd=5

# A command as the test's user, in the session's environment. MATE's daemon
# crashes on --activate unless the desktop is MATE.
asUser() {
  setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$scratch/runtime" PATH=/usr/bin:/bin \
    XDG_CURRENT_DESKTOP=MATE DBUS_SESSION_BUS_ADDRESS="${bus:-}" "$@"
}

busKnown() { [ -s "$home/bus" ]; }
daemonAnswers() { asUser timeout 5 mate-screensaver-command --query >/dev/null 2>&1; }

# The session: a bus of its own, Nimbral as MATE's only saver, locking as asked
# (true or false), and the daemon in the foreground of the bus's session.
startSession() {
  start_xserver -screen 0 1024x768x24 || fail "no X server" || return 1
  trap finish EXIT  # start_xserver set its own
  start_window_manager "$scratch/openbox.log" || fail "openbox did not start" || return 1
  bus=""
  rm -f "$home/bus"
  start_client setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$scratch/runtime" PATH=/usr/bin:/bin \
    XDG_CURRENT_DESKTOP=MATE LOCK="$1" BUS_FILE="$home/bus" \
    dbus-run-session -- sh -c '
      gsettings set org.mate.screensaver mode single &&
      gsettings set org.mate.screensaver themes "[\"screensavers-nimbral\"]" &&
      gsettings set org.mate.screensaver lock-enabled "$LOCK" &&
      gsettings set org.mate.screensaver idle-activation-enabled false &&
      echo "$DBUS_SESSION_BUS_ADDRESS" >"$BUS_FILE" &&
      exec mate-screensaver --no-daemon --debug' >"$scratch/daemon.log" 2>&1
  wait_until 20 busKnown || fail "the session bus did not start" || return 1
  bus=$(cat "$home/bus")
  wait_until 30 daemonAnswers || fail "mate-screensaver did not answer"
}

# The test user's Nimbral processes, one id a line. MATE runs the entry's
# command as written, "nimbral -s", from the first of its own folders that has
# the program: PATH has no part in it.
savers() { pgrep -u "$user" -x nimbral || true; }
oneSaver() { [ "$(savers | wc -l)" -eq 1 ]; }
noSaver() { [ -z "$(savers)" ]; }

# Pixels of Nimbral's colours (bright and far from grey) on the whole screen.
colouredPixels() {
  convert x:root -colorspace HSL -channel G -separate +channel -threshold 40% \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
screenShowsNimbral() { [ "$(colouredPixels)" -ge 50 ]; }

state() { awk '{print $3}' "/proc/$1/stat" 2>/dev/null; }
stopped() { [ "$(state "$1")" = T ]; }
running() { local s; s=$(state "$1"); [ -n "$s" ] && [ "$s" != T ]; }

screenshot() { import -window root "$scratch/screen.png" 2>/dev/null; }
differsFrom() {
  screenshot
  [ "$(compare -metric AE "$1" "$scratch/screen.png" null: 2>&1 | cut -d' ' -f1)" -gt 50 ]
}
# The unlock dialog's own word, passed on to the daemon's log, that it asks for
# the password.
promptsAsked() { grep -c 'Setting prompt to: Password' "$scratch/daemon.log"; }
promptedSince() { [ "$(promptsAsked)" -gt "$1" ]; }

runCase() {
  local name=$1
  why=""
  if "$name"; then
    echo "PASS mate: $name"
  else
    echo "FAIL mate: $name: $why"
    grep -i -E 'command|job|nimbral' "$scratch/daemon.log" 2>/dev/null | tail -n 8 | sed 's/^/  /'
    ps -u "$user" -o pid=,stat=,args= | sed 's/^/  process: /'
    failures=$((failures + 1))
  fi
  stop_xserver
  endUsersProcesses
  wait_until 5 noSaver
}

caseActivateAndDeactivate() {
  startSession false || return 1
  asUser mate-screensaver-command --activate >/dev/null 2>&1
  wait_until 20 oneSaver || fail "no Nimbral ran after --activate" || return 1
  local pid
  pid=$(savers)
  [ "$(readlink "/proc/$pid/exe")" = /usr/bin/nimbral ] || fail "not the installed program" || return 1
  tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
    fail "MATE handed over no window" || return 1
  wait_until 30 screenShowsNimbral || fail "the screen does not show the cloud ($(colouredPixels) coloured pixels)" ||
    return 1
  asUser mate-screensaver-command --deactivate >/dev/null 2>&1
  wait_for_exit "$pid" $promptEnd || fail "still running $promptEnd s after --deactivate" || return 1
  # Once ended, it is gone as soon as MATE has reaped it.
  wait_until $promptEnd noSaver || fail "a Nimbral is left: $(savers | tr '\n' ' ')" || return 1
  ! xwininfo -name 'Nimbral!' >/dev/null 2>&1 || fail "a window of Nimbral's own is left"
}

caseLockDialogStopsAndResumes() {
  local prompts
  startSession true || return 1
  asUser mate-screensaver-command --lock >/dev/null 2>&1
  wait_until 20 oneSaver || fail "no Nimbral ran after --lock" || return 1
  local pid
  pid=$(savers)
  wait_until 30 screenShowsNimbral || fail "the locked screen does not show the cloud" || return 1
  # A key asks for the unlock dialog; MATE stops the saver while it shows.
  xdotool key shift
  wait_until 20 stopped "$pid" || fail "no unlock dialog stopped Nimbral after a key" || return 1
  xdotool key Escape
  wait_until 20 running "$pid" || fail "Nimbral was not continued after the dialog was cancelled" || return 1
  screenshot
  cp "$scratch/screen.png" "$scratch/before.png"
  wait_until 20 differsFrom "$scratch/before.png" || fail "the picture stands still after the dialog" || return 1
  # The password unlocks the screen, and MATE ends the saver. It is typed once
  # the dialog asks for it: keys before that are lost.
  prompts=$(promptsAsked)
  xdotool key shift
  wait_until 20 stopped "$pid" || fail "no unlock dialog the second time" || return 1
  wait_until 20 promptedSince "$prompts" || fail "the dialog did not ask for the password" || return 1
  xdotool type --delay 50 "$password"
  xdotool key Return
  wait_for_exit "$pid" 20 || fail "Nimbral still runs 20 s after the password was given" || return 1
  wait_until $promptEnd noSaver || fail "a Nimbral is left after unlocking"
}

# MATE's preferences start the preview's saver before they lay the preview out,
# so its window changes size right after Nimbral starts: Nimbral's drawing
# follows it, and the preview shows the cloud.
drawingFillsHost() {
  local host=$1 inside
  inside=$(xwininfo -children -id "$host" 2>/dev/null | awk '/^     0x/ {print $1; exit}')
  [ -n "$inside" ] || return 1
  [ "$(windowSize "$inside")" = "$(windowSize "$host")" ]
}
windowSize() { xwininfo -id "$1" 2>/dev/null | awk '/^  Width/ {w = $2} /^  Height/ {h = $2} END {print w "x" h}'; }
windowShowsNimbral() {
  [ "$(import -window "$1" png:- 2>/dev/null | convert png:- -colorspace HSL -channel G -separate +channel \
        -threshold 40% -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0)" -ge 20 ]
}

casePreferencesPreview() {
  startSession false || return 1
  start_client asUser mate-screensaver-preferences >"$scratch/preferences.log" 2>&1
  wait_until 30 oneSaver || fail "the preferences started no Nimbral for their preview" || return 1
  local pid host
  pid=$(savers)
  host=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [ -n "$host" ] || fail "the preview handed over no window" || return 1
  wait_until 20 drawingFillsHost "$host" ||
    fail "the drawing is $(windowSize "$(xwininfo -children -id "$host" | awk '/^     0x/ {print $1; exit}')"), the preview $(windowSize "$host")" ||
    return 1
  wait_until 30 windowShowsNimbral "$host" || fail "the preview does not show the cloud"
}

runCase caseActivateAndDeactivate
runCase casePreferencesPreview
runCase caseLockDialogStopsAndResumes
[ "$failures" -eq 0 ] || { echo "FAIL mate: $failures case(s) failed"; exit 1; }
echo "PASS mate: all cases"
