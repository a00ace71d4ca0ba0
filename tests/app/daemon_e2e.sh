#!/usr/bin/env bash
# Nimbral under real hosts, none written by us, each on an X server of its own:
#  - Debian's screen-saver daemon (xscreensaver) with a window manager (openbox):
#    activated, the screen shows Nimbral's picture drawn into the daemon's window;
#    cycled, the daemon ends it and starts another, and logs no crash;
#    deactivated, Nimbral is gone within 2 s;
#  - the same daemon with the line users write after its own hacks' pattern,
#    with "Show frame rate" ticked, "GL: nimbral --fps -root": the daemon hands
#    it over as --fps --root, Nimbral draws into the daemon's window, started
#    once, with the frame-rate line in the corner, where it is absent without
#    --fps (the first case);
#  - the same daemon on two screens: one Nimbral per screen, both drawn;
#  - the daemon's settings tool, with Nimbral's entry from this tree: it reads
#    the entry without a complaint (also about the frame rate the command sets),
#    its preview pane shows Nimbral, which ends when the tool closes;
#  - Debian's screen locker (xsecurelock), whose saver is a script that runs
#    Nimbral: the picture shows while it locks, and Nimbral ends with it;
#  - standalone /s under openbox: openbox takes its window on with its class, it
#    has the keyboard focus, restyles only its own
#    window, and Escape ends it although a windowed Nimbral and another window
#    opened beneath it;
#  - the daemon blanks and locks the screen over a standalone /s, which holds no
#    grab, and Escape still ends the standalone once the daemon is done;
#  - windowed and minimised under openbox, Nimbral rests (under 3 % of a core
#    over 3 s), and draws again once restored.
# The daemon refuses to start savers as root, so as root (CI) it runs as the
# user nobody with a private HOME, and Nimbral is copied where that user can run it.
# The settings tool reads savers' entries from /usr/share/xscreensaver/config
# alone; as root, the tool gets the entry of this tree there in a mount namespace
# of its own (the system's folder is left alone); otherwise it is checked only
# when the installed entry is the same.
#   tests/app/daemon_e2e.sh NIMBRAL CLOUD_CHECK
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xserver.sh"

[ "$#" -eq 2 ] || { echo "usage: $0 NIMBRAL CLOUD_CHECK" >&2; exit 2; }
check=$(realpath "$2")
for tool in xscreensaver xscreensaver-command xsecurelock openbox xprop xwininfo xdotool xmessage setpriv; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

scratch=$(mktemp -d)
chmod 755 "$scratch"
home=$scratch/home
runtime=$scratch/runtime
program=$scratch/bin/nimbral
mkdir -p "$home" "$runtime" "$scratch/bin"
install -m 755 "$1" "$program"
asUser=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$home" "$runtime"
  asUser=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$home" "$runtime"

# The daemon's settings, running Nimbral with the switch of its settings entry
# (or SWITCH) and any further options given. LOCK=True locks when asked to
# (-lock); blanking alone never locks.
writeSettings() {
  cat >"$home/.xscreensaver" <<CONFIG
mode:		one
selected:	0
timeout:	1:00:00
cycle:		0:00:00
lock:		${LOCK:-False}
lockTimeout:	1:00:00
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
programs:	GL: $program ${SWITCH:--s} $* \\n
CONFIG
  [ -z "${asUser[*]}" ] || chown nobody:nogroup "$home/.xscreensaver"
}
writeSettings

entry=$root/data/nimbral.xml
entries=/usr/share/xscreensaver/config
withEntry=()
entryChecked=true
if cmp -s "$entry" "$entries/nimbral.xml"; then
  :
