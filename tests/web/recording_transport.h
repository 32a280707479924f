/*
 * Implements every transport operation as a recorded call: each override goes through Passes,
 * which appends the operation name and its arguments as text to `calls` and then returns false if
 * that operation's running count matches a pair registered by Fail. Handle-returning calls give
 * their fixed handle on success and 0 on failure, so code under test can be driven down each error
 * path. QueryDataAvailable and ReadData walk `bodyPieces` through the shared `nextPiece_` cursor,
 * and QueryHeaders serves `rawHeaders`, so tests set both fields before the transport is used.
 * Afterwards tests read `calls` through Operations, ValuesOf, IndexOf and AllValuesOf.
 */
#pragma once

// An HTTP transport that records each operation with the values passed, answers from
// a canned response, and fails chosen calls of chosen operations on demand. Handles are numbered 1
// (session), 2 (connection), 3 (request).

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/crack_url.h"
#include "platform/http_transport.h"
#include "platform/stored_text.h"

namespace veltrano::testing {

// One entry of `calls`; values are the arguments as text, separated by blanks.
struct RecordedCall {
  std::string operation;
  std::string values;  // UTF-8, blank-separated
};

class RecordingTransport final : public platform::HttpTransport {
 public:
  // Makes the n-th call of an operation fail.
  void Fail(const std::string& operation, int call = 1) { failures_.emplace_back(operation, call); }

  // UTF-16 status line and headers ending in an empty line; QueryHeaders serves them as
  // little-endian bytes.
  std::u16string rawHeaders = u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  // Each ReadData call hands out the next piece, so the default body arrives in two reads.
  std::vector<std::string> bodyPieces = {"<html>", "ok</html>"};
  // In call order, failed calls included, since Passes records before deciding.
  std::vector<RecordedCall> calls;

