#include "shell/product_combo.h"

#include <QCoreApplication>

#include "store/product_folders.h"
#include "ui/stored_qstring.h"

namespace veltrano::shell {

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
