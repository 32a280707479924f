// Whether finding reads a record that is a reparse point, over a small volume of links
// that resolves paths as Windows does: what the chain of links a record starts rests on,
// tested here since wine makes no links.

#include "platform/windows/link_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::platform::system {
namespace {

constexpr wchar_t kFolder[] = L"\\shop\\1001";

std::vector<std::wstring> Components(std::wstring_view path) {
  std::vector<std::wstring> components;
  while (!path.empty()) {
    const std::size_t separator = path.find(L'\\');
    if (separator != 0) components.emplace_back(path.substr(0, separator));
    path.remove_prefix(separator == std::wstring_view::npos ? path.size() : separator + 1);
  }
  return components;
}

// Files and relative symbolic links by their paths on one volume, "\shop\1001\x".
class Volume final {
 public:
  std::map<std::wstring, std::wstring> links;  // each to its text

  // Where `path` ends up once every link on the way is resolved, step by step, each
  // link's text taken from the link's own folder; nothing for a loop.
  std::optional<std::wstring> Resolve(const std::wstring& path) const {
    std::vector<std::wstring> pending = Components(path);
    std::vector<std::wstring> resolved;
    for (int steps = 0; !pending.empty(); ++steps) {
      if (steps > 64) return std::nullopt;
      const std::wstring part = pending.front();
      pending.erase(pending.begin());
      if (part == L"..") {
        if (!resolved.empty()) resolved.pop_back();
        continue;
      }
      if (part == L".") continue;
      resolved.push_back(part);
      const auto link = links.find(Joined(resolved));
      if (link == links.end()) continue;
      resolved.pop_back();
      std::vector<std::wstring> text = Components(link->second);
      pending.insert(pending.begin(), text.begin(), text.end());
    }
    return Joined(resolved);
  }

 private:
  static std::wstring Joined(const std::vector<std::wstring>& components) {
    std::wstring path;
    for (const std::wstring& component : components) (path += L'\\') += component;
    return path;
  }
};

// The reads of one record of kFolder in the volume.
class FakeReads final : public RecordLinkReads {
 public:
  FakeReads(const Volume& volume, std::wstring name) : volume_(volume), name_(std::move(name)) {}

  bool otherVolume = false;  // the record leads to another volume
  bool junction = false;     // the record is a link of another kind
  bool absolute = false;     // the record's text is not relative

  std::optional<LinkText> OwnLinkText() override {
    if (junction) return std::nullopt;
    return LinkText{volume_.links.at(Path()), !absolute};
  }
  std::optional<Reached> Reach() override {
    const std::optional<std::wstring> path = volume_.Resolve(Path());
    if (!path) return std::nullopt;
    return Reached{*path, !otherVolume};
  }
  std::wstring FolderPath() override { return kFolder; }

 private:
  std::wstring Path() const { return std::wstring(kFolder) + L'\\' + name_; }

  const Volume& volume_;
  std::wstring name_;
};

TEST(LinkChainTest, ARecordIsReadOnlyWhereItsOwnTextLeadsWithNoOtherLinkOnTheWay) {
  Volume volume;
  volume.links = {
      {L"\\shop\\1001\\in", L"x"},
      {L"\\shop\\1001\\down", L"sub\\deeper"},
      {L"\\shop\\1001\\out", L"..\\1002\\x"},
      // Down to a link that climbs out of the folder and back into it.
      {L"\\shop\\1001\\leaving", L"sub\\climbing"},
      {L"\\shop\\1001\\sub\\climbing", L"..\\..\\1001\\x"},
      // Down to a link that leads down again, and through a link to a folder.
      {L"\\shop\\1001\\twice", L"in"},
      {L"\\shop\\1001\\through", L"inner\\deeper"},
      {L"\\shop\\1001\\inner", L"sub"},
      {L"\\shop\\1001\\loop", L"loop"},
  };
  struct Case {
    const wchar_t* name;
    bool elsewhere;
  };
  const Case cases[] = {
      {L"in", false},   {L"down", false},   {L"out", true},   {L"leaving", true},
      {L"twice", true}, {L"through", true}, {L"loop", false},  // opens nothing: the open's failure
                                                               // is the answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    FakeReads reads(volume, c.name);
    EXPECT_EQ(LeadsElsewhere(c.name, true, reads), c.elsewhere);
  }

  // What the record itself is, and where it leads, besides its text.
  FakeReads absolute(volume, L"in"), junction(volume, L"in"), otherVolume(volume, L"in");
  absolute.absolute = true;
  junction.junction = true;
  otherVolume.otherVolume = true;
  EXPECT_TRUE(LeadsElsewhere(L"in", true, absolute));
  EXPECT_TRUE(LeadsElsewhere(L"in", true, junction));
  EXPECT_TRUE(LeadsElsewhere(L"in", true, otherVolume));
}

// A reparse point that is no link, a cloud file's placeholder, is read where it stands.
TEST(LinkChainTest, AnotherReparsePointIsReadAtItsOwnName) {
  Volume volume;
  volume.links = {{L"\\shop\\1001\\moved", L"sub\\x"}};
  FakeReads placeholder(volume, L"cloud"), moved(volume, L"moved");
  EXPECT_FALSE(LeadsElsewhere(L"cloud", false, placeholder));
  EXPECT_TRUE(LeadsElsewhere(L"moved", false, moved));
}

}  // namespace
}  // namespace veltrano::platform::system
