#include "platform/file_pair.h"

#include <algorithm>
#include <new>

#include "platform/native_io.h"

namespace veltrano::platform {
namespace {

// Reads exactly `into.size()` bytes, short only at the end of the file.
bool ReadFully(system::Handle file, std::span<char> into) {
  for (std::size_t got = 0; got < into.size();) {
    const std::optional<std::size_t> more = system::ReadSome(file, into.subspan(got));
    if (!more || *more == 0) return false;
    got += *more;
  }
  return true;
}

// Whether `file` begins with all of `prefix`'s bytes. Both are read from their start and
// left there again: nothing when that fails.
std::optional<bool> BeginsWith(system::Handle file, system::Handle prefix,
                               std::uint64_t prefixSize) {
  std::vector<char> wanted(64 * 1024), found(64 * 1024);
  bool begins = true;
  for (std::uint64_t at = 0; begins && at < prefixSize;) {
    const std::optional<std::size_t> count = system::ReadSome(prefix, wanted);
    begins = count && *count > 0 && ReadFully(file, std::span(found.data(), *count)) &&
             std::equal(wanted.begin(), wanted.begin() + *count, found.begin());
    at += count.value_or(0);
  }
  if (!system::SeekTo(file, 0) || !system::SeekTo(prefix, 0)) return std::nullopt;
  return begins;
}

}  // namespace

FilePair::FilePair(const system::Folder& folder, const system::SystemName& name,
                   system::Links links) {
  proper_.name = name.name;
  // The byte-named one first: an append that joins them meanwhile leaves a proper one
  // that begins with it, never a proper one opened before it and a byte-named one gone
  // after.
  if (name.cp936Bytes) {
    cp936_.name = *name.cp936Bytes;
    if (!Open(folder, cp936_, links)) return;
  }
  if (!Open(folder, proper_, links) || !proper_.file.valid() || !cp936_.file.valid()) return;
  if (cp936_.size > proper_.size) return;
  const std::optional<bool> joined = BeginsWith(proper_.file.get(), cp936_.file.get(), cp936_.size);
  failed_ = !joined;
  cp936Joined_ = joined.value_or(false);
}

bool FilePair::Open(const system::Folder& folder, Part& part, system::Links links) {
  system::Opened opened = system::OpenForReading(folder, part.name, links);
  failed_ = opened.status == ReadStatus::Failed;
  part.file = std::move(opened.handle);
  part.size = opened.size;
  return !failed_;
}

ReadStatus FilePair::status() const {
  if (failed_) return ReadStatus::Failed;
  return proper_.file.valid() || cp936_.file.valid() ? ReadStatus::Read : ReadStatus::Missing;
}

bool FilePair::readOnly(const system::Folder& folder) const {
  for (const Part* part : {&proper_, &cp936_}) {
    if (part->file.valid() && system::IsReadOnly(folder, part->name, part->file.get())) return true;
  }
  return false;
}

system::Handle FilePair::keeper() const {
  return proper_.file.valid() ? proper_.file.get() : cp936_.file.get();
}

std::vector<const FilePair::Part*> FilePair::Sources() const {
  std::vector<const Part*> sources;
  if (cp936_.file.valid() && !cp936Joined_) sources.push_back(&cp936_);
  if (proper_.file.valid()) sources.push_back(&proper_);
  return sources;
}

std::uint64_t FilePair::size() const {
  std::uint64_t size = 0;
  for (const Part* part : Sources()) size += part->size;
  return size;
}

bool FilePair::CopyTo(system::Handle to) const {
  for (const Part* part : Sources()) {
    if (!CopyRest(part->file.get(), to)) return false;
  }
  return true;
}

FileContent FilePair::ReadWhole(std::size_t sizeLimit) const {
  if (size() > sizeLimit) return {ReadStatus::TooLarge, {}};
  try {
    // One byte more than the files hold, so that the read that finds their end needs no
    // room of its own: growing a large buffer would copy it whole.
    std::string bytes(static_cast<std::size_t>(size()) + 1, '\0');
    std::size_t filled = 0;
    for (const Part* part : Sources()) {
      if (const ReadStatus status = ReadRest(part->file.get(), bytes, filled, sizeLimit);
          status != ReadStatus::Read) {
        return {status, {}};
      }
    }
    bytes.resize(filled);
    return {ReadStatus::Read, Bytes(std::move(bytes))};
  } catch (const std::bad_alloc&) {
    return {ReadStatus::TooLarge, {}};
  }
}

std::optional<std::size_t> FilePair::ReadNext(std::span<char> into) {
  const std::vector<const Part*> sources = Sources();
  while (nextSource_ < sources.size()) {
    const std::optional<std::size_t> count =
        system::ReadSome(sources[nextSource_]->file.get(), into);
    if (!count || *count != 0 || into.empty()) return count;
    ++nextSource_;
  }
  return 0;
}

}  // namespace veltrano::platform
