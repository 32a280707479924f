#!/usr/bin/env bash
# Installs the program into a folder whose name needs quoting, puts it into a scratch
# desktop menu with scripts/desktop-entry, and checks the menu entry as a desktop uses
# it: the entry validates, its icons are there at every size, launching it starts the
# installed program, and both windows carry what task bars match to the entry. Then
# takes it all out again.
#
# usage: desktop_entry_test.sh BUILD_FOLDER DESKTOP_ENTRY_SCRIPT
set -euo pipefail
source "$(dirname "$0")/virtual_desktop.sh"
isolate "$@"

build=${1:?the build folder} desktop_entry=${2:?scripts/desktop-entry}
require_tools Xvfb xdotool xprop xwininfo desktop-file-validate gio cmake
start_scratch

# Quotes, a dollar sign, backquotes and spaces, special in Exec; brackets, special in
# a file name pattern.
prefix="$work/安装 \"目录\" \$HOME \`id\` [1]"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
# Another program's icon, which the removal must leave alone.
other_icon="$XDG_DATA_HOME/icons/hicolor/48x48/apps/other.png"
mkdir -p "${other_icon%/*}"
touch "$other_icon"

"$desktop_entry" install "$prefix" >"$work/entry.log"
entry="$XDG_DATA_HOME/applications/veltrano.desktop"
desktop-file-validate "$entry" || fail "the installed entry does not validate"
grep -qx 'Icon=veltrano' "$entry" || fail "the entry does not name the icon veltrano"
for size in 16 22 24 32 36 48 64 72 96 128 192 256; do
  icon="$XDG_DATA_HOME/icons/hicolor/${size}x$size/apps/veltrano.png"
  [[ -f "$icon" ]] || fail "no icon at $size pixels"
  # A PNG's width and height are the first two numbers of its header chunk.
  dimensions=$(od -An -j16 -N8 --endian=big -tu4 "$icon" | xargs)
  [[ "$dimensions" == "$size $size" ]] || fail "the $size-pixel icon is $dimensions"
done

start_display
start_session_bus
# The program is started as a menu starts it; it makes its store beside its own file.
gio launch "$entry" >"$work/launch.log" 2>&1 || fail "the entry does not launch"
wait_for "the main window" window_named Veltrano
main=$(window_named Veltrano)
started+=("$(xprop -id "$main" -notype _NET_WM_PID | grep -o '[0-9]*$')")
wait_for "the store beside the installed program" test -d "$prefix/baobeishuju"
plans=$(open_plan_window "$main")

# Task bars find a window's entry by its class, which must be the entry's name and its
# StartupWMClass, and group windows by it; they show the window's own icon.
wm_class='WM_CLASS = "veltrano", "veltrano"'
grep -qx 'StartupWMClass=veltrano' "$entry" || fail "the entry's StartupWMClass is not veltrano"
for window in "$main" "$plans"; do
  [[ "$(xprop -id "$window" -notype WM_CLASS)" == "$wm_class" ]] ||
    fail "window $window: $(xprop -id "$window" -notype WM_CLASS)"
  [[ "$(xprop -id "$window" -notype _NET_WM_ICON)" == *"Icon (72 x 72)"* ]] ||
    fail "window $window shows no 72-pixel icon"
done
[[ "$(xprop -id "$main" WM_CLIENT_LEADER)" == "$(xprop -id "$plans" WM_CLIENT_LEADER)" ]] ||
  fail "the two windows have different group leaders"

"$desktop_entry" remove >>"$work/entry.log"
[[ ! -e "$entry" ]] || fail "the entry is still there after the removal"
leftovers=$(find "$XDG_DATA_HOME" -name 'veltrano*')
[[ -z "$leftovers" ]] || fail "left after the removal: $leftovers"
[[ -f "$other_icon" ]] || fail "the removal took another program's icon"
echo "PASS: the entry validates, launches the installed program and is removed again"
