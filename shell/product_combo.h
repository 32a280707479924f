#pragma once

#include <QComboBox>

#include "store/store.h"
#include "text/text.h"

namespace veltrano::shell {

// The box lists the product folders under StoreRoot, with no entry selected and an
// empty text. While listing, posted events are dispatched after each folder entry, and
// the window system's, the timers' and the sockets' a millisecond apart at the most.
void FillProductCombo(QComboBox* combo, const Store& store);

// The box's text as a stored text.
Text ComboText(const QComboBox* combo);

}  // namespace veltrano::shell
