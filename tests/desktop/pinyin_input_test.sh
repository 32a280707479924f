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
  fcitx5) require_tools Xvfb xdotool xwininfo xsel dbus-daemon dbus-send fcitx5 ;;
  ibus) require_tools Xvfb xdotool xwininfo xsel dbus-daemon dbus-send ibus-daemon ibus ;;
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
  # can be lost: keys then reach the control as plain letters. So once fcitx5 has the
  # context but not its focus, the keys given take the focus off the control and back,
  # as a person would click elsewhere and back; a focus merely late is no worse for it.
  await_input_context() {
    local besides=$1 away=$2 back=$3
    wait_for "fcitx5 to make the control's input context" context_besides "$besides" '[01]'
    if ! context_besides "$besides" 1 >/dev/null; then
      echo "fcitx5 has the input context without its focus: $away and $back" >&2
      xdotool key --delay 80 "$away" "$back"
    fi
    wait_for "fcitx5 to see the input context focused" context_besides "$besides" 1
    context_besides "$besides" 1
  }
  # The ids of the program's input contexts whose focus matches the pattern, less the one
  # given; fails when there are none.
  context_besides() {
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
      org.fcitx.Fcitx.Controller1.DebugInfo | tee "$work/fcitx5-contexts.log" |
      sed -n "s/^ *IC \[\([0-9a-f]*\)\] program:veltrano .*focus:$2\$/\1/p" | grep -vx "$1" | grep .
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

# Points in the window, from its top-left corner: the menu bar is 20 pixels high, and
# each point lies well inside its control. In the client area the product combo box at
# 82, 18; the group box at 6, 54 holds the append entries' combo box at 70, 26, 115 x 20,
# "执行" at 196, 21, 104 x 28 and the edit box at 7, 53, 793 x 496.
product_combo=(158 48) append_kinds=(133 110) append_button=(254 109) edit_box=(300 350)

# The product by its first digit, then the first append entry ("组合标题记录") by Home:
# the list drops down under the pointer, which marks the entry it rests on. Both before
# any key goes to the input method.
pick_from_list "$main" "${product_combo[@]}" 1 Return
pick_from_list "$main" "${append_kinds[@]}" Home Return

# Types "nihao" and a space into the focused control. Keys the input method answers come
# back to the program at its own pace, and a key or click sent meanwhile could overtake
# them: this returns only once the program shows the committed text, selected by the
# last key typed.
type_nihao() {
  clear_selection
  xdotool type --delay 80 nihao
  xdotool key --delay 80 space shift+Home
  wait_for_selection 你好 "$1"
}

click_in "$main" "${edit_box[@]}"
edit_box_context=$(await_input_context "" shift+Tab Tab)
type_nihao "the edit box"
click_in "$main" "${append_button[@]}"
answer_message

# Separator, time stamp and rule, then the typed text in code page 936 (你好 = C4E3 BAC3);
# the record is complete once the program says so.
hex() { od -An -v -tx1 | tr -d ' \n'; }
ends_in() { [[ -f "$1" && "$(tail -c $((${#2} / 2)) "$1" | hex)" == "$2" ]]; }
titles="$work/program/baobeishuju/123456/标题.txt"
[[ -f "$titles" ]] || fail "no record file after the append"
[[ "$(head -c 4 "$titles" | hex)" == 0d0a0d0a ]] ||
  fail "the record file does not begin with a separator: $(hex <"$titles")"
ends_in "$titles" "$({ printf -- '-%.0s' {1..51}; printf '\r\n\xc4\xe3\xba\xc3'; } | hex)" ||
  fail "the record file does not end in 你好 in code page 936: $(hex <"$titles")"

# The editable combo box at 113, 19, 152 x 20; "创建" at 296, 18, 72 x 24.
plans=$(open_plan_window "$main")
click_in "$plans" 180 29
await_input_context "$edit_box_context" Tab shift+Tab >/dev/null
type_nihao "the plan window's combo box"
click_in "$plans" 332 30
# A creation shows no message: it is done once the new folder's log ends in its line,
# ten spaces after the time stamp and then "你好---创建成功" in code page 936.
log="$work/program/baobeishuju/你好/操作日志.txt"
wait_for "the creation of 你好 in its log" ends_in "$log" \
  "$(printf '%10s\xc4\xe3\xba\xc3---\xb4\xb4\xbd\xa8\xb3\xc9\xb9\xa6' '' | hex)"
echo "PASS ($method): 你好 appended in code page 936 and a product folder 你好 created"
