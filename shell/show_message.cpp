#include "shell/show_message.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "ui/stored_qstring.h"

namespace veltrano::shell {
namespace {

// A window manager draws the caption in the title bar between the box's icon and its
// buttons. The toolkit sizes a box to its text, and one as short as "添加成功" leaves
// the caption no room there: it is kept this wide at least.
constexpr int kCaptionRoom = 200;

void KeepRoomForTheCaption(QMessageBox& box) {
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(kCaptionRoom, 0), grid->rowCount(), 0, 1, grid->columnCount());
  }
}

// A selectable text is taken as it is, never as markup: it may hold what a user typed.
int Ask(const QString& text, int buttons, bool selectable) {
  const QMessageBox::StandardButtons offered =
      buttons == kYesNoButtons ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), text, offered, nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  if (selectable) {
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  KeepRoomForTheCaption(box);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      return kAnswerOk;
  }
}

}  // namespace

int ShowMessage(const QString& text, int buttons) {
  return Ask(text, buttons, false);
}

void ShowMessage(Message message) {
  if (message != Message::None) ShowMessage(ui::ToQString(MessageText(message)), kOkButton);
}

int ShowMessage(WindowMessage message, int buttons) {
  return ShowMessage(ui::ToQString(WindowMessageText(message)), buttons);
}

void ShowMessage(WindowMessage message, const QString& address) {
  Ask(ui::ToQString(WindowMessageText(message)) + QLatin1Char('\n') + address, kOkButton, true);
}

}  // namespace veltrano::shell
