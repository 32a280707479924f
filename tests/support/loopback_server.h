#pragma once

// An HTTP or HTTPS server on 127.0.0.1 at a free port, serving from a thread of its
// own for the life of the object. Register the routes on server() before Start().

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/test_certificates.h"

namespace veltrano::testing {

class LoopbackServer final {
 public:
  LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
  explicit LoopbackServer(const TestCertificates& certificates)
      : server_(std::make_unique<httplib::SSLServer>(certificates.ServerCertificate(),
                                                     certificates.ServerKey())),
        scheme_("https") {}
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server& server() { return *server_; }

  void Start() {
    // A response goes out in several small writes; held back for the client's delayed
    // acknowledgement, each would take some 40 ms.
    server_->set_tcp_nodelay(true);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server that has begun to listen.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  int port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return scheme_ + "://" + Address() + path; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  int port_ = 0;
  std::thread thread_;
};

// A body written piece by piece: `provide` writes the piece from `offset` on, or ends
// the body with sink.done(). Its length is announced, or else it goes out chunked.
inline void ServeBody(httplib::Response& response, std::optional<std::size_t> announcedLength,
                      const char* contentType,
                      std::function<bool(std::size_t offset, httplib::DataSink& sink)> provide) {
  if (announcedLength) {
    response.set_content_provider(
        *announcedLength, contentType,
        [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          return provide(offset, sink);
        });
  } else {
    response.set_chunked_content_provider(contentType, std::move(provide));
  }
}

}  // namespace veltrano::testing
