#include "platform/native_file_system.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_io.h"
#include "platform/plain_names.h"
#include "platform/windows/entry_handles.h"
#include "platform/windows/folder_entries.h"
#include "platform/windows/locked_folder.h"
#include "platform/windows/regular_file.h"
#include "platform/windows/tree_deletion.h"
#include "platform/windows/wide_paths.h"

namespace veltrano::platform {
namespace {

// A record read in pieces from the one opening, so that it is one version of the file
// throughout. Opened with every sharing mode, it keeps no append from replacing it.
class RegularFileStream final : public FileStream {
 public:
  explicit RegularFileStream(std::unique_ptr<RegularFile> file) : file_(std::move(file)) {}

  std::optional<std::size_t> Read(std::span<char> into) override {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file_->get(), into.data(), wanted, &got, nullptr)) return std::nullopt;
    return got;
  }

 private:
  std::unique_ptr<RegularFile> file_;
};

}  // namespace

bool NativeFileSystem::IsPlainName(TextView name) {
  return IsPlainFileName(name);
}

EntryKind NativeFileSystem::Kind(TextView path) {
  const FileHandle entry = path.empty() ? FileHandle() : OpenEntry(WidePath(path));
  const std::optional<EntryType> type = entry.valid() ? TypeOf(entry.get()) : std::nullopt;
  if (!type) return EntryKind::Missing;
  if (*type == EntryType::Link) return EntryKind::Link;
  return *type == EntryType::File ? EntryKind::File : EntryKind::Folder;
}

bool NativeFileSystem::ListFolder(TextView folder,
                                  const std::function<void(const FolderEntry&)>& visit) {
  const FileHandle opened = folder.empty() ? FileHandle() : OpenFolder(WidePath(folder));
  const std::optional<std::vector<WideEntry>> entries =
      opened.valid() ? FolderEntries(opened.get()) : std::nullopt;
  if (!entries) return false;
  for (const WideEntry& entry : *entries) {
    FolderEntry found{StoredFromWide(entry.name)};
    // A link to a folder has the folder's attribute itself.
    found.isFolder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      const FileHandle reparse = OpenAt(opened.get(), entry.name, FILE_READ_ATTRIBUTES);
      found.isLink = reparse.valid() && TypeOf(reparse.get()) == EntryType::Link;
    }
    visit(found);
  }
  return true;
}

bool NativeFileSystem::CreateFolder(TextView path) {
  return !path.empty() && ::CreateDirectoryW(WidePath(path).c_str(), nullptr);
}

void NativeFileSystem::DeleteTree(TextView path) {
  const std::wstring wide = path.empty() ? std::wstring() : WidePath(path);
  const std::size_t separator = wide.rfind(L'\\');
  if (separator == std::wstring::npos || separator + 1 == wide.size()) return;
  // A drive's root keeps its separator: "\\?\C:\".
  const std::wstring parent = wide.substr(0, separator + (wide[separator - 1] == L':'));
  const FileHandle folder = OpenFolder(parent);
  if (folder.valid())
    DeleteTreeAt(folder.get(), std::wstring_view(wide).substr(separator + 1),
                 afterListingForDeletion_);
}

FileContent NativeFileSystem::ReadFile(TextView path, std::size_t sizeLimit) {
  if (path.empty()) return {ReadStatus::Missing, {}};
  const RegularFile file(WidePath(path));
  if (file.failed()) return {ReadStatus::Failed, {}};
  if (!file.exists()) return {ReadStatus::Missing, {}};
  return ReadWhole(static_cast<std::size_t>(file.size()), sizeLimit,
                   [&](std::string& bytes, std::size_t& filled) {
                     return ReadRest(file.get(), bytes, filled, sizeLimit);
                   });
}

// A link or junction is never followed here, out of the folder or not: it is Failed.
OpenedFile NativeFileSystem::OpenFile(TextView path) {
  if (path.empty()) return {ReadStatus::Missing, nullptr};
  auto file = std::make_unique<RegularFile>(WidePath(path));
  if (file->failed()) return {ReadStatus::Failed, nullptr};
  if (!file->exists()) return {ReadStatus::Missing, nullptr};
  return {ReadStatus::Read, std::make_unique<RegularFileStream>(std::move(file))};
}

std::unique_ptr<LockedFolder> NativeFileSystem::LockFolder(TextView folder, TextView lockName) {
  if (folder.empty()) return nullptr;
  return NativeLockedFolder::Lock(WidePath(folder), WideName(lockName));
}

Text ProgramFolder() {
  // A path may be longer than MAX_PATH: the buffer grows until the name fits.
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return Text();
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  return StoredFromWide(program.substr(0, program.rfind(L'\\')));
}

}  // namespace veltrano::platform
