#pragma once

// The big edit box. Its text crosses into the store with CR LF line ends in stored
// form, and stored text comes back into it the same way, so an append stores exactly
// what the seller sees.

#include <QPlainTextEdit>

#include "text/text.h"

namespace veltrano::ui {

class EditBox final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit EditBox(QWidget* parent);

  Text StoredText() const;
  void SetStoredText(TextView text);
  // Selects the bytes [offset, offset + length) of `text`, the stored text the box was
  // just given, and scrolls them into view. Nothing is selected when they lie beyond it.
  void SelectStored(TextView text, std::size_t offset, std::size_t length);
};

}  // namespace veltrano::ui
