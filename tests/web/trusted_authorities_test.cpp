// Given certificate authorities are the only ones trusted, also when the system's store
// trusts the server's: that store is replaced, for this test alone, in a mount namespace
// of its own (the test is skipped where the system gives none, without root and without
// user namespaces).

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/curl_http_transport.h"
#include "platform/curl_library.h"
#include "platform/curl_plain_fetch.h"
#include "tests/support/loopback_server.h"
#include "tests/support/own_mount_namespace.h"
#include "web/http_access.h"

namespace veltrano {
namespace {

constexpr int kCannotIsolate = 77;

// Runs `check` in a child process whose mount namespace is its own; its exit code.
int InOwnMountNamespace(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    _exit(testing::EnterOwnMountNamespace() ? check() : kCannotIsolate);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the system's store, where libcurl was built to look for it, hold this authority
// alone: a bundle file and a folder of certificates named by the hash of their subject.
bool SystemTrustsOnly(const testing::TestCertificates& certificates) {
  const curl_version_info_data* info = platform::Curl()->version_info(CURLVERSION_NOW);
  if (info->capath == nullptr || info->cainfo == nullptr) return false;
  const std::filesystem::path folder = info->capath;
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, nullptr) != 0) return false;
  char hashName[16];
  std::snprintf(hashName, sizeof hashName, "%08lx.0",
                X509_subject_name_hash(certificates.AuthorityCertificate()));
  std::filesystem::create_directories(std::filesystem::path(info->cainfo).parent_path());
  std::ofstream(folder / hashName) << certificates.AuthorityPem();
  std::ofstream(info->cainfo) << certificates.AuthorityPem();
  return true;
}

TEST(TrustedAuthorities, AreTheOnlyOnesTrustedWhenGiven) {
  const int outcome = InOwnMountNamespace([] {
    const testing::TestCertificates ours;
    const testing::TestCertificates systems("Veltrano System Authority");
    if (!SystemTrustsOnly(systems)) return kCannotIsolate;
    testing::LoopbackServer server(systems);
    server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("page", "text/html");
    });
    server.Start();
    const auto fetch = [&](const std::string& trusted) {
      platform::CurlHttpTransport transport({.trustedAuthoritiesPem = trusted});
      HttpAccessArguments arguments;
      arguments.url = Text::Raw(server.Url("/page"));
      const Text page = HttpAccess(arguments, transport, [] {});
      platform::CurlPlainFetch plain({.trustedAuthoritiesPem = trusted});
      const Bytes picture = plain.FetchUrlBytes(TextView::Raw(server.Url("/page")));
      return std::make_pair(page == Text("page"), picture == Bytes("page"));
    };
    const auto byTheSystem = fetch("");
    const auto byOursAlone = fetch(ours.AuthorityPem());
    std::fprintf(stderr, "trusted by the system's store: %d %d; by ours alone: %d %d\n",
                 byTheSystem.first, byTheSystem.second, byOursAlone.first, byOursAlone.second);
    const bool ok =
        byTheSystem.first && byTheSystem.second && !byOursAlone.first && !byOursAlone.second;
    return ok ? 0 : 1;
  });
  if (outcome == kCannotIsolate) GTEST_SKIP() << "no mount namespace of our own here";
  EXPECT_EQ(outcome, 0) << "HttpAccess and the plain fetch, in that order: see above";
}

}  // namespace
}  // namespace veltrano
