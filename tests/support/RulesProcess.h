#pragma once
// A `pipmerge-rules` process of its own, for tests and benchmarks that run the rule server as
// a program (several servers on one store, the game against a server of its own): started on a
// free port with the signing key in its environment (never on its command line), its ports read
// from the lines it prints, stopped with SIGTERM and waited for.
//
//   RulesProcess server({"--db", url}, key);
//   ASSERT_TRUE(server.Start()) << server.Error();
//   httplib::Client client("127.0.0.1", server.Port());
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

class RulesProcess {
 public:
  RulesProcess(std::vector<std::string> arguments, std::string key)
      : arguments(std::move(arguments)), key(std::move(key)) {}
  ~RulesProcess() { Stop(); }
  RulesProcess(const RulesProcess&) = delete;
  RulesProcess& operator=(const RulesProcess&) = delete;

  bool Start() {
    const std::string program = PIPMERGE_BINARY_DIR "/pipmerge-rules";
    std::vector<std::string> words{program, "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Its request log would interleave with the caller's output (and slow it down); a test that
    // needs it reads the store instead.
    if (!process.Start(words, {.out = ChildProcess::PIPE}, {"PIPMERGE_SIGNING_KEY=" + key}))
      return Fail("cannot run " + program);
    // Lines until those that name the ports; the server prints them once it listens.
    while (const std::optional<std::string> line = process.ReadLine()) {
      printed += *line + "\n";
      const bool console = line->find("console on http://") != std::string::npos;
      const size_t colon = line->rfind(':');
      if ((console || line->find("listening on http://") != std::string::npos) && colon != std::string::npos) {
        (console ? consolePort : port) = std::atoi(line->c_str() + colon + 1);
      }
      if (port > 0 && (!WantsConsole() || consolePort > 0)) break;
    }
    process.CloseOutput();  // the server's later output goes nowhere; it logs to standard error
    if (port <= 0) return Fail("no port printed: " + printed);
    return true;
  }

  void Stop() { process.Stop(); }

  int Port() const { return port; }
  int ConsolePort() const { return consolePort; }
  // "http://127.0.0.1:PORT", or "" before it has started.
  std::string Url() const { return port > 0 ? "http://127.0.0.1:" + std::to_string(port) : ""; }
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

  std::vector<std::string> arguments;
  std::string key;
  ChildProcess process;
  int port = 0;
  int consolePort = 0;
  std::string printed;
  std::string error;
};
