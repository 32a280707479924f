#pragma once

// A proxy on 127.0.0.1 at a free port that opens tunnels (CONNECT) to loopback
// servers for a client with the right Proxy-Authorization, and refuses every other
// request with "407 Proxy Authentication Required", headers and a body, as proxies
// that want credentials do. Serves from threads of its own for the life of the object.

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltrano::testing {

// Sockets as both systems name them. Winsock is started by the loopback servers'
// library, which every test of a proxy uses.
#ifdef _WIN32
using Socket = SOCKET;
inline constexpr int kSendFlags = 0;
inline int CloseSocket(Socket socket) {
  return ::closesocket(socket);
}
inline int Poll(pollfd* ends, int count, int ms) {
  return ::WSAPoll(ends, count, ms);
}
inline bool IsSocket(Socket socket) {
  return socket != INVALID_SOCKET;
}
#else
using Socket = int;
inline constexpr int kSendFlags = MSG_NOSIGNAL;
inline int CloseSocket(Socket socket) {
  return ::close(socket);
}
inline int Poll(pollfd* ends, int count, int ms) {
  return ::poll(ends, count, ms);
}
inline bool IsSocket(Socket socket) {
  return socket >= 0;
}
#endif

class TunnelProxy final {
 public:
  // `authorization`: the Proxy-Authorization value that opens a tunnel.
  explicit TunnelProxy(std::string authorization) : authorization_(std::move(authorization)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    int length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 8);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address),
                  reinterpret_cast<socklen_t*>(&length));
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  TunnelProxy(const TunnelProxy&) = delete;
  TunnelProxy& operator=(const TunnelProxy&) = delete;
  ~TunnelProxy() {
    stopping_ = true;
    acceptor_.join();
    CloseSocket(listener_);
    std::vector<std::thread> connections;
    {
      std::lock_guard lock(mutex_);
      connections.swap(connections_);
    }
    for (std::thread& connection : connections) connection.join();
  }

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The request heads the proxy was sent, in order.
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void Accept() {
    // Accepts only once a client waits, so that stopping needs no wake-up call.
    while (Readable(listener_)) {
      const Socket client = ::accept(listener_, nullptr, nullptr);
      if (!IsSocket(client)) return;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, client] {
        Serve(client);
        CloseSocket(client);
      });
    }
  }

  // Waits until the descriptor can be read, or the proxy stops.
  bool Readable(Socket descriptor) const {
    pollfd waiting{descriptor, POLLIN, 0};
    while (!stopping_) {
      if (Poll(&waiting, 1, 50) > 0) return true;
    }
    return false;
  }

  void Serve(Socket client) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!Readable(client)) return;
      const int got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, got);
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(head);
    }
    const bool connect = head.starts_with("CONNECT 127.0.0.1:");
    const bool authorized =
        head.find("\r\nProxy-Authorization: " + authorization_ + "\r\n") != std::string::npos;
    if (!connect || !authorized) {
      const std::string body = "<html>credentials, please</html>";
      Send(client,
           "HTTP/1.1 407 Proxy Authentication Required\r\n"
           "Proxy-Authenticate: Basic realm=\"loopback\"\r\n"
           "Content-Type: text/html\r\n"
           "Content-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body);
      return;
    }
    const int port = std::stoi(head.substr(head.find(':') + 1));
    const Socket server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      Send(client, "HTTP/1.1 200 Connection established\r\n\r\n");
      Relay(client, server);
    }
    CloseSocket(server);
  }

  // Passes bytes both ways until either side closes.
  void Relay(Socket client, Socket server) const {
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[16384];
    while (!stopping_) {
      if (Poll(ends, 2, 50) <= 0) continue;
      for (int side = 0; side < 2; ++side) {
        if (!(ends[side].revents & (POLLIN | POLLHUP))) continue;
        const int got = ::recv(ends[side].fd, buffer, sizeof buffer, 0);
        if (got <= 0 || !Send(ends[1 - side].fd, std::string(buffer, got))) return;
      }
    }
  }

  static bool Send(Socket descriptor, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const int wrote = ::send(descriptor, bytes.data() + sent,
                               static_cast<int>(bytes.size() - sent), kSendFlags);
      if (wrote <= 0) return false;
      sent += wrote;
    }
    return true;
  }

  std::string authorization_;
  Socket listener_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<std::string> requests_;
};

}  // namespace veltrano::testing
