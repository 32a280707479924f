#pragma once

#include <QComboBox>

namespace veltrano::shell {

// A combo box as both windows use it: black text on white, entries in the order they
// were added, list entries one pixel taller than the toolkit's own, and the box with
// its list dropped down about 160 pixels high. An editable one never adds what is
// typed into it and does not complete it.
class ComboBox final : public QComboBox {
 public:
  ComboBox(bool editable, QWidget* parent);

  void showPopup() override;

 private:
  // The list is made when it first drops down: making it for every box of a window
  // would slow the window's opening.
  bool listSetUp_ = false;
};

}  // namespace veltrano::shell
