#include "finder/hit_line_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace veltrano::finder {

void HitLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QString line = item.text;
  item.text.clear();
  const QWidget* view = item.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

  QTextCharFormat marked;
  marked.setBackground(QColor(255, 214, 0));
  marked.setForeground(Qt::black);
  const int hitStart = index.data(kHitStartRole).toInt();
  const int hitEnd = hitStart + index.data(kHitLengthRole).toInt();
  QTextLayout layout(line, item.font);
  layout.setFormats({{hitStart, hitEnd - hitStart, marked}});
  layout.beginLayout();
  QTextLine textLine = layout.createLine();
  textLine.setLineWidth(1e6);
  layout.endLayout();

  const QRect room =
      style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).adjusted(3, 0, -3, 0);
  const qreal overflow = textLine.cursorToX(hitEnd) - room.width();
  const qreal shift = overflow > 0 ? overflow + room.width() / 4.0 : 0;
  painter->save();
  painter->setClipRect(room);
  painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
  layout.draw(painter,
              QPointF(room.left() - shift, room.top() + (room.height() - textLine.height()) / 2));
  painter->restore();
}

}  // namespace veltrano::finder
