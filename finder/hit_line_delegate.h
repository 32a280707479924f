#pragma once

#include <QStyledItemDelegate>

namespace veltrano::finder {

// Where the hit stands in a row's line, in the line's UTF-16 units.
inline constexpr int kHitStartRole = Qt::UserRole + 1;
inline constexpr int kHitLengthRole = Qt::UserRole + 2;

// Paints a result row's line with its hit marked, shifted left when the hit would stand
// beyond the column's right edge.
class HitLineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace veltrano::finder
