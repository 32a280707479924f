#pragma once

// How a file of a backup joins this side's file of the same name, compared as this
// side's is read, never held whole.

#include <optional>
#include <string_view>

#include "platform/file_system.h"
#include "store/record_kind.h"
#include "store/restore.h"

namespace veltrano {

struct MergePlan {
  FileChange change = FileChange::Unchanged;
  std::size_t appendFrom = 0;  // the backup's bytes from here on go after this side's
};

// Equal, or the backup's the start of this side's: Unchanged. This side's the start of
// the backup's: Extended, the rest to append. Otherwise, for a record or the log (`kind`),
// Merged: the backup's entries after the last entry boundary both files share, all of
// it when they share none; for another file, Kept. Nothing when `here` fails to read.
std::optional<MergePlan> PlanMerge(platform::FileStream& here, std::string_view backup,
                                   std::optional<RecordKind> kind);

}  // namespace veltrano
