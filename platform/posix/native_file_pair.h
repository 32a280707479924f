#pragma once

// A file of an open folder under its UTF-8 name, and beside it, in a store brought over
// from Windows, a file of the same name in code page 936 bytes. Together they are one
// file, the Windows one's bytes first: this program only ever started the UTF-8 one
// beside it later. When the UTF-8 one already begins with all of the Windows one's
// bytes, an append that joined them was cut short before it removed the Windows one,
// and the UTF-8 one alone is the file.

#include <sys/stat.h>

#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/posix/file_descriptor.h"

namespace veltrano::platform {

// Whether opening a file follows a link that leads out of its folder.
enum class Links { Followed, WithinFolder };

class FilePair final {
 public:
  // Opens what there is of the file `name` in `folder` for reading, without blocking.
  // A link that `links` refuses fails the pair, as a file that is no regular one does.
  FilePair(int folder, TextView name, Links links = Links::Followed);

  // One of the two is there but cannot be read, or is no regular file.
  bool failed() const { return failed_; }
  bool exists() const { return proper_.file.valid() || windows_.file.valid(); }
  bool readOnly() const;
  // The one whose permissions and owner the file keeps: the UTF-8 one where it is.
  const struct stat& status() const;
  // The UTF-8 name, the one the file goes on under.
  const std::string& properName() const { return proper_.name; }

  // Both files' bytes in order, each read from its start.
  std::size_t size() const;
  bool CopyTo(int to) const;
  ReadStatus ReadInto(std::string& bytes, std::size_t& filled, std::size_t limit) const;
  // The next bytes of both files in order: how many, 0 at the end, -1 on a failure.
  ssize_t ReadNext(std::span<char> into);

  // Once the UTF-8 name holds the whole file: the Windows one goes.
  void RemoveWindowsFile() const;

 private:
  struct Part {
    std::string name;
    FileDescriptor file{-1};
    struct stat status {};
  };
  bool Open(Part& part, Links links);
  // The parts whose bytes make the file, in order.
  std::vector<const Part*> Sources() const;

  int folder_;
  Part proper_;
  Part windows_;
  bool windowsJoined_ = false;  // the UTF-8 one begins with the Windows one's bytes
  bool failed_ = false;
  std::size_t nextSource_ = 0;  // of Sources(), for ReadNext
};

}  // namespace veltrano::platform
