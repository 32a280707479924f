#include "shell/show_message.h"

#include <QMessageBox>

#include "ui/stored_qstring.h"

namespace veltrano::shell {

int ShowMessage(const QString& text, int buttons) {
  const QMessageBox::StandardButtons offered =
      buttons == kYesNoButtons ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), text, offered, nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      return kAnswerOk;
  }
}

void ShowMessage(Message message) {
  if (message != Message::None) ShowMessage(ui::ToQString(MessageText(message)), kOkButton);
}

}  // namespace veltrano::shell
