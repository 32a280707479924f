#pragma once

// A file of an open folder under its proper name, and beside it, in a store brought over
// from Windows to Linux, a file of the same name in code page 936 bytes. Together they
// are one file, the byte-named one's bytes first: this program only ever started the
// properly named one beside it later. When that one already begins with all of the
// byte-named one's bytes, an append that joined them was cut short before it removed
// the byte-named one, and the properly named one alone is the file. Where the system
// names an entry one way only (Windows), the pair is the one file.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_files.h"

namespace veltrano::platform {

class FilePair final {
 public:
  // Opens what there is of the file `name` for reading.
  FilePair(const system::Folder& folder, const system::SystemName& name, system::Links links);

  // Read when either one is there; Failed when either cannot be read or is no regular
  // file; Missing when neither is there.
  ReadStatus status() const;
  bool readOnly(const system::Folder& folder) const;
  // The one whose permissions and owner the file keeps: the properly named one where it is.
  system::Handle keeper() const;
  // The name of the byte-named one, when it was there when the pair was opened: what an
  // append that joins the two removes once the properly named one holds its bytes.
  std::optional<system::SystemString> cp936FileName() const {
    if (!cp936_.file.valid()) return std::nullopt;
    return cp936_.name;
  }

  // Both files' bytes in order, each from where it stands (its start, unless read).
  std::uint64_t size() const;
  bool CopyTo(system::Handle to) const;
  // Both files' bytes as ReadFile gives them: TooLarge past `sizeLimit` or when there is
  // no memory for them.
  FileContent ReadWhole(std::size_t sizeLimit) const;
  // The next bytes of both files in order: how many, 0 at the end, nothing on a failure.
  std::optional<std::size_t> ReadNext(std::span<char> into);

 private:
  struct Part {
    system::SystemString name;
    system::OwnedHandle file;
    std::uint64_t size = 0;
  };
  bool Open(const system::Folder& folder, Part& part, system::Links links);
  // The parts whose bytes make the file, in order.
  std::vector<const Part*> Sources() const;

  Part proper_;
  Part cp936_;
  bool cp936Joined_ = false;  // the proper one begins with the byte-named one's bytes
  bool failed_ = false;
  std::size_t nextSource_ = 0;  // of Sources(), for ReadNext
};

}  // namespace veltrano::platform
