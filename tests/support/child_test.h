#pragma once

// The running test again, in a process of its own: a second copy of the program, or
// one killed half-way. The child is this test program run for the current test alone,
// with a task in its environment; the test reads it with ChildTask() and does that
// task instead of its own body. Unlike fork(), this works on Windows too.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace veltrano::testing {

inline constexpr char kChildTaskVariable[] = "VELTRANO_CHILD_TASK";

// The task this process was started for, when it is a child.
inline std::optional<std::string> ChildTask() {
#ifdef _WIN32
  std::wstring task(32767, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(L"VELTRANO_CHILD_TASK", task.data(),
                                                 static_cast<DWORD>(task.size()));
  if (length == 0) return std::nullopt;
  task.resize(length);
  const std::u8string utf8 = std::filesystem::path(task).u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  const char* task = std::getenv(kChildTaskVariable);
  if (task == nullptr) return std::nullopt;
  return std::string(task);
#endif
}

class ChildTest final {
 public:
  // Starts the current test in a child with `task` (UTF-8). The child's own temporary
  // folders go into `scratch`, so that they go with it even when it is killed.
  ChildTest(const std::string& task, const std::filesystem::path& scratch) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    // The variables the child gets anew: its task, and where temporary folders go.
    const std::vector<std::pair<std::string, std::string>> own = {{kChildTaskVariable, task},
                                                                  {"TMPDIR", Utf8(scratch)},
                                                                  {"TMP", Utf8(scratch)},
                                                                  {"TEMP", Utf8(scratch)}};
    Start(filter, own);
  }
  ChildTest(const ChildTest&) = delete;
  ChildTest& operator=(const ChildTest&) = delete;
  ~ChildTest() {
    if (running_) {
      Kill();
      Wait();
    }
  }

  bool started() const { return started_; }

  // Its exit code once it has ended: -1 when it was killed or could not start.
  int Wait() {
    if (!running_) return -1;
    running_ = false;
#ifdef _WIN32
    DWORD code = 0;
    const bool ended = ::WaitForSingleObject(process_, INFINITE) == WAIT_OBJECT_0 &&
                       ::GetExitCodeProcess(process_, &code);
    ::CloseHandle(process_);
    return ended && !killed_ ? static_cast<int>(code) : -1;
#else
    int status = 0;
    if (::waitpid(child_, &status, 0) != child_ || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
  }

  void Kill() {
    if (!running_) return;
#ifdef _WIN32
    killed_ = ::TerminateProcess(process_, 1) != 0;
#else
    ::kill(child_, SIGKILL);
#endif
  }

 private:
  static std::string Utf8(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
  }

#ifdef _WIN32
  static std::wstring Wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
  }

  void Start(const std::string& filter,
             const std::vector<std::pair<std::string, std::string>>& own) {
    // This process's environment without the variables the child gets anew.
    std::wstring environment;
    if (wchar_t* inherited = ::GetEnvironmentStringsW()) {
      for (const wchar_t* variable = inherited; *variable != L'\0';
           variable += std::wcslen(variable) + 1) {
        const std::wstring_view entry(variable);
        bool replaced = false;
        for (const auto& [name, value] : own)
          replaced = replaced || entry.starts_with(Wide(name) + L"=");
        if (!replaced) environment.append(entry).push_back(L'\0');
      }
      ::FreeEnvironmentStringsW(inherited);
    }
    for (const auto& [name, value] : own)
      environment.append(Wide(name) + L"=" + Wide(value)).push_back(L'\0');
    environment.push_back(L'\0');

    std::wstring program(32767, L'\0');
    program.resize(
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    std::wstring commandLine = L"\"" + program + L"\" --gtest_brief=1 " + Wide(filter);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    started_ = running_ = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                           FALSE, CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                           nullptr, &startup, &information) != 0;
    if (!started_) return;
    ::CloseHandle(information.hThread);
    process_ = information.hProcess;
  }

  HANDLE process_ = nullptr;
  bool killed_ = false;
#else
  void Start(const std::string& filter,
             const std::vector<std::pair<std::string, std::string>>& own) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view entry(*variable);
      bool replaced = false;
      for (const auto& [name, value] : own) replaced = replaced || entry.starts_with(name + "=");
      if (!replaced) environment.emplace_back(entry);
    }
    for (const auto& [name, value] : own) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", brief = "--gtest_brief=1", filterArgument = filter;
    char* argv[] = {program.data(), brief.data(), filterArgument.data(), nullptr};
    started_ = running_ =
        ::posix_spawn(&child_, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
  }

  pid_t child_ = -1;
#endif

  bool started_ = false;
  bool running_ = false;
};

}  // namespace veltrano::testing
