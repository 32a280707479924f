#pragma once

// Controls are laid out by hand at the places and sizes of the windows' tables, each
// named as the table names it.

#include <QRect>
#include <QString>
#include <QWidget>
#include <span>
#include <utility>

#include "ui/picture_box.h"

namespace veltrano::shell {

template <typename Control, typename... Arguments>
Control* Place(QWidget* parent, const char* name, QRect geometry, Arguments&&... arguments) {
  auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
  control->setObjectName(QString::fromUtf8(name));
  control->setGeometry(geometry);
  return control;
}

// A picture that acts as a button: the pointing hand over it.
inline ui::PictureBox* PlaceLinkPicture(QWidget* parent, const char* name, QRect geometry,
                                        const QColor& background,
                                        std::span<const ui::DrawnPicture> picture) {
  auto* box = Place<ui::PictureBox>(parent, name, geometry, background);
  box->setCursor(Qt::PointingHandCursor);
  box->SetDrawnPicture(picture);
  return box;
}

}  // namespace veltrano::shell
