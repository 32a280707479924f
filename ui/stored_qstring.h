#pragma once

// Stored texts (code page 936, GB18030 four-byte forms for the rest) to and from the
// toolkit's strings.

#include <QString>

#include "text/text.h"

namespace veltrano::ui {

QString ToQString(TextView text);
Text StoredFromQString(const QString& text);
QString ToQString(std::u8string_view utf8);

}  // namespace veltrano::ui
