#pragma once
// build/pipmerge-rules on a free loopback port, with its reviews in `dbPath` and the rules of
// `configPath` (the shipped ones unless given), started with the signing key KEY in its
// environment; stopped with the object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class SpawnedRuleServer {
 public:
  static constexpr const char* KEY = "qwertyuiop";

  explicit SpawnedRuleServer(const std::string& dbPath, std::string configPath = "") {
    if (configPath.empty()) configPath = std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json";
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      setenv("PIPMERGE_SIGNING_KEY", KEY, 1);  // the key through the environment, as documented
      const std::string program = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge-rules";
      execl(program.c_str(), program.c_str(), "--port", "0", "--db", dbPath.c_str(), "--config", configPath.c_str(),
            "--threads", "4", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // "pipmerge-rules listening on http://127.0.0.1:P"
    if (FILE* lines = fdopen(out[0], "r")) {
      char line[256];
      if (fgets(line, sizeof line, lines)) {
        std::string text(line);
        auto at = text.find("http://");
        if (at != std::string::npos) url_ = text.substr(at, text.find_first_of("\r\n", at) - at);
      }
      fclose(lines);
    }
  }
  ~SpawnedRuleServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  SpawnedRuleServer(const SpawnedRuleServer&) = delete;
  SpawnedRuleServer& operator=(const SpawnedRuleServer&) = delete;

  const std::string& Url() const { return url_; }

 private:
  pid_t pid_ = -1;
  std::string url_;
};
