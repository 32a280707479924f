#pragma once

#include <QComboBox>

#include "store/store.h"
#include "text/text.h"

namespace veltrano::shell {

// A combo box as both windows use it: black text on white, entries in the order they
// were added, list entries one pixel taller than the toolkit's own, and the box with
// its list dropped down about 160 pixels high. An editable one never adds what is
// typed into it and does not complete it.
void SetUpComboBox(QComboBox* combo, bool editable);

// The box lists the product folders under StoreRoot, with no entry selected and an
// empty text. Waiting events are dispatched after each folder entry while listing.
void FillProductCombo(QComboBox* combo, const Store& store);

// The box's text as a stored text.
Text ComboText(const QComboBox* combo);

}  // namespace veltrano::shell
