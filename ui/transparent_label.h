#pragma once

#include <QLabel>

namespace veltrano::ui {

// Black text on one line, left-aligned and vertically centred, with no background of
// its own: what lies behind it shows through.
class TransparentLabel final : public QLabel {
  Q_OBJECT

 public:
  TransparentLabel(const QString& text, QWidget* parent);
};

}  // namespace veltrano::ui
