#pragma once
// A `pipmerge-rules` process of its own, for tests and benchmarks that need several servers on
// one store: started with the signing key in its environment (never on its command line), its
// port read from the line it prints, stopped with SIGTERM and waited for.
//
//   RulesProcess server(PIPMERGE_BINARY_DIR "/pipmerge-rules", {"--db", url}, key);
//   ASSERT_TRUE(server.Start()) << server.Error();
//   httplib::Client client("127.0.0.1", server.Port());
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

class RulesProcess {
 public:
  RulesProcess(std::string program, std::vector<std::string> arguments, std::string key)
      : program(std::move(program)), arguments(std::move(arguments)), key(std::move(key)) {}
  ~RulesProcess() { Stop(); }
  RulesProcess(const RulesProcess&) = delete;
  RulesProcess& operator=(const RulesProcess&) = delete;

  bool Start() {
    int out[2];
    if (::pipe(out) != 0) return Fail("no pipe");
    std::vector<std::string> words{program, "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"PIPMERGE_SIGNING_KEY=" + key};
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("PIPMERGE_SIGNING_KEY=", 0) != 0) environment.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Its request log would interleave with the caller's output (and slow it down); a test that
    // needs it reads the store instead.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      ::close(out[0]);
      pid = 0;
      return Fail("cannot run " + program);
    }
    // Lines until those that name the ports; the server prints them once it listens.
    FILE* lines = ::fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, lines)) {
      printed += line;
      const bool console = std::strstr(line, "console on http://") != nullptr;
      const char* colon = std::strrchr(line, ':');
      if ((console || std::strstr(line, "listening on http://")) && colon) {
        (console ? consolePort : port) = std::atoi(colon + 1);
      }
      if (port > 0 && (!WantsConsole() || consolePort > 0)) break;
    }
    std::fclose(lines);  // the server's later output goes nowhere; it logs to standard error
    if (port <= 0) return Fail("no port printed: " + printed);
    return true;
  }

  void Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = 0;
  }

  int Port() const { return port; }
  int ConsolePort() const { return consolePort; }
  const std::string& Error() const { return error; }

 private:
  bool WantsConsole() const {
    for (const std::string& a : arguments) {
      if (a == "--console-port") return true;
    }
    return false;
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  std::string program;
  std::vector<std::string> arguments;
  std::string key;
  pid_t pid = 0;
  int port = 0;
  int consolePort = 0;
  std::string printed;
  std::string error;
};
