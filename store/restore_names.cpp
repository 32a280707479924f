/*
 * Works out from a zip entry's header alone where the entry goes in the store, or why it is
 * refused. The raw name is decoded as UTF-8 when the entry carries the UTF-8 flag and as code page
 * 936 otherwise. It is then split on the zip separator and checked part by part. PlaceEntry hands
 * back the name for the screen together with a place that starts as BadName; only a passing check
 * or a more specific refusal overwrites that place.
 */
#include "store/restore_names.h"

#include <vector>

#include "platform/stored_text.h"
#include "store/backup_names.h"
#include "store/product_folders.h"

namespace veltrano {
namespace {

// Keeps empty parts so that a trailing separator shows as a last empty part: "baobeishuju/abc/"
// splits into "baobeishuju", "abc" and "". With npos the substr runs to the end, so a name always
// gives at least one part.
std::vector<std::string_view> Parts(std::string_view name) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t separator = name.find(kZipSeparator, start);
    parts.push_back(name.substr(start, separator - start));
    if (separator == std::string_view::npos) return parts;
    start = separator + 1;
  }
}

// Only an ASCII letter followed by a colon counts: "C:x" and "c:" match, while "1:" and "C" do
// not.
bool IsDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

PlacedEntry PlaceEntry(platform::FileSystem& files, const platform::ZipEntryHeader& header) {
  const std::string& raw = header.name;
  const bool readable = header.utf8Name ? platform::IsUtf8(raw) : platform::IsCp936(raw);
  // The stored text of the whole name; one that does not decode is shown with
  // substitutes and refused.
  const Text stored = header.utf8Name || !readable ? platform::StoredFromUtf8(raw) : Text::Raw(raw);
  // Every early return below keeps the BadName refusal set here unless it replaces it first.
  PlacedEntry placed{platform::Utf8FromStored(stored), Refusal::BadName};
  const std::string& name = placed.name;
  // These are refused before splitting, because a backslash or a leading separator or drive letter
  // could name a place outside the storage folder.
  if (!readable || name.find('\\') != std::string::npos || name.starts_with(kZipSeparator) ||
      IsDriveLetter(name)) {
    return placed;
  }
  const std::vector<std::string_view> parts = Parts(name);
  for (std::size_t part = 0; part < parts.size(); ++part) {
    const bool last = part + 1 == parts.size();
    // An empty part is allowed only last, as the folder mark, so "a//b" is refused while "a/b/" is
    // not.
    if ((parts[part].empty() && !last) || parts[part] == "." || parts[part] == "..") return placed;
  }
  // "baobeishuju/", "baobeishuju/<product>/" or "baobeishuju/<product>/<file>"
  const bool folder = parts.back().empty();
  // "baobeishuju/x" is a file lying directly in the storage folder and goes to NotInStore. The
  // first check always has a part to read, because Parts never returns an empty list.
  if (parts[0] != kZipStoreFolder || parts.size() < 2 || (parts.size() == 2 && !folder)) {
    placed.place = Refusal::NotInStore;
    return placed;
  }
  if (parts.size() == 2) {
    placed.place = StorageFolderEntry{};
    return placed;
  }
  const Text productId = platform::StoredFromUtf8(parts[1]);
  // A product id that fails IsProductId keeps the BadName refusal.
  if (!IsProductId(files, productId)) return placed;
  // The type a zip made on Unix gives; other zips give none, and Windows makes no links
  // in a zip.
  const std::optional<std::uint32_t> mode = header.unixMode;
  // Only a mode with type bits set is trusted; a zip that gives no mode, or a mode whose type bits
  // are zero, passes as a plain entry.
  const bool typed = mode && (*mode & platform::kUnixTypeBits) != 0;
  // "baobeishuju/p/inner/x" has four parts, and so does "baobeishuju/p/inner/", so both go to
  // NotAFile. A typed entry must also be a folder when its name ends in the separator and a
  // regular file otherwise.
  if (parts.size() > 3 ||
      (typed && (folder ? !platform::IsFolderMode(*mode) : !platform::IsRegularFileMode(*mode)))) {
    placed.place = Refusal::NotAFile;
    return placed;
  }
  if (folder) {
    placed.place = EntryPlace{productId, {}};
    return placed;
  }
  const Text fileName = platform::StoredFromUtf8(parts[2]);
  // A file name that IsBackupFileName rejects keeps the BadName refusal.
  if (!IsBackupFileName(files, fileName)) return placed;
  placed.place = EntryPlace{productId, fileName};
  return placed;
}

}  // namespace veltrano
