# The stage for tests that drive the real program as a person would: a virtual X
# display, a private session bus, a scratch home, and helpers that find the program's
# windows and click and type into them. Sourced by the test scripts; a test exits 77 (a
# skip to CTest) only when the machine lacks what it needs.

skip() {
  echo "SKIP: $*"
  exit 77
}

# Prints the end of every log; with VIRTUAL_DESKTOP_SCREENSHOTS naming a folder, also
# leaves there what the display showed (xwd's format; "xwud -in FILE" shows it).
fail() {
  echo "FAIL: $*" >&2
  local log screenshot
  for log in "$work"/*.log; do
    [[ -s "$log" ]] && { echo "--- ${log##*/}"; tail -n 30 "$log"; } >&2
  done
  if [[ -n "${VIRTUAL_DESKTOP_SCREENSHOTS:-}" && -n "${DISPLAY:-}" ]] && command -v xwd >/dev/null; then
    screenshot=$(mktemp "$VIRTUAL_DESKTOP_SCREENSHOTS/${0##*/}.XXXXXX.xwd")
    xwd -root -silent >"$screenshot" && echo "--- the display: $screenshot" >&2
  fi
  exit 1
}

# Polls until the command succeeds, for at most the seconds given.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Polls until the command succeeds; the limit is generous for a loaded machine.
wait_for() {
  local what=$1
  shift
  poll 60 "$@" || fail "timed out waiting for $what"
}

# Runs the calling script again in namespaces of its own. In its network namespace the
# only interface is a loopback that is down, so nothing the program or an input method
# would fetch leaves the machine. Its process namespace ends with its first process, and
# with it every process started on the script's behalf, even one started by another
# program; that first process is a shell that waits for the script, since ibus-daemon
# takes a parent that is the first process for a dead one and quits. In its mount
# namespace the X servers' socket folder is a fresh one, so its display cannot meet
# another server's.
isolate() {
  [[ -n "${VIRTUAL_DESKTOP_ISOLATED:-}" ]] && return
  export VIRTUAL_DESKTOP_ISOLATED=1
  local as_root namespaces=(--net --pid --mount --fork)
  for as_root in "" --map-root-user; do
    if unshare "${namespaces[@]}" $as_root true 2>/dev/null; then
      mkdir -p -m 1777 /tmp/.X11-unix
      exec unshare "${namespaces[@]}" --kill-child $as_root sh -c \
        'mount -t tmpfs -o mode=1777 none /tmp/.X11-unix || exit 1; "$@" & wait $!' sh "$0" "$@"
    fi
  done
  skip "no private network, process and mount namespaces here (unshare needs root or" \
    "user namespaces, and a root folder that is a mount point, which a chroot lacks)"
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-packages --test installs it)"
  done
}

# A scratch folder that takes everything the programs keep or cache. When the script
# ends, the commands in `stopping` run, last first (they end what the script started
# that is no process of its own, such as a wine prefix's server), then the processes in
# `started` end, last first.
start_scratch() {
  work=$(mktemp -d)
  stopping=()
  started=()
  trap stop_scratch EXIT
  trap 'exit 1' INT TERM
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY SESSION_MANAGER GTK_IM_MODULE QT_IM_MODULE XMODIFIERS
  export QT_QPA_PLATFORM=xcb
}

stop_scratch() {
  local i
  for ((i = ${#stopping[@]} - 1; i >= 0; i--)); do
    ${stopping[i]} || true
  done
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
    wait "${started[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}

# Xvfb picks a free display number in the namespace's socket folder and writes it, then
# a line end, once it listens. It keeps no lock file: those lie in the shared /tmp, and
# the process namespace hides the servers that hold them, so they would look stale to
# it. By default an X server resets whenever its last client leaves and drops a client
# still connecting meanwhile: a program starting while the test's own tools come and go
# would find no display.
start_display() {
  Xvfb -displayfd 3 -nolock -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  started+=($!)
  wait_for "the X server" line_written "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

line_written() {
  [[ "$(wc -l <"$1")" -gt 0 ]]
}

start_session_bus() {
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
  dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
  started+=($!)
  wait_for "the session bus" bus_has org.freedesktop.DBus
}

bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# The id of the shown top-level window with exactly this title.
window_named() {
  local ids
  ids=$(xdotool search --onlyvisible --name "^$1\$") && [[ -n "$ids" ]] && echo "${ids%%$'\n'*}"
}

window_gone() {
  ! window_named "$1"
}

# Clicks at a point of a window's client area, as x, y from its top-left corner. There
# is no window manager to give the window the keyboard focus on a click, so the click
# gives it first: the toolkit takes none from the pointer alone.
click_in() {
  xdotool windowfocus --sync "$1" mousemove --sync --window "$1" "$2" "$3" click 1
}

# Answers the message box that a command shows with its OK button.
answer_message() {
  wait_for "the message box" window_named '信息：'
  xdotool windowfocus --sync "$(window_named '信息：')" key Return
  wait_for "the message box to close" window_gone '信息：'
}

# A menu or a combo box's list of the program is on screen: keys meant for it are sent
# once it shows, as a person would, not on the chance that the click has opened it. Such
# a window passes by the window manager, and it is the only kind of the program's that
# does. The program's windows have the class in `program_class` (under wine, the program
# file's name).
program_class=veltrano
popup_shown() {
  local window
  for window in $(xdotool search --onlyvisible --class "^$program_class\$"); do
    xwininfo -id "$window" | grep -q 'Override Redirect State: yes' && return
  done
  return 1
}

popup_gone() {
  ! popup_shown
}

# Picks from a combo box's list in the window given, at the point given: a click drops it
# down, the keys go once it shows.
pick_from_list() {
  click_in "$1" "$2" "$3"
  wait_for "the combo box's list" popup_shown
  xdotool key --delay 80 "${@:4}"
  wait_for "the combo box's list to close" popup_gone
}

# Opens the plan window from the first menu of the main window given and prints its id.
open_plan_window() {
  click_in "$1" 30 10
  wait_for "the menu" popup_shown
  xdotool key --delay 80 Down Return
  wait_for "the plan window" window_named '计划管理'
  window_named '计划管理'
}

# Waits until the text selected in the program, which X offers as the primary selection,
# is the one given: the program has taken every key typed before the selecting one. Any
# earlier selection must be cleared first (clear_selection) so as not to be taken for it.
clear_selection() {
  xsel --primary --clear
}

wait_for_selection() {
  local text=$1 where=$2
  poll 60 selection_is "$text" ||
    fail "$where holds \"$(xsel --primary --output 2>&1)\" rather than $text"
}

selection_is() {
  [[ "$(xsel --primary --output)" == "$1" ]]
}
