#include "ui/open_url.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/stored_qstring.h"

namespace veltrano::ui {

bool OpenUrl(TextView address) {
  return QDesktopServices::openUrl(QUrl(ToQString(address)));
}

bool OpenFolder(TextView path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
}

}  // namespace veltrano::ui
