#include "shell/product_combo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QStringListModel>

#include "store/product_folders.h"
#include "ui/stored_qstring.h"

namespace veltrano::shell {
namespace {

// After each entry the events posted meanwhile go through at once, which costs a look at
// an empty queue when there are none. The window system's input, the timers and the
// sockets reach the program only through a whole round of the event loop, which costs a
// poll of each of its sources even when nothing waits, about as much as listing an entry;
// Qt 6 has no public way to ask whether any of them waits (QAbstractEventDispatcher lost
// hasPendingEvents, and the window system's queue is known only to the platform plugin's
// interface). So a round runs after the first entry a millisecond or more after the last
// round: input waits a millisecond at most, far below what a person notices, and a
// listing of many folders spends its time on them rather than on empty rounds.
class WaitingEvents final {
 public:
  WaitingEvents() { sinceRound_.start(); }

  void LetThrough() {
    if (sinceRound_.hasExpired(kRoundEveryMilliseconds)) {
      QCoreApplication::processEvents();
      sinceRound_.restart();
    } else {
      QCoreApplication::sendPostedEvents();
    }
  }

 private:
  static constexpr qint64 kRoundEveryMilliseconds = 1;
  QElapsedTimer sinceRound_;
};

}  // namespace

void FillProductCombo(QComboBox* combo, const Store& store) {
  WaitingEvents waiting;
  const std::vector<Text> names =
      ListSubfolders(store.files, store.root, [&waiting] { waiting.LetThrough(); });
  QStringList items;
  items.reserve(static_cast<qsizetype>(names.size()));
  for (const Text& name : names) items << ui::ToQString(name);
  // The names go in at once, as a list of plain strings: a model of items would signal
  // each insertion and make an object of its own for each of thousands of names.
  auto* model = qobject_cast<QStringListModel*>(combo->model());
  if (model == nullptr) {
    model = new QStringListModel(combo);
    combo->setModel(model);
  }
  model->setStringList(items);
  combo->clearEditText();
  combo->setCurrentIndex(-1);
}

Text ComboText(const QComboBox* combo) {
  return ui::StoredFromQString(combo->currentText());
}

}  // namespace veltrano::shell
