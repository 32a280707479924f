#pragma once

// Whether finding reads a record that is a reparse point: the rule apart from the calls
// that read links and paths, so that it is tested where no link can be made.

#include <optional>
#include <string>
#include <string_view>

namespace veltrano::platform::system {

// What the calls tell of a record that is a reparse point, asked in this order and only
// as far as the rule needs.
class RecordLinkReads {
 public:
  struct LinkText {
    std::wstring text;
    bool relative;
  };
  struct Reached {
    std::wstring path;  // on its volume, every link on the way resolved: "\shop\1001\x"
    bool onFoldersVolume;
  };

  virtual ~RecordLinkReads() = default;
  // The text of the record's own symbolic link; nothing for a link of another kind (a
  // junction). Asked of a link only.
  virtual std::optional<LinkText> OwnLinkText() = 0;
  // What opening the record's path reached; nothing when the open failed.
  virtual std::optional<Reached> Reach() = 0;
  // Where the record's folder lies on its volume, "\shop\1001"; empty when unknown.
  virtual std::wstring FolderPath() = 0;
};

// Whether the record `name`, a reparse point (a link when `isLink`), leads elsewhere than
// finding may read: a link whose text leads out of the folder (PathBelowFolder), or a
// file reached that is not the entry below the folder that the record's own text names
// (its own name for another reparse point, a cloud file's placeholder), compared as
// Windows compares names. A link part-way that leads elsewhere, even back into the
// folder, makes it another, as Linux refuses a chain that leaves the folder at any step.
// False when the open failed: its failure is the answer.
bool LeadsElsewhere(std::wstring_view name, bool isLink, RecordLinkReads& reads);

}  // namespace veltrano::platform::system
