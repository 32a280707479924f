// HttpAccess against a minimal libcurl program (libcurl_fetch.c), each a whole process
// started the same way, fetching the same 10 MiB body from a loopback server over HTTP
// and over HTTPS. The two run in turn, so that both see the same machine. Prints per
// scheme the median wall time of each and the median and range of the per-round time
// ratios, and each one's peak memory above its own peak for a tiny body, as a multiple
// of the body's size. HttpAccess runs as the program calls it (the text only) and with
// the raw body asked for as well.
// Targets: time at most 1.2 times libcurl's as the program calls it (the text alone);
// memory at most 1.2 bodies for the text alone, 2.1 with the raw body.
//   http_fetch_bench [rounds]

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBodySize = 10 * 1024 * 1024;
constexpr std::size_t kTinySize = 64;

struct Run {
  double ms = 0;
  double peakBytes = 0;
};

// Starts the programs and waits for them, from a process forked before the server and
// its body fill this one: a child's peak memory counts that of the process it was
// started from, which must stay below its own.
class Launcher final {
 public:
  Launcher() {
    if (pipe(requests_) != 0 || pipe(answers_) != 0) std::abort();
    launcher_ = fork();
    if (launcher_ == 0) {
      close(requests_[1]);
      close(answers_[0]);
      Serve();
      _exit(0);
    }
    close(requests_[0]);
    close(answers_[1]);
  }
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;
  ~Launcher() {
    close(requests_[1]);  // the launcher's end of input
    waitpid(launcher_, nullptr, 0);
    close(answers_[0]);
  }

  // Runs the program with its arguments; false when it failed.
  bool Start(std::vector<std::string> words, Run& run) {
    std::string request;
    for (const std::string& word : words) request.append(word).push_back('\0');
    const std::uint32_t size = request.size();
    bool ok = false;
    return WriteAll(requests_[1], &size, sizeof size) &&
           WriteAll(requests_[1], request.data(), size) && ReadAll(answers_[0], &run, sizeof run) &&
           ReadAll(answers_[0], &ok, sizeof ok) && ok;
  }

 private:
  static bool WriteAll(int descriptor, const void* data, std::size_t size) {
    return write(descriptor, data, size) == static_cast<ssize_t>(size);
  }
  static bool ReadAll(int descriptor, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t got = read(descriptor, at, size);
      if (got <= 0) return false;
      at += got;
      size -= got;
    }
    return true;
  }

  void Serve() {
    std::uint32_t size = 0;
    while (ReadAll(requests_[0], &size, sizeof size)) {
      std::string request(size, '\0');
      if (!ReadAll(requests_[0], request.data(), size)) return;
      std::vector<char*> arguments;
      for (std::size_t at = 0; at < request.size(); at = request.find('\0', at) + 1)
        arguments.push_back(request.data() + at);
      arguments.push_back(nullptr);
      Run run;
      const bool ok = Spawn(arguments, run);
      WriteAll(answers_[1], &run, sizeof run);
      WriteAll(answers_[1], &ok, sizeof ok);
    }
  }

  static bool Spawn(const std::vector<char*>& arguments, Run& run) {
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
      return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  pid_t launcher_ = -1;
  int requests_[2] = {-1, -1};
  int answers_[2] = {-1, -1};
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One way of fetching: a program and the words after the address and size.
struct Contender {
  const char* name;
  const char* program;
  std::vector<std::string> words;
  std::vector<double> ms;
  std::vector<double> peaks;
  std::vector<double> tinyPeaks;
};

struct Scheme {
  const char* name;
  std::string bodyUrl;
  std::string tinyUrl;
  std::vector<std::string> trust;  // the words that make a program trust the test authority
};

bool Measure(Launcher& launcher, const std::filesystem::path& folder, const Scheme& scheme,
             int rounds) {
  std::vector<Contender> contenders = {
      {"libcurl", "libcurl_fetch", {}, {}, {}, {}},
      {"HttpAccess, text", "http_access_fetch", {"text"}, {}, {}, {}},
      {"HttpAccess, raw body too", "http_access_fetch", {"raw"}, {}, {}, {}},
  };
  const auto fetch = [&](Contender& contender, const std::string& url, std::size_t size) {
    std::vector<std::string> words = {(folder / contender.program).string(), url,
                                      std::to_string(size)};
    words.insert(words.end(), contender.words.begin(), contender.words.end());
    words.insert(words.end(), scheme.trust.begin(), scheme.trust.end());
    Run run;
    if (!launcher.Start(words, run)) {
      std::fprintf(stderr, "%s failed on %s\n", contender.name, url.c_str());
      return std::optional<Run>();
    }
    return std::optional<Run>(run);
  };
  for (Contender& contender : contenders) {  // warm up
    if (!fetch(contender, scheme.bodyUrl, kBodySize)) return false;
  }
  for (int round = 0; round < rounds; ++round) {
    for (Contender& contender : contenders) {
      const std::optional<Run> tiny = fetch(contender, scheme.tinyUrl, kTinySize);
      const std::optional<Run> body = fetch(contender, scheme.bodyUrl, kBodySize);
      if (!tiny || !body) return false;
      contender.tinyPeaks.push_back(tiny->peakBytes);
      contender.ms.push_back(body->ms);
      contender.peaks.push_back(body->peakBytes);
    }
  }

  const Contender& baseline = contenders[0];
  std::printf("%s, 10 MiB body, %d rounds\n", scheme.name, rounds);
  std::printf("  %-26s %9s %22s %14s\n", "", "time ms", "time ratio (range)", "memory bodies");
  for (const Contender& contender : contenders) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < contender.ms.size(); ++i)
      ratios.push_back(contender.ms[i] / baseline.ms[i]);
    const double memory = (Median(contender.peaks) - Median(contender.tinyPeaks)) / kBodySize;
    std::printf("  %-26s %9.1f %8.2f (%5.2f-%5.2f) %14.2f\n", contender.name, Median(contender.ms),
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), memory);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  Launcher launcher;  // before anything large is made
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();

  std::string body(kBodySize, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  const std::string tiny(kTinySize, 't');
  // Served from the one copy, so that the server's share of each fetch stays small.
  const auto serve = [&](veltrano::testing::LoopbackServer& server) {
    server.server().Get("/body", [&body](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          body.size(), "text/html",
          [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, std::min(length, body.size() - offset));
          });
    });
    server.server().Get("/tiny", [&tiny](const httplib::Request&, httplib::Response& response) {
      response.set_content(tiny, "text/html");
    });
    server.Start();
  };
  veltrano::testing::LoopbackServer plain;
  serve(plain);
  const veltrano::testing::TestCertificates certificates;
  veltrano::testing::LoopbackServer secure(certificates);
  serve(secure);

  char authorityFile[] = "/tmp/http-fetch-bench-XXXXXX";
  const int descriptor = mkstemp(authorityFile);
  if (descriptor < 0) return 1;
  close(descriptor);
  std::ofstream(authorityFile) << certificates.AuthorityPem();

  const bool ok =
      Measure(launcher, folder, {"HTTP", plain.Url("/body"), plain.Url("/tiny"), {}}, rounds) &&
      Measure(launcher, folder,
              {"HTTPS", secure.Url("/body"), secure.Url("/tiny"), {authorityFile}}, rounds);
  std::remove(authorityFile);
  std::printf(
      "targets: time ratio <= 1.20 (text, as the program asks); memory <= 1.20 bodies "
      "(text), <= 2.10 (raw body too)\n");
  return ok ? 0 : 1;
}
