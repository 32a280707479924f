#include "platform/stored_text.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrano::platform {
namespace {

TEST(StoredText, KeepsTheCodePage936BytesOfWhatItHas) {
  EXPECT_EQ(StoredFromUtf16(u"标题.txt").raw(), "\xB1\xEA\xCC\xE2.txt");
  EXPECT_EQ(StoredFromUtf16(u"\u20AC").raw(), "\x80");      // the euro sign
  EXPECT_EQ(StoredFromUtf16(u"\uE7C7").raw(), "\xA8\xBC");  // a private-use code
  EXPECT_EQ(StoredFromUtf16(u"\u3000").raw(), "\xA1\xA1");  // the full-width space
  EXPECT_EQ(Cp936(u8"操作日志").raw(), "\xB2\xD9\xD7\xF7\xC8\xD5\xD6\xBE");
}

TEST(StoredText, StoresWhatCodePage936LacksInItsFourByteForm) {
  struct Case {
    std::u16string unicode;
    std::string stored;
  };
  const Case cases[] = {
      {u"\U0001F600", "\x94\x39\xFC\x36"},  // an emoji
      {u"\u00C0", "\x81\x30\x86\x38"},      // a Latin letter code page 936 lacks
      // GB18030 gives this one the double-byte code of code page 936's private-use
      // U+E7C7, so it takes the four-byte form GB18030 gives to U+E7C7.
      {u"\u1E3F", "\x81\x35\xF4\x37"},
  };
  for (const Case& c : cases) {
    const Text stored = StoredFromUtf16(c.unicode);
    EXPECT_EQ(stored.raw(), c.stored);
    EXPECT_EQ(Utf16FromStored(stored), c.unicode);
  }
  EXPECT_EQ(Utf16FromStored(TextView::Raw("a\x94\x39\xFC\x36"
                                          "b\xB1\xEA")),
            u"a\U0001F600b标");
}

// Every double-byte code that code page 936 defines comes back as the same bytes, so
// a file written in code page 936 survives being viewed and appended.
TEST(StoredText, EveryCodePage936CharacterRoundTrips) {
  int checked = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string unicode = Utf16FromStored(TextView::Raw(bytes));
      if (unicode == u"\uFFFD" || unicode.size() != 1 || unicode[0] == 0x1A)
        continue;  // undefined code
      ASSERT_EQ(StoredFromUtf16(unicode).raw(), bytes) << std::hex << lead << ' ' << trail;
      ++checked;
    }
  }
  EXPECT_GT(checked, 21000);
  for (int byte = 1; byte <= 0x80; ++byte) {  // 0x80 is the euro sign
    const std::string single(1, static_cast<char>(byte));
    EXPECT_EQ(StoredFromUtf16(Utf16FromStored(TextView::Raw(single))).raw(), single);
  }
}

TEST(StoredText, ConvertsNativeUtf8Names) {
  EXPECT_EQ(StoredFromUtf8("\xE6\xA0\x87\xE9\xA2\x98").raw(), "\xB1\xEA\xCC\xE2");
  EXPECT_EQ(Utf8FromStored(TextView::Raw("\xB1\xEA\xCC\xE2")), "\xE6\xA0\x87\xE9\xA2\x98");
  EXPECT_EQ(Utf8FromStored(TextView::Raw("\x94\x39\xFC\x36")), "\xF0\x9F\x98\x80");
  EXPECT_EQ(StoredFromUtf8("123456").raw(), "123456");
}

TEST(StoredText, TellsAsciiWhereverTheFirstHighByteStands) {
  // Every length around the words and blocks the test reads at once, with no byte of
  // 0x80 or above, or one at each place.
  for (std::size_t length = 0; length <= 140; ++length) {
    const std::string ascii(length, 'a');
    ASSERT_TRUE(IsAscii(ascii)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const char high : {'\x80', '\xFF'}) {
        std::string text = ascii;
        text[at] = high;
        ASSERT_FALSE(IsAscii(text)) << length << " " << at;
      }
    }
  }
}

TEST(CodePage936, ConvertsAsWindowsDoesWithQuestionMarksForWhatItLacks) {
  EXPECT_EQ(Utf16FromCp936Replacing("a\x80\xB1\xEA"), u"a\u20AC标");
  EXPECT_EQ(Cp936FromUtf16Replacing(u"a\u20AC标"), "a\x80\xB1\xEA");
  EXPECT_EQ(Cp936FromUtf16Replacing(u"x\U0001F600y\u00C0"), "x?y?");
  EXPECT_EQ(Utf16FromCp936Replacing(""), u"");
}

}  // namespace
}  // namespace veltrano::platform
