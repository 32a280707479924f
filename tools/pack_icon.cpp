// Packs PNG pictures into one Windows icon file, each as an entry of its own size:
// pack_icon ICON_FILE PNG... Windows reads PNG entries at every size since Vista.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ICON_FILE PNG...\n", argv[0]);
    return 2;
  }
  std::vector<std::string> pictures;
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // The width and height stand in the header chunk, right after the signature.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) {
      std::fprintf(stderr, "%s: not a PNG file\n", argv[i]);
      return 1;
    }
    pictures.push_back(std::move(bytes));
  }
  std::string icon;
  PutLittleEndian(icon, 0, 2);  // reserved
  PutLittleEndian(icon, 1, 2);  // an icon, not a cursor
  PutLittleEndian(icon, static_cast<std::uint32_t>(pictures.size()), 2);
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (const std::string& png : pictures) {
    const std::uint32_t width = BigEndianAt(png, 16);
    const std::uint32_t height = BigEndianAt(png, 20);
    icon.push_back(static_cast<char>(width >= 256 ? 0 : width));  // 0 stands for 256
    icon.push_back(static_cast<char>(height >= 256 ? 0 : height));
    PutLittleEndian(icon, 0, 2);   // no palette, reserved
    PutLittleEndian(icon, 1, 2);   // planes
    PutLittleEndian(icon, 32, 2);  // bits per pixel
    PutLittleEndian(icon, static_cast<std::uint32_t>(png.size()), 4);
    PutLittleEndian(icon, offset, 4);
    offset += static_cast<std::uint32_t>(png.size());
  }
  for (const std::string& png : pictures) icon += png;
  std::ofstream out(argv[1], std::ios::binary);
  out << icon;
  return out.good() ? 0 : 1;
}
