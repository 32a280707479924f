#include "ui/open_url.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/stored_qstring.h"

namespace veltrano::ui {

void OpenUrl(TextView address) {
  QDesktopServices::openUrl(QUrl(ToQString(address)));
}

}  // namespace veltrano::ui
