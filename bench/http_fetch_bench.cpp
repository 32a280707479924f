// HttpAccess fetching a 10 MB body from a loopback server, timed side by side with
// the curl command-line tool fetching the same address. Prints the median of each
// and their ratio; the request routine should take at most 1.3 times as long.
//   http_fetch_bench [fetches]

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/curl_http_transport.h"
#include "tests/support/loopback_server.h"
#include "web/http_access.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBodySize = 10 * 1024 * 1024;

double MillisecondsOf(const std::function<bool()>& run, bool& ok) {
  const Clock::time_point start = Clock::now();
  ok = run() && ok;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// As the program calls it: the address alone, the page text as the result.
bool FetchWithHttpAccess(const std::string& url) {
  veltrano::platform::CurlHttpTransport transport;
  veltrano::HttpAccessArguments arguments;
  arguments.url = veltrano::Text::Raw(url);
  return veltrano::HttpAccess(arguments, transport, [] {}).size() == kBodySize;
}

bool FetchWithCurlTool(const std::string& url) {
  std::vector<std::string> words = {"curl", "--silent", "--fail", "--output", "/dev/null", url};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, "curl", nullptr, nullptr, arguments.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::string body(kBodySize, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);

  veltrano::testing::LoopbackServer server;
  // Served from the one copy, so that the server's share of each fetch stays small.
  server.server().Get("/body", [&body](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        body.size(), "text/html",
        [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          return sink.write(body.data() + offset, std::min(length, body.size() - offset));
        });
  });
  server.Start();
  const std::string url = server.Url("/body");

  bool ok = FetchWithHttpAccess(url) && FetchWithCurlTool(url);  // warm up
  std::vector<double> routine;
  std::vector<double> tool;
  // Blocks of each in turn, so that both see the same machine; a fetch right after a
  // spawned process would pay for the spawn, which is not the routine's cost.
  constexpr int kBlock = 5;
  for (int done = 0; done < rounds; done += kBlock) {
    for (int i = 0; i < kBlock; ++i)
      routine.push_back(MillisecondsOf([&] { return FetchWithHttpAccess(url); }, ok));
    for (int i = 0; i < kBlock; ++i)
      tool.push_back(MillisecondsOf([&] { return FetchWithCurlTool(url); }, ok));
  }
  if (!ok) {
    std::fprintf(stderr, "a fetch failed\n");
    return 1;
  }
  const double ratio = Median(routine) / Median(tool);
  std::printf("10 MB over loopback, median of %zu fetches each\n", routine.size());
  std::printf(
      "  HttpAccess  %8.1f ms\n  curl tool   %8.1f ms\n  ratio       %8.2f (target <= 1.30)\n",
      Median(routine), Median(tool), ratio);
  return 0;
}