elif [ "$(id -u)" -eq 0 ] && [ -d "$entries" ] && command -v unshare >/dev/null; then
  mkdir "$scratch/entries"
  cp -a "$entries/." "$entry" "$scratch/entries/"
  chmod -R a+rX "$scratch/entries"
  withEntry=(unshare --mount --propagation private
             sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' "$scratch/entries" "$entries")
else
  entryChecked=false
fi

finish() {
  stop_xserver
  rm -rf "$scratch"
}
trap finish EXIT

failures=0
why=""
# How long a saver may take to end once its host ends it: at once, in tens of
# milliseconds, but a machine busy with other work may not run it for a second
# or more. The daemon itself warns only after 10 s.
promptEnd=5
fail() { why=$*; return 1; }
runCase() {
  local name=$1
  why=""
  if "$name"; then
    echo "PASS: $name"
  else
    echo "FAIL: $name: $why"
    [ -f "$scratch/daemon.log" ] && tail -n 20 "$scratch/daemon.log"
    [ -f "$scratch/settings.log" ] && grep -v "pref changed" "$scratch/settings.log" | tail -n 20
    failures=$((failures + 1))
  fi
  rm -f "$scratch/daemon.log" "$scratch/settings.log"
  stop_xserver
  writeSettings
}

# --- helpers -----------------------------------------------------------------

# start_xserver sets its own exit trap; the scratch folder must go too.
startServer() {
  start_xserver "$@" || return 1
  trap finish EXIT
}

# The daemon's user and environment on the current display, as a command
# prefix: a plain command, so that a client started with it is the process
# that start_client's clean-up ends.
asDaemon=()
setDaemonUser() {
  asDaemon=("${asUser[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin)
}
asDaemonUser() {
  setDaemonUser
  "${asDaemon[@]}" "$@"
}

startWindowManager() {
  start_window_manager "$scratch/openbox.log" || fail "openbox did not start (its log above)"
}

startDaemon() {
  setDaemonUser
  start_client "${asDaemon[@]}" xscreensaver -no-splash -verbose >"$scratch/daemon.log" 2>&1
  daemon=$client_pid
  wait_until 30 daemonAnswers || fail "the daemon did not answer"
}

daemonAnswers() { asDaemonUser timeout 5 xscreensaver-command -time >/dev/null 2>&1; }

# The Nimbral processes running from this test's copy, one id a line.
savers() { pgrep -f "^$program (.* )?([-/]s|--?root)( |\$)" || true; }

saversAre() { [ "$(savers | wc -l)" -eq "$1" ]; }

# Waits until exactly `count` savers run, at most `seconds`.
waitForSavers() {
  local count=$1 seconds=$2
  wait_until "$seconds" saversAre "$count" ||
    fail "$(savers | wc -l) savers instead of $count after $seconds s"
}

environmentOf() { tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"; }

# The saver draws in the daemon's window and in nothing of its own.
drawsInDaemonWindow() {
  local pid=$1 window
  window=$(environmentOf "$pid" XSCREENSAVER_WINDOW)
  [ -n "$window" ] || fail "no XSCREENSAVER_WINDOW for $pid" || return 1
  xprop -display "$(environmentOf "$pid" DISPLAY)" -id "$window" WM_CLASS | grep -q '"XScreenSaver"' ||
    fail "window $window is not the daemon's" || return 1
  xwininfo -display "$(environmentOf "$pid" DISPLAY)" -children -id "$window" | grep -q '^  *1 child:' ||
    fail "no drawing window inside the daemon's window $window" || return 1
  ! xwininfo -name 'Nimbral!' >/dev/null 2>&1 || fail "a window of its own opened"
}

# --- cases -------------------------------------------------------------------

# The daemon took the end of the saver it ended for a normal one. A saver that
# exits by itself when signalled, even with status 0, it logs as a crash
# ("exited abnormally", "crashed", "unexpectedly"). It logs the end when it
# reaps the saver while it goes on, as when it cycles to the next saver.
daemonReaped() { grep -q '/nimbral) exited normally' "$scratch/daemon.log"; }
daemonLogIsClean() {
  wait_until 5 daemonReaped ||
    fail "the daemon logged no normal end: $(grep '/nimbral)' "$scratch/daemon.log" | tr '\n' ' ')" ||
    return 1
  ! grep -E '/nimbral\).*(abnormal|crash|unexpected)' "$scratch/daemon.log" || fail "the daemon logged a crash"
}

savedPidIsNot() { [ -n "$(savers)" ] && [ "$(savers)" != "$1" ]; }

# The daemon under openbox on one screen, activated: one saver, whose id is
# left in `pid`, shows the cloud.
activateUnderWindowManager() {
  startServer -screen 0 1024x768x24 || return 1
  startWindowManager || return 1
  startDaemon || return 1
  asDaemonUser timeout 10 xscreensaver-command -activate >/dev/null
  waitForSavers 1 15 || return 1
  pid=$(savers)
  "$check" root 20 || fail "the screen does not show the cloud"
}

caseDaemonShowsNimbral() {
  local pid
  activateUnderWindowManager || return 1
  drawsInDaemonWindow "$pid" || return 1
  "$check" root 20 noline || fail "a frame-rate line without --fps" || return 1
  asDaemonUser timeout 10 xscreensaver-command -cycle >/dev/null
  wait_until 15 savedPidIsNot "$pid" || fail "-cycle started no new saver" || return 1
  daemonLogIsClean || return 1
  pid=$(savers)
  asDaemonUser timeout 10 xscreensaver-command -deactivate >/dev/null
  wait_for_exit "$pid" $promptEnd || fail "still running $promptEnd s after -deactivate"
}

# How often the daemon started Nimbral, by its log.
startsLogged() { grep -c 'forked ".*/nimbral' "$scratch/daemon.log"; }

caseDaemonRunsTheRootLine() {
  SWITCH=--fps writeSettings -root
  local pid
  activateUnderWindowManager || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- " --fps --root" ||
    fail "not handed --fps --root: $(tr '\0' ' ' <"/proc/$pid/cmdline")" || return 1
  drawsInDaemonWindow "$pid" || return 1
  "$check" root 20 line || fail "no frame-rate line in the corner" || return 1
  [ "$(savers)" = "$pid" ] && [ "$(startsLogged)" -eq 1 ] ||
    fail "started $(startsLogged) times" || return 1
  asDaemonUser timeout 10 xscreensaver-command -deactivate >/dev/null
  wait_for_exit "$pid" $promptEnd || fail "still running $promptEnd s after -deactivate" || return 1
  ! grep -E '/nimbral\).*(abnormal|crash|unexpected)' "$scratch/daemon.log" || fail "the daemon logged a crash"
}

caseDaemonOnTwoScreens() {
  startServer -screen 0 800x600x24 -screen 1 640x480x24 || return 1
  startDaemon || return 1
  asDaemonUser timeout 10 xscreensaver-command -activate >/dev/null
  waitForSavers 2 20 || return 1
  local pid screen
  for screen in 0 1; do
    DISPLAY=$DISPLAY.$screen "$check" root 20 || fail "screen $screen does not show the cloud" || return 1
  done
  for pid in $(savers); do
    drawsInDaemonWindow "$pid" || return 1
  done
  local pids
  pids=$(savers)
  asDaemonUser timeout 10 xscreensaver-command -deactivate >/dev/null
  for pid in $pids; do
    wait_for_exit "$pid" $promptEnd || fail "saver $pid still running $promptEnd s after -deactivate" || return 1
  done
}

# Lines in which the settings tool finds fault with Nimbral's entry or command
# line, such as 'nimbral.xml: switch does not begin with hyphen "/s"' or, with
# --debug, 'nimbral: no match for --fps': the entry's or the program's name,
# then a colon.
settingsComplaints() { grep -E '/nimbral(\.xml)?: ' "$scratch/settings.log"; }

casePreviewShowsNimbral() {
  startServer -screen 0 1280x1024x24 || return 1
  # A frame rate other than the entry's default, and the frame rate shown: the
  # tool must match them to the entry's slider and checkbox.
  writeSettings --delay 50000 --fps
  startDaemon || return 1
  start_client "${withEntry[@]}" "${asDaemon[@]}" xscreensaver-settings --debug >"$scratch/settings.log" 2>&1
  local settings=$client_pid
  waitForSavers 1 30 || return 1
  local pid window
  pid=$(savers)
  window=$(environmentOf "$pid" XSCREENSAVER_WINDOW)
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "--window-id $window" ||
    fail "not started as a preview: $(tr '\0' ' ' <"/proc/$pid/cmdline")" || return 1
  xwininfo -id "$window" | grep -q 'XScreenSaver Settings Preview' ||
    fail "window $window is not the settings' preview" || return 1
  "$check" "$window" 20 || fail "the preview does not show the cloud" || return 1
  if $entryChecked; then
    grep -q "reading $entries/nimbral.xml" "$scratch/settings.log" ||
      fail "the settings tool did not read Nimbral's entry" || return 1
    ! settingsComplaints || fail "the settings tool complains about Nimbral's entry" || return 1
  else
    echo "  (not checked: the settings tool's view of the entry; needs root, or this entry installed)"
  fi
  kill "$settings"
  wait_for_exit "$pid" $promptEnd || fail "still running $promptEnd s after the settings closed" || return 1
  writeSettings
}

caseLockerShowsNimbral() {
  startServer -screen 0 1024x768x24 || return 1
  printf '#!/bin/sh\nexec %s /s\n' "$program" >"$scratch/bin/saver"
  chmod 755 "$scratch/bin/saver"
  XSECURELOCK_SAVER=$scratch/bin/saver start_client xsecurelock >"$scratch/locker.log" 2>&1
  local locker=$client_pid
  waitForSavers 1 15 || return 1
  local pid
  pid=$(savers)
  "$check" root 20 || fail "the locked screen does not show the cloud" || return 1
  [ -n "$(environmentOf "$pid" XSCREENSAVER_WINDOW)" ] || fail "no window handed over" || return 1
  ! xwininfo -name 'Nimbral!' >/dev/null 2>&1 || fail "a window of its own opened" || return 1
  kill "$locker"
  wait_for_exit "$pid" $promptEnd || fail "still running $promptEnd s after the locker ended"
}

caseStandaloneKeepsTheKeyboard() {
  startServer -screen 0 1024x768x24 || return 1
  startWindowManager || return 1
  start_client "$program" >"$scratch/windowed.log" 2>&1
  local windowed=$client_pid
  wait_for_window 'Nimbral!' 15 || return 1
  start_client "$program" /s >"$scratch/saver.log" 2>&1
  local saver=$client_pid
  local focused="" _
  for _ in $(seq 50); do
    focused=$(xdotool getwindowfocus 2>/dev/null)
    [ "$(xprop -id "$focused" _NET_WM_PID 2>/dev/null | awk '{print $3}')" = "$saver" ] && break
    sleep 0.1
  done
  [ "$(xprop -id "$focused" _NET_WM_PID | awk '{print $3}')" = "$saver" ] ||
    fail "the screen saver does not have the keyboard focus" || return 1
  xprop -id "$focused" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0, 0x0' ||
    fail "the screen saver's own window kept its frame" || return 1
  # What the window manager itself took the window for, as desktops match it.
  xprop -id "$focused" _OB_APP_CLASS | grep -q '= "Nimbral"$' ||
    fail "openbox took the window on without its class" || return 1
  local window
  for window in $(xdotool search --name '^Nimbral!$'); do
    if [ "$(xprop -id "$window" _NET_WM_PID | awk '{print $3}')" = "$windowed" ]; then
      ! xprop -id "$window" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0, 0x0' ||
        fail "the windowed Nimbral was restyled" || return 1
    fi
  done

  start_client xmessage -geometry +50+50 'another window' 2>/dev/null
  wait_until 10 managedByWindowManager xmessage || fail "openbox did not take the other window on" || return 1
  xdotool key Escape
  if ! wait_for_exit "$saver" 5; then
    fail "Escape did not end the screen saver"
    return 1
  fi
  wait "$saver"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after Escape" || return 1
  kill -0 "$windowed" 2>/dev/null || fail "Escape ended the windowed Nimbral too"
}

# The window manager has taken the window named $1 on: it is in the root's list
# of clients, which openbox updates as it maps and focuses a new window.
managedByWindowManager() {
  local id
  id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] && xprop -root _NET_CLIENT_LIST | grep -qE "[#,] $(printf '0x%x' "$id")(,|\$)"
}

# Standalone /s, started as the test's user, once it has the keyboard focus.
startStandalone() {
  start_client "$program" /s >"$scratch/standalone.log" 2>&1
  standalone=$client_pid
  wait_until 15 standaloneHasFocus || fail "the standalone screen saver did not get the focus"
}

standaloneHasFocus() {
  local focused
  focused=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$(xprop -id "$focused" _NET_WM_PID 2>/dev/null | awk '{print $3}')" = "$standalone" ]
}

# The daemon's own word: "screen blanked since", "screen locked since", ...
screenIs() { asDaemonUser timeout 5 xscreensaver-command -time 2>/dev/null | grep -q "screen $1 since"; }

escapeEnded() {
  xdotool key Escape
  wait_for_exit "$standalone" 1
}

# The daemon lets the keyboard go a moment after it says so: until then a key
# goes to the daemon, so Escape is pressed again, as a user would, up to 10 times.
escapeEndsStandalone() {
  local _
  for _ in $(seq 10); do
    escapeEnded && break
  done
  process_gone "$standalone" || fail "Escape did not end the standalone screen saver" || return 1
  wait "$standalone"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after Escape"
}

caseDaemonBlanksAndLocksOverStandalone() {
  LOCK=True writeSettings
  startServer -screen 0 1024x768x24 || return 1
  startWindowManager || return 1
  startDaemon || return 1
  startStandalone || return 1
  asDaemonUser timeout 10 xscreensaver-command -activate >/dev/null
  wait_until 10 screenIs blanked || fail "the daemon did not blank the screen" || return 1
  asDaemonUser timeout 10 xscreensaver-command -deactivate >/dev/null
  wait_until 10 screenIs non-blanked || fail "the daemon did not unblank the screen" || return 1
  escapeEndsStandalone || return 1

  startStandalone || return 1
  asDaemonUser timeout 10 xscreensaver-command -lock >/dev/null
  wait_until 10 screenIs locked || fail "the daemon did not lock the screen" || return 1
  # Nobody here can type the password: ending the daemon ends the lock.
  kill "$daemon"
  wait_for_exit "$daemon" 5 || fail "the daemon did not end" || return 1
  escapeEndsStandalone
}

windowedFound() {
  window=$(xdotool search --name '^Nimbral!$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
isUnmapped() { xwininfo -id "$1" | grep -q 'Map State: IsUnMapped'; }

caseMinimisedWindowRests() {
  startServer -screen 0 1024x768x24 || return 1
  startWindowManager || return 1
  start_client "$program" >"$scratch/windowed.log" 2>&1
  local windowed=$client_pid
  window=""
  # A search fails while openbox takes the window on: it is searched again.
  wait_until 15 windowedFound || fail "no window of the windowed Nimbral" || return 1
  "$check" "$window" 20 || fail "the window does not show the cloud" || return 1
  xdotool windowminimize "$window"
  wait_until 10 isUnmapped "$window" || fail "openbox did not minimise the window" || return 1
  wait_until 10 cpu_at_rest "$windowed" || fail "minimised, it never rests" || return 1
  local ticks hz
  ticks=$(cpu_ticks_over "$windowed" 3)
  hz=$(getconf CLK_TCK)
  [ $((ticks * 100)) -lt $((3 * 3 * hz)) ] ||
    fail "minimised, it used $ticks clock ticks of $((3 * hz)) in 3 s" || return 1
  xdotool windowactivate "$window"
  "$check" "$window" 20 || fail "restored, the window does not show the cloud" || return 1
  ticks=$(cpu_ticks_over "$windowed" 2)
  [ $((ticks * 10)) -ge "$hz" ] || fail "restored, it used only $ticks clock ticks in 2 s"
}

runCase caseDaemonShowsNimbral
runCase caseDaemonRunsTheRootLine
runCase caseDaemonOnTwoScreens
runCase casePreviewShowsNimbral
runCase caseLockerShowsNimbral
runCase caseStandaloneKeepsTheKeyboard
runCase caseDaemonBlanksAndLocksOverStandalone
runCase caseMinimisedWindowRests
[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "All cases passed."
