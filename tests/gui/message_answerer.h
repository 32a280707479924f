#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <vector>

namespace veltrano::testing {

struct SeenMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // as shown, in the box's order
  Qt::WindowModality modality = Qt::NonModal;
  bool owned = false;
  int width = 0;  // of the box without the window manager's frame
  Qt::TextInteractionFlags textInteraction;
};

// Answers the message boxes that come up while it lives, in turn, with the given
// buttons (OK for a box without the button asked for), and keeps what they showed.
// Arm it before the click that shows a box: the click returns only once the box is
// answered.
class MessageAnswerer final {
 public:
  explicit MessageAnswerer(std::deque<QMessageBox::StandardButton> answers = {})
      : answers_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOpenBox(); });
    timer_.start(5);
  }

  const std::vector<SeenMessage>& seen() const { return seen_; }
  QStringList texts() const {
    QStringList texts;
    for (const SeenMessage& message : seen_) texts << message.text;
    return texts;
  }

 private:
  void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    SeenMessage message{box->windowTitle(),    box->text(),
                        box->icon(),           {},
                        box->windowModality(), box->parentWidget() != nullptr,
                        box->width(),          box->textInteractionFlags()};
    for (QAbstractButton* button : box->buttons()) message.buttons << button->text();
    seen_.push_back(message);
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    QAbstractButton* button = box->button(answer);
    (button != nullptr ? button : box->buttons().front())->click();
  }

  std::deque<QMessageBox::StandardButton> answers_;
  std::vector<SeenMessage> seen_;
  QTimer timer_;
};

}  // namespace veltrano::testing
