#!/usr/bin/env bash
# The Windows program as a seller gets it, under wine on a virtual X display: the
# installer runs silently into a fresh wine prefix, for the current user; the installed
# program starts from there, shows its main window in Chinese, and appends a typed note
# to a record. The record and the log must hold, byte for byte, what the Linux program
# writes for the same note, time stamps aside (each is swapped for the other's). Last,
# the uninstaller removes the program and leaves the records.
#
# usage: installed_program_test.sh INSTALLER LINUX_PROGRAM
set -euo pipefail
source "$(dirname "$0")/../desktop/virtual_desktop.sh"
isolate "$@"
installer=$(realpath "${1:?the installer}") linux_program=$(realpath "${2:?the Linux program}")
require_tools Xvfb xdotool xwininfo xsel wine wineboot perl

start_scratch
start_display
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own server ends with the test, and the scratch folder goes once it has
# written its last; wine programs in other prefixes go on.
stop_wine() {
  wineserver -k
  wineserver -w
}
stopping+=(stop_wine)
wineboot --init >"$work/wineboot.log" 2>&1 || fail "wine could not make its prefix"

# Installed for the current user, without a question: into a folder of the user's own.
wine "$installer" /S >"$work/installer.log" 2>&1 || fail "the installer failed"
user_folder=$(echo "$WINEPREFIX"/drive_c/users/"$(id -un)")
installed="$user_folder/AppData/Local/Programs/Veltrano"
[[ -f "$installed/veltrano.exe" ]] || fail "no veltrano.exe in $installed"
[[ -f "$installed/platforms/qwindows.dll" ]] || fail "no platform plug-in installed"
# Loaded by name when first needed, so no import of the program names them.
for library in libcurl.dll libzip.dll; do
  [[ -f "$installed/$library" ]] || fail "$library is not installed"
done
menu_entry="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Veltrano 宝贝数据.lnk"
[[ -f "$menu_entry" ]] || fail "no Start-menu entry"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltrano'
wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' ||
  fail "the uninstaller is not in the system's list of programs"

# The note goes into the first record through the main window, as a seller types it.
# Points in the window from its top-left corner, as in the Linux desktop tests: the menu
# bar, then the product combo box, the append entries' combo box, "执行" and the edit box.
note_chinese='关键词' note_keys=' ABC 123'
product_combo=(158 48) append_kinds=(133 110) append_button=(254 109) edit_box=(300 350)
append_note() {
  local main
  wait_for "the main window" window_named Veltrano
  main=$(window_named Veltrano)
  pick_from_list "$main" "${product_combo[@]}" 1 Return
  pick_from_list "$main" "${append_kinds[@]}" Home Return
  click_in "$main" "${edit_box[@]}"
  # Wine reads the keyboard's mapping once, so a Chinese character xdotool maps to a spare
  # key arrives as the first one mapped there: the Chinese part comes from the clipboard,
  # which wine hands over as text, the rest from keys.
  printf '%s' "$note_chinese" | xsel --clipboard --input
  xdotool key --delay 80 ctrl+v
  xdotool type --delay 60 "$note_keys"
  click_in "$main" "${append_button[@]}"
  answer_message
  xdotool windowfocus --sync "$main" key Escape
  wait_for "the main window to close" window_gone Veltrano
}

mkdir -p "$installed/baobeishuju/123456"
program_class=veltrano.exe
wine "$installed/veltrano.exe" >"$work/program.log" 2>&1 &
started+=($!)
append_note

mkdir -p "$work/linux/baobeishuju/123456"
cp "$linux_program" "$work/linux/veltrano"
program_class=veltrano
QT_QPA_PLATFORM=xcb "$work/linux/veltrano" >"$work/linux-program.log" 2>&1 &
started+=($!)
append_note

# Each file's stamps, those of the Linux one swapped for the Windows one's.
stamp_of() { LC_ALL=C grep -a -o -m 1 '^[0-9][^- ]*' "$1"; }
same_but_stamps() {
  local windows=$1 linux=$2
  [[ -f "$windows" && -f "$linux" ]] || fail "missing $windows or $linux"
  WINDOWS_STAMP=$(stamp_of "$windows") LINUX_STAMP=$(stamp_of "$linux") \
    perl -0777 -pe 's/\Q$ENV{LINUX_STAMP}\E/$ENV{WINDOWS_STAMP}/g' "$linux" >"$work/expected"
  cmp "$windows" "$work/expected" ||
    fail "$(basename "$windows") differs: $(od -An -c "$windows") vs $(od -An -c "$work/expected")"
}
records="$installed/baobeishuju/123456"
same_but_stamps "$records/标题.txt" "$work/linux/baobeishuju/123456/标题.txt"
same_but_stamps "$records/操作日志.txt" "$work/linux/baobeishuju/123456/操作日志.txt"
# The note in code page 936, CR LF line ends and all.
grep -q -a "$(printf '\xb9\xd8\xbc\xfc\xb4\xca ABC 123')" "$records/标题.txt" ||
  fail "the record does not hold the note in code page 936"

# The uninstaller starts a copy of itself and returns at once: it is done once the
# program file is gone.
wine "$installed/uninstall.exe" /S >"$work/uninstaller.log" 2>&1 || fail "the uninstaller failed"
wait_for "the uninstaller" test ! -e "$installed/veltrano.exe"
wait_for "the uninstaller to remove itself" test ! -e "$installed/uninstall.exe"
[[ ! -e "$menu_entry" ]] || fail "the Start-menu entry stays"
[[ -f "$records/标题.txt" ]] || fail "the uninstaller removed the records"
[[ -z "$(find "$installed" -name '*.dll')" ]] || fail "libraries stay: $(find "$installed" -name '*.dll')"
echo "PASS: installed, started, appended the same GBK bytes as the Linux build, uninstalled with the records kept"
