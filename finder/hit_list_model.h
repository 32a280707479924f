#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "store/find_in_records.h"

namespace veltrano::finder {

// A record kind as the find window words it.
QString KindLabel(RecordKind kind);

// The hits the find window lists, a row each: product, record, entry stamp and line.
// A row's texts are made only when it is shown, so that thousands of rows cost the
// window little more than their hits.
class HitListModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void Append(std::vector<FoundHit> hits);
  void Clear();
  const FoundHit& hit(int row) const { return hits_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // The line's column holds the hit's place too (kHitStartRole, kHitLengthRole).
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<FoundHit> hits_;
};

}  // namespace veltrano::finder
