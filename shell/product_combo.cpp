#include "shell/product_combo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QStringListModel>

#include "store/product_folders.h"
#include "ui/stored_qstring.h"

namespace veltrano::shell {
namespace {

// After each entry the events posted meanwhile go through, which costs a look at an
// empty queue when there are none. A whole round through the event loop, for the window
// system's input and the timers, costs a look at each of its sources even when nothing
// waits, and Qt 6 has no cheap way to ask whether anything does: it runs once a few
// milliseconds have passed since the last, too short a wait for a person to see, so that
// a listing of many folders spends its time on them rather than on empty rounds.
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
  static constexpr qint64 kRoundEveryMilliseconds = 5;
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
