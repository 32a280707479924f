#pragma once

#include <QProxyStyle>

#include "shell/border_picture.h"

namespace veltrano::shell {

// The style the toolkit chose for the desktop, drawing the same pixels with less work when
// a window first opens. The toolkit reads its own icon and frame pictures through its
// image readers, and the first such read loads every image plugin on the machine: so the
// overflow button that every menu bar makes (and shows only when its menus do not fit)
// gets its icon when it first needs one, and Fusion's group box frame is drawn from
// Fusion's own picture decoded by our decoder, with less painting (border_picture.h).
class ProgramStyle final : public QProxyStyle {
  Q_OBJECT

 public:
  ProgramStyle();

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  // Null where the style is not Fusion or the picture is not where Fusion keeps it.
  BorderPicture fusionFrame_;
};

// Installs ProgramStyle as the application's style, over the style the toolkit chose.
// Before the first window.
void UseProgramStyle();

}  // namespace veltrano::shell
