// Writes the inputs of store-bench.sh, the same bytes on every run:
//   store_bench_inputs lines FILE COUNT         COUNT lines of titles, half of them repeats
//   store_bench_inputs record FOLDER MEGABYTES  a titles record file of that size in FOLDER
//   store_bench_inputs folders FOLDER COUNT     COUNT product folders in FOLDER
//   store_bench_inputs store FOLDER COUNT       COUNT products in FOLDER, each with its
//                                               three records of 100 KB
//   store_bench_inputs short-store FOLDER COUNT the same, of short lines of words
// Lines mix double-byte Chinese characters (code page 936) with ASCII and end in CR LF;
// in a store, lines hold keywords of three densities, now and then with their letters in
// the other case: "ins风" (Instagram style) nine lines in ten, "T恤" (T-shirt) one in ten
// and "JK制服" (school uniform) one in 500,000, some twenty times in a store of 1,000 products.
// In a store of short lines, each line is six words of a small vocabulary, about 36 bytes,
// and "T恤" stands on about a third of the lines, on nearly half of those twice.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/date_time_text.h"
#include "store/record_kind.h"

namespace {

using veltrano::Text;
namespace platform = veltrano::platform;

// A title of 4 to 30 characters, about two thirds of them Chinese characters from the
// common block of code page 936, the rest letters, digits and spaces.
std::string RandomTitle(std::mt19937_64& random, bool keywords = false) {
  constexpr std::string_view kAscii =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  std::uniform_int_distribution<int> length(4, 30), kind(0, 2), lead(0xB0, 0xD7), trail(0xA1, 0xFE);
  std::uniform_int_distribution<std::size_t> ascii(0, kAscii.size() - 1);
  std::string title;
  if (keywords) {
    if (random() % 10 != 0) title += random() % 4 == 0 ? "INS\xB7\xE7" : "ins\xB7\xE7";
    if (random() % 10 == 0) title += random() % 4 == 0 ? "t\xD0\xF4" : "T\xD0\xF4";
    if (random() % 500000 == 0) title += "JK\xD6\xC6\xB7\xFE";
  }
  for (int count = length(random); count > 0; --count) {
    if (kind(random) == 0) {
      title += kAscii[ascii(random)];
    } else {
      title += static_cast<char>(lead(random));
      title += static_cast<char>(trail(random));
    }
  }
  return title;
}

// COUNT lines: COUNT / 2 distinct titles, each once, and as many repeats of them,
// shuffled together.
std::string Lines(std::size_t count) {
  std::mt19937_64 random(936);
  std::vector<std::string> titles(count - count / 2);
  for (std::string& title : titles) title = RandomTitle(random);
  std::vector<std::size_t> order(count);
  std::uniform_int_distribution<std::size_t> anyTitle(0, titles.size() - 1);
  for (std::size_t i = 0; i < count; ++i) order[i] = i < titles.size() ? i : anyTitle(random);
  std::shuffle(order.begin(), order.end(), random);
  std::string text;
  for (const std::size_t index : order) text += titles[index] + "\r\n";
  return text;
}

// Six space-separated words of a small vocabulary, "T恤" among them on about a third
// of the lines.
std::string ShortLine(std::mt19937_64& random) {
  static const std::vector<std::string> kWords = [] {
    std::vector<std::string> words;
    for (const char8_t* word :
         {u8"纯棉",     u8"夏季", u8"女装", u8"宽松",     u8"韩版",   u8"ins风",  u8"V领",
          u8"2024新款", u8"白色", u8"黑色", u8"印花",     u8"圆领",   u8"男士",   u8"潮牌",
          u8"百搭",     u8"学生", u8"XL码", u8"oversize", u8"连衣裙", u8"雪纺衫", u8"短袖"})
      words.push_back(veltrano::platform::Cp936(word).raw());
    return words;
  }();
  static const std::vector<std::string> kHits = [] {
    std::vector<std::string> words;
    for (const char8_t* word : {u8"T恤", u8"短袖T恤", u8"长袖t恤", u8"纯色T恤"})
      words.push_back(veltrano::platform::Cp936(word).raw());
    return words;
  }();
  std::array<std::string, 6> line;
  for (std::string& word : line) word = kWords[random() % kWords.size()];
  if (random() % 3 == 0) {
    line[random() % line.size()] = kHits[random() % kHits.size()];
    if (random() % 2 == 0) line[random() % line.size()] = kHits[random() % kHits.size()];
  }
  std::string text = line[0];
  for (std::size_t word = 1; word < line.size(); ++word) text += ' ' + line[word];
  return text;
}

// Entries as appends leave them: a blank line, a time stamp over a 51-hyphen rule,
// then a few titles, or short lines of words.
std::string RecordFile(std::size_t size, std::uint64_t seed, bool keywords = false,
                       bool shortLines = false) {
  const veltrano::Text stamp = veltrano::DateTimeText({2024, 1, 5, 9, 3, 7});
  const std::string header = "\r\n\r\n" + stamp.raw() + std::string(51, '-') + "\r\n";
  std::mt19937_64 random(seed);
  std::string text;
  text.reserve(size + 1024);
  while (text.size() < size) {
    text += header;
    for (int line = 0; line < 8; ++line)
      text += (shortLines ? ShortLine(random) : RandomTitle(random, keywords)) + "\r\n";
  }
  text.resize(size);
  return text;
}

bool Write(const Text& path, std::string_view bytes) {
  std::ofstream file(platform::Utf8FromStored(path), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

bool Folders(const Text& folder, std::size_t count) {
  platform::NativeFileSystem files;
  for (std::size_t i = 0; i < count; ++i) {
    // Product ids are item numbers of twelve digits.
    const Text name = Text::Raw(std::to_string(600000000000 + i * 7919));
    if (!files.CreateFolder(folder + platform::kPathSeparator + name)) return false;
  }
  return true;
}

bool Store(const Text& folder, std::size_t count, bool shortLines) {
  platform::NativeFileSystem files;
  constexpr veltrano::RecordKind kRecords[] = {veltrano::RecordKind::Titles,
                                               veltrano::RecordKind::ConvertedKeywords,
                                               veltrano::RecordKind::PlanMemo};
  for (std::size_t i = 0; i < count; ++i) {
    const Text product = folder + platform::kPathSeparator +
                         Text::Raw(std::to_string(600000000000 + i * 7919)) +
                         platform::kPathSeparator;
    if (!files.CreateFolder(product)) return false;
    for (const veltrano::RecordKind kind : kRecords) {
      const std::uint64_t seed = i * 3 + static_cast<std::uint64_t>(kind);
      if (!Write(product + RecordFileName(kind), RecordFile(100 * 1024, seed, true, shortLines)))
        return false;
    }
  }
  return true;
}

bool ParseCount(std::string_view digits, std::size_t& count) {
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  return error == std::errc() && end == digits.data() + digits.size() && count > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 0;
  if (argc != 4 || !ParseCount(argv[3], count)) {
    std::fputs("usage: store_bench_inputs lines|record|folders|store|short-store PATH COUNT\n",
               stderr);
    return 2;
  }
  const std::string_view what = argv[1];
  const Text path = platform::StoredFromUtf8(argv[2]);
  bool done = false;
  if (what == "lines") done = Write(path, Lines(count));
  if (what == "record") {
    done = Write(path + platform::kPathSeparator + RecordFileName(veltrano::RecordKind::Titles),
                 RecordFile(count * 1024 * 1024, 20));
  }
  if (what == "folders") done = Folders(path, count);
  if (what == "store" || what == "short-store") done = Store(path, count, what == "short-store");
  if (!done) std::fprintf(stderr, "store_bench_inputs: could not write %s %s\n", argv[1], argv[2]);
  return done ? 0 : 1;
}
