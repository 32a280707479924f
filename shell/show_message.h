#pragma once

// Every message of the program: a task-modal box with the caption "信息：", no icon
// and no owner window.

#include <QString>

#include "shell/window_messages.h"
#include "store/messages.h"

namespace veltrano::shell {

inline constexpr int kOkButton = 0;
inline constexpr int kYesNoButtons = 4;
inline constexpr int kAnswerOk = 0;
inline constexpr int kAnswerYes = 5;
inline constexpr int kAnswerNo = 6;

// Returns the answer: kAnswerOk, kAnswerYes or kAnswerNo.
int ShowMessage(const QString& text, int buttons);
// A message with the OK button alone; Message::None shows nothing.
void ShowMessage(Message message);
// Returns the answer, as above.
int ShowMessage(WindowMessage message, int buttons = kOkButton);
// A message with the OK button alone and an address or a path on a line of its own, which the
// user can select and copy.
void ShowMessage(WindowMessage message, const QString& address);

}  // namespace veltrano::shell
