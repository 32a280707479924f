#include "platform/windows/link_chain.h"

#include <windows.h>

#include "platform/windows/link_text.h"
#include "platform/windows/system_support.h"

namespace veltrano::platform::system {

bool LeadsElsewhere(std::wstring_view name, bool isLink, RecordLinkReads& reads) {
  std::optional<std::wstring> below(name);
  if (isLink) {
    const std::optional<RecordLinkReads::LinkText> own = reads.OwnLinkText();
    below = own ? PathBelowFolder(own->text, own->relative) : std::nullopt;
  }
  if (!below) return true;
  const std::optional<RecordLinkReads::Reached> reached = reads.Reach();
  if (!reached) return false;
  const std::wstring folder = reads.FolderPath();
  if (folder.empty() || !reached->onFoldersVolume) return true;
  const std::wstring expected = Child(folder, *below);
  return ::CompareStringOrdinal(reached->path.data(), static_cast<int>(reached->path.size()),
                                expected.data(), static_cast<int>(expected.size()),
                                TRUE) != CSTR_EQUAL;
}

}  // namespace veltrano::platform::system
