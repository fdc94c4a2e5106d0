/*
 * Runs the "operator" subcommands against the review store itself, with no server involved. Run
 * checks the action, the options and the name before anything is asked or opened, then either
 * hands over to Unlock or reads a password twice and stores it through OperatorAccounts. Exit
 * status 2 means unusable arguments or no password, 1 that the passwords differ or the store step
 * failed, 0 success.
 */
#include "server/OperatorCommand.h"

#include "server/OperatorAccounts.h"
#include "server/SystemClock.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace rules {

namespace {

constexpr const char* USAGE =
    "usage: pipmerge-rules operator add NAME [--db FILE|postgresql://...]\n"
    "       pipmerge-rules operator unlock NAME [--db FILE|postgresql://...]\n";

// One line from standard input, not echoed when it is a terminal.
bool ReadSecret(const char* prompt, std::string& line) {
  const bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    ::tcgetattr(STDIN_FILENO, &saved);
    // Only echo goes off, so line editing still works; `saved` puts the terminal back after the
    // read.
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
  }
  // getline drops only the '\n', so input with CRLF line ends would otherwise leave a '\r' in the
  // password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return read;
}

int Unlock(const std::string& name, const std::string& db) {
  std::string error;
  auto database = ReviewDatabase::Open(db, SystemMs(), error);
  if (!database || !OperatorAccounts(database).Unlock(name, error)) {
    std::fprintf(stderr, "pipmerge-rules: %s\n", error.c_str());
    return 1;
  }
  std::printf("operator %s unlocked\n", name.c_str());
  return 0;
}

}  // namespace

int OperatorCommand::Run(int argc, char** argv, const char* defaultDb) {
  // argv[1] is the action and argv[2] the name; with fewer words the action stays empty and ends
  // in the usage text.
  const std::string action = argc >= 3 ? argv[1] : "";
  if (action != "add" && action != "unlock") {
    std::fputs(USAGE, stderr);
    return 2;
  }
  const std::string name = argv[2];
  std::string db = defaultDb;
  for (int i = 3; i < argc; ++i) {
    // A "--db" with no value after it is refused like an unknown word; when repeated, the last one
    // wins.
    if (std::string(argv[i]) == "--db" && i + 1 < argc) {
      db = argv[++i];
    } else {
      std::fputs(USAGE, stderr);
      return 2;
    }
  }
  if (!OperatorAccounts::IsUsableName(name)) {
    std::fprintf(stderr, "pipmerge-rules: an operator name is 1 to 64 letters, digits, '.', '_' or '-'\n");
    return 2;
  }
  if (action == "unlock") return Unlock(name, db);
  std::string password, again;
  // Piped input must hold the password on two lines too.
  if (!ReadSecret("Password: ", password) || !ReadSecret("Password again: ", again)) {
    std::fputs("pipmerge-rules: no password given\n", stderr);
    return 2;
  }
  // The sizes must match first, since sodium_memcmp reads password.size() bytes from both.
  const bool same = password.size() == again.size() && sodium_memcmp(password.data(), again.data(), password.size()) == 0;
  sodium_memzero(again.data(), again.size());
  if (!same) {
    sodium_memzero(password.data(), password.size());
    std::fputs("pipmerge-rules: the two passwords differ; nothing stored\n", stderr);
    return 1;
  }
  const int64_t now = SystemMs();
  std::string error;
  auto database = ReviewDatabase::Open(db, now, error);
  bool stored = false;
  // For an existing name, Set replaces the password and ends its sessions.
  if (database) stored = OperatorAccounts(database).Set(name, password, now, error);
  sodium_memzero(password.data(), password.size());
  if (!stored) {
    std::fprintf(stderr, "pipmerge-rules: %s\n", error.c_str());
    return 1;
  }
  std::printf("operator %s stored\n", name.c_str());
  return 0;
}

}  // namespace rules