  void Record(std::string operation, std::string values = "") {
    calls.push_back({std::move(operation), values});
  }
  std::vector<std::string> Operations() const {
    std::vector<std::string> names;
    for (const RecordedCall& call : calls) names.push_back(call.operation);
    return names;
  }
  // The values of the first call of an operation; "(none)" when there was none.
  std::string ValuesOf(const std::string& operation) const {
    // Finds the first entry whose operation field equals the name.
    const auto found = std::ranges::find(calls, operation, &RecordedCall::operation);
    return found == calls.end() ? "(none)" : found->values;
  }
  // The position in `calls` of the n-th call of an operation.
  std::size_t IndexOf(const std::string& operation, int call) const {
    // Counts matches down from `call`; e.g. with matches at positions 1 and 4, call 2 returns 4. A
    // call of 0 or less never reaches zero and gives calls.size().
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].operation == operation && --call == 0) return i;
    }
    return calls.size();
  }
  std::vector<std::string> AllValuesOf(const std::string& operation) const {
    std::vector<std::string> values;
    for (const RecordedCall& call : calls) {
      if (call.operation == operation) values.push_back(call.values);
    }
    return values;
  }

  bool CheckPlatform() override { return Passes("CheckPlatform"); }
  bool CrackUrl(std::u16string_view url, std::uint32_t flags, platform::UrlParts& parts) override {
    // Records the URL, its length in UTF-16 units and the flags; only on passing does CrackHttpUrl
    // fill `parts`, so a forced failure leaves them untouched.
    return Passes("CrackUrl",
                  Utf8(url) + " " + std::to_string(url.size()) + " " + std::to_string(flags)) &&
           platform::CrackHttpUrl(url, parts);
  }
  platform::HttpHandle Open(std::uint32_t accessType, std::u16string_view proxyName,
                            std::uint32_t flags) override {
    return Passes("Open", std::to_string(accessType) + " '" + Utf8(proxyName) + "' " +
                              std::to_string(flags))
               ? 1
               : 0;
  }
  platform::HttpHandle Connect(platform::HttpHandle session, std::u16string_view hostName,
                               std::uint16_t port) override {
    return Passes("Connect",
                  std::to_string(session) + " " + Utf8(hostName) + " " + std::to_string(port))
               ? 2
               : 0;
  }
  platform::HttpHandle OpenRequest(platform::HttpHandle connection, std::u16string_view verb,
                                   std::u16string_view objectName, std::uint32_t flags) override {
    return Passes("OpenRequest", std::to_string(connection) + " " + Utf8(verb) + " " +
                                     Utf8(objectName) + " " + std::to_string(flags))
               ? 3
               : 0;
  }
  bool SetTimeouts(platform::HttpHandle request, int resolveMs, int connectMs, int sendMs,
                   int receiveMs) override {
    return Passes("SetTimeouts", std::to_string(request) + " " + std::to_string(resolveMs) + " " +
                                     std::to_string(connectMs) + " " + std::to_string(sendMs) +
                                     " " + std::to_string(receiveMs));
  }
  bool SetCredentials(platform::HttpHandle request, std::uint32_t target, std::uint32_t scheme,
                      std::u16string_view userName, std::u16string_view password) override {
    return Passes("SetCredentials", std::to_string(request) + " " + std::to_string(target) + " " +
                                        std::to_string(scheme) + " " + Utf8(userName) + " " +
                                        Utf8(password));
  }
  bool SetOption(platform::HttpHandle request, std::uint32_t option, std::uint32_t value) override {
    return Passes("SetOption", std::to_string(request) + " " + std::to_string(option) + " " +
                                   std::to_string(value));
  }
  bool AddRequestHeaders(platform::HttpHandle request, std::u16string_view headers,
                         std::uint32_t modifiers) override {
    // The length is in UTF-16 units, written before the header text itself.
    return Passes("AddRequestHeaders", std::to_string(request) + " " +
                                           std::to_string(headers.size()) + " " +
                                           std::to_string(modifiers) + " " + Utf8(headers));
  }
  bool SendRequest(platform::HttpHandle request, std::string_view body,
                   std::uint32_t totalLength) override {
    // The body is recorded between quotes, followed by its byte length and the declared total.
    return Passes("SendRequest", std::to_string(request) + " '" + std::string(body) + "' " +
                                     std::to_string(body.size()) + " " +
                                     std::to_string(totalLength));
  }
  bool ReceiveResponse(platform::HttpHandle request) override {
    return Passes("ReceiveResponse", std::to_string(request));
  }
  // Reports the size of the next unread piece, or 0 once all are read, without moving the cursor.
  bool QueryDataAvailable(platform::HttpHandle, std::uint32_t& available) override {
    if (!Passes("QueryDataAvailable")) return false;
    available = nextPiece_ < bodyPieces.size()
                    ? static_cast<std::uint32_t>(bodyPieces[nextPiece_].size())
                    : 0;
    return true;
  }
  bool ReadData(platform::HttpHandle, std::span<char> buffer, std::uint32_t& read) override {
    // A forced failure or an exhausted piece list both return false; otherwise the cursor moves on
    // by one piece.
    if (!Passes("ReadData", std::to_string(buffer.size())) || nextPiece_ >= bodyPieces.size())
      return false;
    const std::string& piece = bodyPieces[nextPiece_++];
    std::memcpy(buffer.data(), piece.data(), std::min(piece.size(), buffer.size()));
    read = static_cast<std::uint32_t>(std::min(piece.size(), buffer.size()));
    return true;
  }
  bool QueryHeaders(platform::HttpHandle, std::uint32_t infoLevel, std::span<char> buffer,
                    std::uint32_t& length) override {
    // Byte size including a two-byte terminator: the default 44 units need 90 bytes.
    const std::size_t needed = (rawHeaders.size() + 1) * 2;
    // Recorded before the size check, so both a sizing probe and its retry appear in `calls`.
    if (!Passes("QueryHeaders", std::to_string(infoLevel) + " " + std::to_string(buffer.size())))
      return false;
    // Too small a buffer reports the needed size and fails, so the caller can allocate and call
    // again.
    if (buffer.size() < needed) {
      length = static_cast<std::uint32_t>(needed);
      return false;
    }
    std::memset(buffer.data(), 0, needed);
    for (std::size_t i = 0; i < rawHeaders.size(); ++i) {
      // Low byte first, then high byte.
      buffer[2 * i] = static_cast<char>(rawHeaders[i] & 0xFF);
      buffer[2 * i + 1] = static_cast<char>(rawHeaders[i] >> 8);
    }
    // The reported length leaves out the terminator: 88 for the default headers.
    length = static_cast<std::uint32_t>(needed - 2);
    return true;
  }
  bool CloseHandle(platform::HttpHandle handle) override {
    return Passes("CloseHandle", std::to_string(handle));
  }

 private:
  static std::string Utf8(std::u16string_view text) { return platform::Utf8FromUtf16(text); }
  // The count includes the call just recorded, so Fail("X", 2) makes the second call of X fail;
  // the count only grows, so each registered pair fires once.
  bool Passes(const std::string& operation, std::string values = "") {
    Record(operation, std::move(values));
    const auto count =
        static_cast<int>(std::ranges::count(calls, operation, &RecordedCall::operation));
    return std::ranges::find(failures_, std::make_pair(operation, count)) == failures_.end();
  }

  std::vector<std::pair<std::string, int>> failures_;

  // Shared by QueryDataAvailable and ReadData; only ReadData advances it.
  std::size_t nextPiece_ = 0;
};

}  // namespace veltrano::testing
