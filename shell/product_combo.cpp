#include "shell/product_combo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "store/product_folders.h"
#include "ui/stored_qstring.h"

namespace veltrano::shell {
namespace {

constexpr int kDroppedDownHeight = 160;

// The toolkit's own entry, one pixel taller.
class TallerEntryDelegate final : public QStyledItemDelegate {
 public:
  TallerEntryDelegate(QAbstractItemDelegate* original, QObject* parent)
      : QStyledItemDelegate(parent), original_(original) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    original_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return original_->sizeHint(option, index) + QSize(0, 1);
  }

 private:
  QAbstractItemDelegate* original_;
};

}  // namespace

void SetUpComboBox(QComboBox* combo, bool editable) {
  QPalette colours = combo->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::ButtonText, Qt::black);
  combo->setPalette(colours);
  combo->setEditable(editable);
  if (editable) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // Leaving the edit field must not pick an entry that matches the typed text: only
    // a choice from the list counts as one.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
  }
  combo->setItemDelegate(new TallerEntryDelegate(combo->itemDelegate(), combo));
  const int entryHeight = combo->fontMetrics().height() + 3;
  combo->setMaxVisibleItems(std::max(1, (kDroppedDownHeight - combo->height()) / entryHeight));
}

void FillProductCombo(QComboBox* combo, const Store& store) {
  const std::vector<Text> names =
      ListSubfolders(store.files, store.root, [] { QCoreApplication::processEvents(); });
  combo->clear();
  combo->clearEditText();
  for (const Text& name : names) combo->addItem(ui::ToQString(name));
  combo->setCurrentIndex(-1);
}

Text ComboText(const QComboBox* combo) {
  return ui::StoredFromQString(combo->currentText());
}

}  // namespace veltrano::shell
