// Where the text of a Windows symbolic link leads from its folder: what finding in a
// record through a link rests on, tested here since wine makes no links.

#include "platform/windows/link_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace veltrano::platform::system {
namespace {

TEST(LinkTextTest, OnlyTextsThatStayBelowTheFolderLeadSomewhere) {
  struct Case {
    const wchar_t* text;
    bool relative;
    std::optional<std::wstring> below;
  };
  const Case cases[] = {
      {L"x", true, L"x"},
      {L"sub\\x", true, L"sub\\x"},
      {L"sub/x", true, L"sub\\x"},
      {L".\\sub\\\\.\\x", true, L"sub\\x"},
      {L"sub\\y\\..\\x", true, L"sub\\x"},
      {L"sub\\..\\x", true, L"x"},
      {L"x", false, std::nullopt},                      // absolute
      {L"\\shop\\x", true, std::nullopt},               // from a drive's root
      {L"D:x", true, std::nullopt},                     // on a drive of its own
      {L"..\\folder\\x", true, std::nullopt},           // above the folder, even back in
      {L"sub\\..\\..\\folder\\x", true, std::nullopt},  //
      {L"sub\\..", true, std::nullopt},                 // the folder itself
      {L".", true, std::nullopt},
      {L"", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(PathBelowFolder(c.text, c.relative), c.below);
  }
}

}  // namespace
}  // namespace veltrano::platform::system
