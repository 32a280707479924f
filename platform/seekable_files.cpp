/*
 * Opens files to read at any offset, and creates new files as temporaries beside the name they are
 * meant to replace. Both kinds read through ReadFrom, which seeks and then reads once. A
 * NativeNewFile counts its own size from its writes. Keep flushes, closes and renames the
 * temporary over the name. If Keep never runs, the destructor closes the temporary and removes it.
 */
#include "platform/seekable_files.h"

#include <algorithm>

#include "platform/locked_folder.h"
#include "platform/native_io.h"
#include "platform/parent_folder.h"
#include "platform/system_files.h"

namespace veltrano::platform {
namespace {

std::optional<std::size_t> ReadFrom(system::Handle file, std::uint64_t offset,
                                    std::span<char> into) {
  if (!system::SeekTo(file, offset)) return std::nullopt;
  // One read may return fewer bytes than `into` holds; the count is passed on as it is, and 0
  // means the end.
  return system::ReadSome(file, into);
}

class NativeSeekableFile final : public SeekableFile {
 public:
  NativeSeekableFile(system::OwnedHandle file, std::uint64_t size)
      : file_(std::move(file)), size_(size) {}

  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<char> into) override {
    return ReadFrom(file_.get(), offset, into);
  }
  // The size reported when the file was opened; later growth of the file is not seen.
  std::uint64_t Size() override { return size_; }

 private:
  system::OwnedHandle file_;
  std::uint64_t size_;
};

class NativeNewFile final : public NewFile {
 public:
  NativeNewFile(system::Folder folder, system::OwnedHandle file, system::SystemString temporary,
                system::SystemString name)
      : folder_(std::move(folder)),
        file_(std::move(file)),
        temporary_(std::move(temporary)),
        name_(std::move(name)) {}
  ~NativeNewFile() override {
    // Keep leaves the handle invalid, so a kept file is never removed here.
    if (!file_.valid()) return;
    file_.Close();
    system::Remove(folder_, temporary_);
  }

  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<char> into) override {
    return ReadFrom(file_.get(), offset, into);
  }
  std::uint64_t Size() override { return size_; }
  bool WriteAt(std::uint64_t offset, std::string_view bytes) override {
    if (!system::SeekTo(file_.get(), offset) || !WriteAll(file_.get(), bytes)) return false;
    // The furthest byte written: 10 bytes at offset 90 of a 50-byte file give 100, while a write
    // inside the file leaves the size as it was.
    size_ = std::max<std::uint64_t>(size_, offset + bytes.size());
    return true;
  }
  // Closed before the rename, which Windows refuses while the file is open.
  bool Keep() override {
    // Flushed before closing, so the bytes are on the disk before the rename; a close that reports
    // a failed write counts as a failure too.
    const bool written = system::Flush(file_.get()) && file_.Close();
    if (!written || system::Replace(folder_, temporary_, name_) != system::Replaced::Done) {
      // On any failure the temporary goes, and the name keeps its old contents.
      system::Remove(folder_, temporary_);
      return false;
    }
    // Makes the rename itself last on the disk.
    system::FlushFolder(folder_);
    return true;
  }

 private:
  system::Folder folder_;
  system::OwnedHandle file_;  // invalid once kept
  system::SystemString temporary_;
  system::SystemString name_;
  std::uint64_t size_ = 0;
};

}  // namespace

std::unique_ptr<NewFile> CreateNativeFileBeside(TextView path) {
  ParentFolder parent = OpenParentFolder(path);
  // A missing or unreadable parent folder gives no file.
  if (parent.status != ReadStatus::Read) return nullptr;
  system::SystemString temporary;
  system::OwnedHandle file =
      CreateTemporary(parent.folder, parent.name.name, system::kNoHandle, temporary);
  if (!file.valid()) return nullptr;
  return std::make_unique<NativeNewFile>(std::move(parent.folder), std::move(file),
                                         std::move(temporary), parent.name.name);
}

std::unique_ptr<SeekableFile> OpenNativeSeekable(TextView path) {
  const ParentFolder parent = OpenParentFolder(path);
  if (parent.status != ReadStatus::Read) return nullptr;
  const system::SystemName& name = parent.name;
  system::Opened file = system::OpenForReading(parent.folder, name.name, system::Links::Followed);
  // Tried only when the proper name is missing, not when opening it failed for another reason.
  if (file.status == ReadStatus::Missing && name.cp936Bytes)
    file = system::OpenForReading(parent.folder, *name.cp936Bytes, system::Links::Followed);
  if (!file.handle.valid()) return nullptr;
  return std::make_unique<NativeSeekableFile>(std::move(file.handle), file.size);
}

}  // namespace veltrano::platform
