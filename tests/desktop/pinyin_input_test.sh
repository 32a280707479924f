#!/usr/bin/env bash
# Types pinyin through a real input method into the real program and checks what the
# program made of it: "nihao" and a space in the main window's edit box must append 你好
# in code page 936 to a record file, and in the plan window's combo box must create a
# product folder named 你好.
#
# usage: pinyin_input_test.sh fcitx5|ibus PROGRAM
set -euo pipefail
source "$(dirname "$0")/virtual_desktop.sh"
isolate "$@"

method=${1:?fcitx5 or ibus} program=${2:?the program file}
case "$method" in
  fcitx5) require_tools Xvfb xdotool dbus-daemon dbus-send fcitx5 ;;
  ibus) require_tools Xvfb xdotool dbus-daemon dbus-send ibus-daemon ibus ;;
  *) echo "Unknown input method: $method" >&2; exit 2 ;;
esac

start_scratch
start_display
start_session_bus

if [[ "$method" == fcitx5 ]]; then
  # Pinyin beside the keyboard, switched on in every input context from the start.
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF
  cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
ShareInputState=No
EOF
  fcitx5 --disable=cloudpinyin,notificationitem,notifications >"$work/fcitx5.log" 2>&1 &
  started+=($!)
  wait_for "fcitx5 on the session bus" bus_has org.fcitx.Fcitx5
  export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
  # Waits until fcitx5 sees an input context of the program focused, other than the one
  # given, and prints its id. The program makes a window's input context on the window's
  # first focus, without waiting for fcitx5, and a focus that comes while fcitx5 makes it
  # can be lost: keys then reach the control as plain letters. A person would click
  # elsewhere and back; the keys given take the focus off the control and back.
  await_input_context() {
    local besides=$1 away=$2 back=$3 attempt
    for attempt in 1 2 3 4 5 6; do
      if poll 5 focused_context_besides "$besides"; then
        focused_context_besides "$besides"
        return
      fi
      echo "fcitx5 has not seen the focus yet: $away and $back" >&2
      xdotool key --delay 80 "$away" "$back"
    done
    fail "fcitx5 never saw the focused input context"
  }
  focused_context_besides() {
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
      org.fcitx.Fcitx.Controller1.DebugInfo | tee "$work/fcitx5-contexts.log" |
      sed -n 's/^ *IC \[\([0-9a-f]*\)\] program:veltrano .*focus:1$/\1/p' | grep -vx "$1" | grep .
  }
else
  # Its settings go to the scratch folder through the private bus; the engine chosen
  # once is the one every input context uses.
  export IBUS_ADDRESS="unix:path=$work/ibus-bus"
  ibus-daemon --panel=disable --emoji-extension=disable --address="$IBUS_ADDRESS" \
    >"$work/ibus.log" 2>&1 &
  started+=($!)
  # Choosing the engine can fail while ibus is still starting its parts: ask again until
  # ibus names it as the engine in use.
  pinyin_engine_chosen() {
    timeout 10 ibus engine libpinyin || true
    [[ "$(timeout 10 ibus engine)" == libpinyin ]]
  }
  wait_for "ibus to take the pinyin engine" pinyin_engine_chosen
  export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
  # The program makes its one input context at its start, waiting for ibus; focus and
  # keys then reach ibus in the order in which they happen.
  await_input_context() { :; }
fi

# The program keeps its store beside its own file: a copy in the scratch folder, with
# one product to append to.
mkdir -p "$work/program/baobeishuju/123456"
cp "$program" "$work/program/veltrano"
"$work/program/veltrano" >"$work/program.log" 2>&1 &
started+=($!)
wait_for "the main window" window_named Veltrano
main=$(window_named Veltrano)

# The edit box: the group box at 6, 54 and the box at 7, 53 in it, 793 x 496; a point
# well inside it stays inside whatever the height of the menu bar above the client area.
click_in "$main" 300 350
edit_box_context=$(await_input_context "" shift+Tab Tab)
xdotool type --delay 80 nihao
xdotool key space
# From the edit box, Shift+Tab runs back through the controls to the product combo box:
# pick the product by its first digit, then the first append entry ("组合标题记录"),
# then press "执行".
xdotool key --delay 80 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab 1 Tab Down Tab space
answer_message

titles="$work/program/baobeishuju/123456/标题.txt"
wait_for "the record file" test -s "$titles"
# Separator, time stamp and rule, then the typed text in code page 936 (你好 = C4E3 BAC3).
hex() { od -An -tx1 | tr -d ' \n'; }
rule_and_text=$(printf -- '-%.0s' {1..51}; printf '\r\n\xc4\xe3\xba\xc3')
[[ "$(head -c 4 "$titles" | hex)" == 0d0a0d0a ]] ||
  fail "the record file does not begin with a separator: $(hex <"$titles")"
[[ "$(tail -c 57 "$titles" | hex)" == "$(printf '%s' "$rule_and_text" | hex)" ]] ||
  fail "the record file does not end in 你好 in code page 936: $(hex <"$titles")"

# Keys alone from typing to the button: a key reaches the window only after the input
# method has answered the keys before it, a click might overtake the commit.
plans=$(open_plan_window "$main")
# Its editable combo box lies at 113, 19, 152 x 20; Tab leads on to "创建".
click_in "$plans" 180 29
await_input_context "$edit_box_context" Tab shift+Tab >/dev/null
xdotool type --delay 80 nihao
xdotool key --delay 80 space Tab space
wait_for "the product folder 你好" test -d "$work/program/baobeishuju/你好"
echo "PASS ($method): 你好 appended in code page 936 and a product folder 你好 created"
