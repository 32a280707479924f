#include "shell/combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>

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

ComboBox::ComboBox(bool editable, QWidget* parent) : QComboBox(parent) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::ButtonText, Qt::black);
  setPalette(colours);
  setEditable(editable);
  if (editable) {
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Leaving the edit field must not pick an entry that matches the typed text: only
    // a choice from the list counts as one.
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  }
}

void ComboBox::showPopup() {
  if (!listSetUp_) {
    listSetUp_ = true;
    setItemDelegate(new TallerEntryDelegate(itemDelegate(), this));
    const int entryHeight = fontMetrics().height() + 3;
    setMaxVisibleItems(std::max(1, (kDroppedDownHeight - height()) / entryHeight));
  }
  QComboBox::showPopup();
}

}  // namespace veltrano::shell
