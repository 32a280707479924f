// winternl.h declares NtCreateFile; ntdef.h the reparse data, which winnt.h leaves out.
#include <ntdef.h>
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/windows/link_chain.h"
#include "platform/windows/system_support.h"

namespace veltrano::platform::system {
namespace {

// Enough to list a folder, open its entries through it, and delete it.
constexpr ACCESS_MASK kDeletion =
    DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | FILE_LIST_DIRECTORY | FILE_TRAVERSE;

// The entry `name` of the open folder `parent`, a link or junction as it is, never what
// it leads to: found through the folder's handle, so that a link swapped in for a
// folder above it meanwhile leads nowhere else. `options` adds to NtCreateFile's.
Opened OpenAt(HANDLE parent, std::wstring_view name, ACCESS_MASK access, ULONG options = 0) {
  UNICODE_STRING unicodeName{};
  unicodeName.Buffer = const_cast<PWSTR>(name.data());
  unicodeName.Length = unicodeName.MaximumLength =
      static_cast<USHORT>(name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &unicodeName, OBJ_CASE_INSENSITIVE, parent, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE entry = nullptr;
  const NTSTATUS result = ::NtCreateFile(
      &entry, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, kShareAll, FILE_OPEN,
      options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (result < 0) return {{}, StatusOfError(::RtlNtStatusToDosError(result))};
  return {Owned(entry), ReadStatus::Read};
}

// The reparse data of an entry opened as itself.
std::vector<ULONGLONG> ReparseData(HANDLE entry) {
  std::vector<ULONGLONG> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(ULONGLONG));
  DWORD got = 0;
  if (!::DeviceIoControl(entry, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         MAXIMUM_REPARSE_DATA_BUFFER_SIZE, &got, nullptr)) {
    buffer.clear();
  }
  return buffer;
}

// A junction's target as the system keeps it: "\??\Volume{...}\" for a volume mounted
// on a folder, "\??\C:\somewhere" for a folder's junction.
bool LeadsToVolumeRoot(HANDLE junction) {
  const std::vector<ULONGLONG> buffer = ReparseData(junction);
  if (buffer.empty()) return false;
  const auto& mount =
      reinterpret_cast<const REPARSE_DATA_BUFFER*>(buffer.data())->MountPointReparseBuffer;
  const std::wstring_view target(mount.PathBuffer + mount.SubstituteNameOffset / sizeof(WCHAR),
                                 mount.SubstituteNameLength / sizeof(WCHAR));
  return target.starts_with(LR"(\??\Volume{)");
}

// Where an open file or folder lies, links resolved: its path on its volume, "\shop\x".
std::wstring PathOnVolume(HANDLE entry) {
  constexpr std::size_t kLongestPath = 32767;
  std::vector<ULONGLONG> buffer(
      (sizeof(FILE_NAME_INFO) + kLongestPath * sizeof(WCHAR)) / sizeof(ULONGLONG) + 1);
  if (!::GetFileInformationByHandleEx(entry, FileNameInfo, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(ULONGLONG)))) {
    return {};
  }
  const auto& name = *reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  return std::wstring(name.FileName, name.FileNameLength / sizeof(WCHAR));
}

// A file opened for reading, if it is a regular file of a disk.
Opened AsRegularFile(OwnedHandle file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file.get(), &information) ||
      ::GetFileType(file.get()) != FILE_TYPE_DISK ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  return {std::move(file), ReadStatus::Read,
          (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow};
}

// The file at `path`, links followed and a cloud file's placeholder filled by its
// filter.
Opened OpenFollowing(const std::wstring& path) {
  OwnedHandle file = Owned(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return {{}, StatusOfError(::GetLastError())};
  return AsRegularFile(std::move(file));
}

// LeadsElsewhere's reads of a record that is a reparse point, through the calls: what
// opening it reaches stays open here, to be read.
class RecordReparseReads final : public RecordLinkReads {
 public:
  RecordReparseReads(HANDLE record, HANDLE folder, std::wstring path)
      : record_(record), folder_(folder), path_(std::move(path)) {}

  std::optional<LinkText> OwnLinkText() override {
    const std::vector<ULONGLONG> buffer = ReparseData(record_);
    if (buffer.empty()) return std::nullopt;
    const auto& data = *reinterpret_cast<const REPARSE_DATA_BUFFER*>(buffer.data());
    if (data.ReparseTag != IO_REPARSE_TAG_SYMLINK) return std::nullopt;
    const auto& symbolic = data.SymbolicLinkReparseBuffer;
    return LinkText{
        std::wstring(symbolic.PathBuffer + symbolic.SubstituteNameOffset / sizeof(WCHAR),
                     symbolic.SubstituteNameLength / sizeof(WCHAR)),
        (symbolic.Flags & SYMLINK_FLAG_RELATIVE) != 0};
  }

  std::optional<Reached> Reach() override {
    file = OpenFollowing(path_);
    if (!file.handle.valid()) return std::nullopt;
    return Reached{PathOnVolume(file.handle.get()), PlaceOf(file.handle.get()) == PlaceOf(folder_)};
  }

  std::wstring FolderPath() override { return PathOnVolume(folder_); }

  Opened file;  // what Reach opened

 private:
  HANDLE record_;
  HANDLE folder_;
  std::wstring path_;
};

}  // namespace

Opened OpenFolder(const SystemString& path) {
  OwnedHandle folder =
      Owned(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                          kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder.valid()) return {{}, StatusOfError(::GetLastError())};
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(folder.get(), &information)) return {};
  // A file where the folder should be: as on Linux, nothing is in it.
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {{}, ReadStatus::Missing};
  return {std::move(folder), ReadStatus::Read};
}

std::optional<EntryType> TypeAtPath(const SystemString& path) {
  const OwnedHandle entry = OpenItself(path);
  return entry.valid() ? TypeOf(entry.get()) : std::nullopt;
}

bool ListEntries(Handle folder, Listing listing,
                 const std::function<void(const ListedEntry&)>& visit) {
  // Entries hold 64-bit fields: the buffer keeps their alignment.
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(ULONGLONG));
  for (FILE_INFO_BY_HANDLE_CLASS batch = FileIdBothDirectoryRestartInfo;;
       batch = FileIdBothDirectoryInfo) {
    if (!::GetFileInformationByHandleEx(folder, batch, buffer.data(), size))
      return ::GetLastError() == ERROR_NO_MORE_FILES;
    const auto* bytes = reinterpret_cast<const std::byte*>(buffer.data());
    for (;;) {
      const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
      const std::wstring_view name(entry.FileName, entry.FileNameLength / sizeof(WCHAR));
      if (name != L"." && name != L"..") {
        // A link to a folder has the folder's attribute itself.
        ListedEntry listed{name, (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
        if (listing == Listing::Kinds &&
            (entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
          const Opened reparse = OpenAt(folder, name, FILE_READ_ATTRIBUTES);
          listed.isLink = reparse.handle.valid() && TypeOf(reparse.handle.get()) == EntryType::Link;
        }
        visit(listed);
      }
      if (entry.NextEntryOffset == 0) break;
      bytes += entry.NextEntryOffset;
    }
  }
}

bool Exists(Handle folder, const SystemString& name) {
  return OpenAt(folder, name, FILE_READ_ATTRIBUTES).handle.valid();
}

OwnedHandle OpenEntry(Handle folder, const SystemString& name) {
  return std::move(OpenAt(folder, name, kDeletion).handle);
}

// A name surrogate (a symbolic link, a junction) is a link; any other reparse point is
// the file or folder its attributes say.
std::optional<EntryType> TypeOf(Handle entry) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag))
    return std::nullopt;
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      !IsReparseTagNameSurrogate(tag.ReparseTag)) {
    return (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::Folder
                                                                : EntryType::File;
  }
  if (tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT && LeadsToVolumeRoot(entry))
    return EntryType::MountPoint;
  return EntryType::Link;
}

