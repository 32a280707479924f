#include "finder/hit_list_model.h"

#include <array>
#include <iterator>

#include "finder/hit_line_delegate.h"
#include "ui/stored_qstring.h"

namespace veltrano::finder {
namespace {

enum Column { kProduct, kRecord, kStamp, kLine, kColumns };

// A hit's line as a row shows it, "…" where it was cut, and where the hit stands in it.
struct ShownLine {
  QString text;
  int hitStart = 0;
  int hitLength = 0;
};

ShownLine LineOf(const FoundHit& hit) {
  const TextView line = hit.line;
  const QString before = (hit.lineCutBefore ? QStringLiteral("…") : QString()) +
                         ui::ToQString(line.Slice(0, hit.hitInLine));
  const QString marked = ui::ToQString(line.Slice(hit.hitInLine, hit.length));
  const QString after = ui::ToQString(line.Slice(hit.hitInLine + hit.length)) +
                        (hit.lineCutAfter ? QStringLiteral("…") : QString());
  return {before + marked + after, static_cast<int>(before.size()),
          static_cast<int>(marked.size())};
}

}  // namespace

QString KindLabel(RecordKind kind) {
  switch (kind) {
    case RecordKind::Titles:
      return QStringLiteral("组合标题记录");
    case RecordKind::ConvertedKeywords:
      return QStringLiteral("转化关键词记录");
    case RecordKind::PlanMemo:
      return QStringLiteral("推广计划备忘");
    case RecordKind::OperationLog:
      return QStringLiteral("日志");
  }
  return {};
}

void HitListModel::Append(std::vector<FoundHit> hits) {
  if (hits.empty()) return;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(hits.size()) - 1);
  hits_.insert(hits_.end(), std::make_move_iterator(hits.begin()),
               std::make_move_iterator(hits.end()));
  endInsertRows();
}

void HitListModel::Clear() {
  beginResetModel();
  hits_.clear();
  endResetModel();
}

int HitListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int HitListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant HitListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const FoundHit& found = hit(index.row());
  if (index.column() == kLine &&
      (role == Qt::DisplayRole || role == kHitStartRole || role == kHitLengthRole)) {
    const ShownLine line = LineOf(found);
    if (role == kHitStartRole) return line.hitStart;
    if (role == kHitLengthRole) return line.hitLength;
    return line.text;
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kProduct:
      return ui::ToQString(found.productId);
    case kRecord:
      return KindLabel(found.kind);
    case kStamp:
      return ui::ToQString(found.stamp);
  }
  return {};
}

QVariant HitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const std::array<QString, kColumns> kTitles = {
      QStringLiteral("宝贝id"), QStringLiteral("记录"), QStringLiteral("时间"),
      QStringLiteral("内容")};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return kTitles[static_cast<std::size_t>(section)];
}

}  // namespace veltrano::finder
