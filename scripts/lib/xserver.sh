# Sourced by scripts and tests that need a virtual X server of their own and a
# window on it:  . scripts/lib/xserver.sh
#
#   start_xserver [XVFB ARGUMENTS...]   a fresh Xvfb on a free display (default one
#                                       1280x1024 screen); exports DISPLAY and
#                                       xserver_folder, a private scratch folder;
#                                       all is ended when the shell exits
#   start_client COMMAND...             runs COMMAND in the background, with
#                                       xserver_folder as its XDG_RUNTIME_DIR; it
#                                       is ended before the server; its process
#                                       id is in client_pid
#   wait_for_window NAME [SECONDS]      waits until a window of exactly that name
#                                       exists (default 10 s); fails otherwise
#   window_geometry NAME                prints WIDTHxHEIGHT+X+Y of that window
#   start_window_manager LOG            starts openbox as a client, its output in
#                                       LOG, and waits until it manages the screen
#                                       (20 s at most); its id in window_manager_pid
#   cpu_ticks PID                       clock ticks of CPU the process has used
#   cpu_ticks_over PID SECONDS          the clock ticks it uses during the next SECONDS
#   cpu_at_rest PID                     whether it uses no CPU over a third of a
#                                       second (the frame it may have been drawing
#                                       is done); wait for it with wait_until
#                                       (both fail once the process has gone)
#   stop_xserver                        ends it now

xserver_pid=
xserver_folder=
xserver_clients=()

stop_xserver() {
  local status=$? client
  for client in "${xserver_clients[@]}"; do
    kill "$client" 2>/dev/null || true
    wait "$client" 2>/dev/null || true
  done
  xserver_clients=()
  if [ -n "$xserver_pid" ]; then
    kill "$xserver_pid" 2>/dev/null || true
    wait "$xserver_pid" 2>/dev/null || true
  fi
  [ -n "$xserver_folder" ] && rm -rf "$xserver_folder"
  xserver_pid=
  xserver_folder=
  return "$status"
}

start_xserver() {
  local arguments=("$@")
  [ "${#arguments[@]}" -gt 0 ] || arguments=(-screen 0 1280x1024x24)
  xserver_folder=$(mktemp -d)
  # Xvfb picks a free display itself and reports it once it accepts clients, so
  # runs beside other virtual X servers cannot race for a display number. It
  # never resets: a client that connects while the server resets after its last
  # client left (a check that the server answers, say) is turned away.
  Xvfb -displayfd 3 -nolisten tcp -noreset "${arguments[@]}" \
    3>"$xserver_folder/display" 2>"$xserver_folder/log" &
  xserver_pid=$!
  trap stop_xserver EXIT
  local _
  for _ in $(seq 100); do
    [ -s "$xserver_folder/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$xserver_folder/display" ]; then
    cat "$xserver_folder/log" >&2
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=:$(head -n 1 "$xserver_folder/display")
  export DISPLAY
  # The display is reported once the server listens; should a client still not
  # get in, the server's own log says why.
  if ! wait_until 10 server_answers; then
    cat "$xserver_folder/log" >&2
    echo "Xvfb on $DISPLAY does not accept clients" >&2
    return 1
  fi
}

server_answers() { xdpyinfo >/dev/null 2>&1; }

start_client() {
  XDG_RUNTIME_DIR=$xserver_folder "$@" &
  client_pid=$!
  xserver_clients+=("$client_pid")
}

# Runs COMMAND every tenth of a second until it succeeds, for at most SECONDS.
wait_until() {
  local seconds=$1 _
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

window_exists() { xwininfo -name "$1" >/dev/null 2>&1; }

wait_for_window() {
  local name=$1 seconds=${2:-10}
  wait_until "$seconds" window_exists "$name" && return 0
  echo "no window named $name appeared within $seconds s" >&2
  if [ -n "$xserver_folder" ] && [ -s "$xserver_folder/log" ]; then
    echo "the X server's log ends:" >&2
    tail -n 5 "$xserver_folder/log" | sed "s/^/  /" >&2
  fi
  return 1
}

# Ended, or a zombie that its parent has not reaped yet.
process_gone() { [ -z "$(ps -o stat= -p "$1" 2>/dev/null | grep -v Z)" ]; }

wait_for_exit() { wait_until "$2" process_gone "$1"; }

window_geometry() {
  xwininfo -name "$1" | awk '
    /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^  Width/ {w = $2} /^  Height/ {h = $2}
    END {printf "%dx%d+%d+%d\n", w, h, x, y}'
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_window_manager() {
  local log=$1
  HOME=$(dirname "$log") start_client openbox --sm-disable >"$log" 2>&1
  window_manager_pid=$client_pid
  wait_until 20 window_manager_runs && return 0
  echo "openbox did not start; its log ends: $(tail -n 5 "$log" | tr '\n' ' ')" >&2
  return 1
}

# The user and system ticks, the 14th and 15th fields; counted after the name in
# parentheses, which may hold spaces of its own (Wine names a process after its
# program, "Nimbral (OpenGL).scr").
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  echo "${stat##*) }" | awk '{print $12 + $13}'
}

cpu_ticks_over() {
  local before after
  before=$(cpu_ticks "$1") || return 1
  sleep "$2"
  after=$(cpu_ticks "$1") || return 1
  echo $((after - before))
}

cpu_at_rest() {
  local before after
  before=$(cpu_ticks "$1") || return 1
  sleep 0.3
  after=$(cpu_ticks "$1") || return 1
  [ "$after" = "$before" ]
}