std::optional<Place> PlaceOf(Handle entry) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(entry, &information)) return std::nullopt;
  return Place{information.dwVolumeSerialNumber, 0};
}

// The entry goes when its last handle closes. A read-only one loses that attribute
// first, since Windows deletes no read-only file.
bool RemoveEntry(Handle, const SystemString&, Handle entry, EntryType) {
  FILE_BASIC_INFO basic{};
  if (::GetFileInformationByHandleEx(entry, FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    FILE_BASIC_INFO writable{};  // times of zero stay as they are
    writable.FileAttributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(entry, FileBasicInfo, &writable, sizeof writable);
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  return ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition);
}

bool CreateFolder(const SystemString& path) {
  return ::CreateDirectoryW(path.c_str(), nullptr);
}

// With `links` WithinFolder the entry is opened through the folder first, as itself:
// most records are no reparse point, and then that is the file, which no link swapped
// in meanwhile can redirect. A link is followed only to where its text leads down from
// the folder, with no other link on the way; any other reparse point (a cloud file's
// placeholder) is read through its filter, which an open of the entry itself bypasses.
Opened OpenForReading(const Folder& folder, const SystemString& name, Links links) {
  const std::wstring path = Child(folder.path, name);
  if (links == Links::Followed) return OpenFollowing(path);
  Opened entry = OpenAt(folder.handle.get(), name, FILE_GENERIC_READ,
                        FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY);
  if (!entry.handle.valid()) return entry;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(entry.handle.get(), FileAttributeTagInfo, &tag, sizeof tag))
    return {};
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return AsRegularFile(std::move(entry.handle));
  RecordReparseReads reads(entry.handle.get(), folder.handle.get(), path);
  if (LeadsElsewhere(name, IsReparseTagNameSurrogate(tag.ReparseTag), reads)) return {};
  return std::move(reads.file);
}

bool IsReadOnly(const Folder&, const SystemString&, Handle file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return !::GetFileInformationByHandle(file, &information) ||
         (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace veltrano::platform::system
