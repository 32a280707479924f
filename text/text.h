#pragma once

// Texts of this program are byte strings in code page 936 (GBK), never UTF-8.
// They get types of their own so that a UTF-8 string from a source literal or from
// the toolkit cannot reach a file, a header or a text primitive by accident.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace veltrano {

constexpr std::string_view UpToFirstZero(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

// A counted byte buffer; it may hold zero bytes.
class Bytes final {
 public:
  Bytes() = default;
  explicit Bytes(std::string raw) : raw_(std::move(raw)) {}

  const std::string& raw() const { return raw_; }
  std::string& raw() { return raw_; }
  std::size_t size() const { return raw_.size(); }
  bool empty() const { return raw_.empty(); }

  friend bool operator==(const Bytes&, const Bytes&) = default;

 private:
  std::string raw_;
};

// A literal of plain ASCII characters, checked while compiling. Chinese literals go
// through the code page conversion instead (Cp936 in platform/).
class Ascii final {
 public:
  template <std::size_t N>
  consteval Ascii(const char (&literal)[N])
      : view_(literal, N - 1) {  // NOLINT: implicit on purpose
    for (char c : view_) {
      if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) throw "not a plain ASCII literal";
    }
  }
  constexpr std::string_view view() const { return view_; }

 private:
  std::string_view view_;
};

// A read-only view of code page 936 bytes. Positions given to and returned by the
// primitives are 1-based, as in the rest of the program.
class TextView final {
 public:
  constexpr TextView() = default;
  // Bytes the caller vouches are code page 936.
  static constexpr TextView Raw(std::string_view raw) {
    TextView view;
    view.raw_ = raw;
    return view;
  }
  constexpr TextView(Ascii literal) : raw_(literal.view()) {}  // NOLINT: implicit on purpose

  constexpr std::string_view raw() const { return raw_; }
  constexpr std::size_t size() const { return raw_.size(); }
  constexpr bool empty() const { return raw_.empty(); }
  constexpr unsigned char operator[](std::size_t index) const {
    return static_cast<unsigned char>(raw_[index]);
  }
  // Bytes from a 0-based offset, as std::string_view::substr.
  constexpr TextView Slice(std::size_t offset, std::size_t count = std::string_view::npos) const {
    return Raw(raw_.substr(offset, count));
  }

  friend constexpr bool operator==(TextView a, TextView b) { return a.raw_ == b.raw_; }

 private:
  std::string_view raw_;
};

// An owned code page 936 text. Like the texts of the program's origin it ends at its
// first zero byte: a text never holds one.
class Text final {
 public:
  Text() = default;
  // Bytes the caller vouches are code page 936, cut at a zero byte.
  static Text Raw(std::string raw) {
    Text text;
    text.raw_ = std::move(raw);
    text.raw_.resize(UpToFirstZero(text.raw_).size());
    return text;
  }
  explicit Text(TextView view) : raw_(UpToFirstZero(view.raw())) {}
  Text(Ascii literal) : raw_(literal.view()) {}  // NOLINT: implicit on purpose

  // The text of bytes: everything before their first zero byte.
  static Text Of(const Bytes& bytes) { return Raw(bytes.raw()); }

  const std::string& raw() const { return raw_; }
  std::size_t size() const { return raw_.size(); }
  bool empty() const { return raw_.empty(); }
  operator TextView() const { return TextView::Raw(raw_); }  // NOLINT: implicit on purpose
  TextView view() const { return TextView::Raw(raw_); }

  Text& operator+=(TextView more) {
    raw_.append(UpToFirstZero(more.raw()));
    return *this;
  }
  friend Text operator+(Text a, TextView b) { return a += b; }

  friend bool operator==(const Text&, const Text&) = default;
  friend auto operator<=>(const Text&, const Text&) = default;

 private:
  std::string raw_;
};

}  // namespace veltrano
