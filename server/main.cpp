// pipmerge-rules: the rule server stand-in as a program of its own.
//   pipmerge-rules --port P [--config FILE] [--db FILE] [--signing-key-file FILE] [--threads N]
//                  [--review-threads N] [--max-connections N]
//   pipmerge-rules reviews [--db FILE]
// The key comes from PIPMERGE_SIGNING_KEY or from a file, never from the command line: every
// user of the machine can read the process list.
#include "server/ConsoleServer.h"
#include "server/OperatorCommand.h"
#include "server/ReviewDatabase.h"
#include "server/ReviewListing.h"
#include "server/RuleServer.h"
#include "server/SigningKey.h"
#include "server/SystemClock.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* USAGE =
    "usage: pipmerge-rules --port P [--config FILE] [--db FILE] [--signing-key-file FILE] [--threads N]\n"
    "                      [--review-threads N] [--max-connections N]\n"
    "  --port P               listen on 127.0.0.1:P (0: a free port, printed on standard output)\n"
    "  --config FILE          rule configuration (default: assets/rules/default.json)\n"
    "  --db FILE              the review store: a SQLite file (default: pipmerge-rules.db) or postgresql://...\n"
    "  --signing-key-file F   read the request signing key from F (default: $PIPMERGE_SIGNING_KEY)\n"
    "  --threads N            network threads, one event loop each (default and 0: one per core)\n"
    "  --review-threads N     threads that store cash-out reviews (default: 64)\n"
    "  --max-connections N    open connections at most; more are closed at once (default: 10000)\n"
    "  --console-port P       serve the operators' console on P (0: a free port, printed)\n"
    "  --console-bind A       the console's address (default: 127.0.0.1)\n"
    "usage: pipmerge-rules operator add NAME [--db FILE|postgresql://...]   (asks for the password twice)\n"
    "usage: pipmerge-rules operator unlock NAME [--db FILE|postgresql://...]   (lifts the name's login locks)\n"
    "usage: pipmerge-rules reviews [--db FILE]\n"
    "  prints the stored reviews as JSON lines, oldest first, without changing the store\n";

// Relative, so it is looked up from the working directory. The server, `reviews` and `operator`
// all start from this name and meet in the same store when run from the same folder.
constexpr const char* DEFAULT_DB = "pipmerge-rules.db";

constexpr const char* KEY_REFUSAL =
    "pipmerge-rules: --signing-key is refused: every user of this machine can read the command line. Put the key "
    "in the environment variable PIPMERGE_SIGNING_KEY, or in a file only its owner (and group) can read, named by "
    "--signing-key-file FILE\n";

// `pipmerge-rules reviews [--db FILE]`
int ListReviews(int argc, char** argv) {
  std::string db = DEFAULT_DB;
  // argc counts the program's name and "reviews" too: 2 means no option, 4 means --db with its
  // file. Anything else is a usage error and exits with 2, while a store that cannot be read exits
  // with 1.
  if (argc == 4 && std::string(argv[2]) == "--db") {
    db = argv[3];
  } else if (argc != 2) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::string error;
  if (rules::ReviewListing::Print(db, std::cout, error)) return 0;
  std::fprintf(stderr, "pipmerge-rules: cannot read the reviews in %s: %s\n", db.c_str(), error.c_str());
  return 1;
}

// A shipped file or folder, found from the working directory or from the program's own place
// (build/pipmerge-rules beside assets/ and server/ in a source tree).
std::string Shipped(const std::filesystem::path& relative) {
  namespace fs = std::filesystem;
  // The calls that take `ec` report failure through it instead of throwing. If the link cannot be
  // read, `exe` stays empty, and so do its parent paths, which the loop then skips.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The first base that has the file wins. For /src/build/pipmerge-rules the order is the working
  // directory, /src/build, then /src.
  for (const fs::path& base : {fs::current_path(ec), exe.parent_path(), exe.parent_path().parent_path()}) {
    if (!base.empty() && fs::exists(base / relative, ec)) return (base / relative).string();
  }
  // Found nowhere, the path comes back as it was given, so a result does not prove that the file
  // exists.
  return relative.string();
}

// A whole decimal number from 0 to `most`, both included; nothing for other text.
std::optional<long> Number(const char* text, long most) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old value would make a good number
  // look bad.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // `end` stays at `text` when there are no digits, as in "", and stops early at trailing text, as
  // in "80x".
  if (end == text || *end != '\0' || errno != 0 || value < 0 || value > most) return std::nullopt;
  return value;
}

}  // namespace

// Exits with 2 for a bad command line or a missing key, 1 when the server or console cannot start,
// and 0 after a stop signal. The two subcommands count only as the first argument and return their
// own codes.
int main(int argc, char** argv) {
  // Shifted by one, so that the command sees "operator" where a program's name would stand.
  if (argc > 1 && std::string(argv[1]) == "operator") return rules::OperatorCommand::Run(argc - 1, argv + 1, DEFAULT_DB);
  if (argc > 1 && std::string(argv[1]) == "reviews") return ListReviews(argc, argv);
  rules::RuleServerOptions options;
  options.dbPath = DEFAULT_DB;
  options.reviewThreads = 64;
  // Empty means not given or not valid, which keeps 0 free to ask for any free port.
  std::optional<long> port;
  std::optional<long> consolePort;
  std::string consoleBind = "127.0.0.1";
  std::optional<std::string> keyFile;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    // Catches the key as a separate argument and after '='. --signing-key-file passes, since it
    // neither equals the flag nor has '=' at that place.
    if (flag == "--signing-key" || flag.rfind("--signing-key=", 0) == 0) {
      std::fputs(KEY_REFUSAL, stderr);
      return 2;
    }
    // All flags that get this far take a value, so one at the end of the line is an error.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "pipmerge-rules: %s needs a value\n%s", flag.c_str(), USAGE);
      return 2;
    }
    char* value = argv[++i];
    if (flag == "--port") {
      // A bad number leaves `port` empty, and the check after the loop reports it the same way as
      // a missing flag.
      port = Number(value, 65535);
    } else if (flag == "--config") {
      options.configPath = value;
    } else if (flag == "--db") {
      options.dbPath = value;
    } else if (flag == "--console-port") {
      consolePort = Number(value, 65535);
      if (!consolePort) {
        std::fprintf(stderr, "pipmerge-rules: --console-port needs a number from 0 to 65535\n");
        return 2;
      }
    } else if (flag == "--console-bind") {
      consoleBind = value;
    } else if (flag == "--threads") {
      // For --threads 0 is a valid choice, so bad text becomes -1. The next two flags need at
      // least 1 and use 0 for bad text; the check after the loop catches all three.
      options.threads = static_cast<int>(Number(value, 1024).value_or(-1));
    } else if (flag == "--review-threads") {
      options.reviewThreads = static_cast<int>(Number(value, 1024).value_or(0));
    } else if (flag == "--max-connections") {
      options.limits.maxConnections = static_cast<size_t>(Number(value, 1'000'000).value_or(0));
    } else if (flag == "--signing-key-file") {
      keyFile = value;
    } else {
      std::fprintf(stderr, "pipmerge-rules: unknown option %s\n%s", flag.c_str(), USAGE);
      return 2;
    }
  }
  if (!port) {
    std::fprintf(stderr, "pipmerge-rules: --port needs a number from 0 to 65535\n%s", USAGE);
    return 2;
  }
  if (options.threads < 0 || options.reviewThreads < 1 || options.limits.maxConnections < 1) {
    std::fprintf(stderr, "pipmerge-rules: --threads, --review-threads and --max-connections need a number above 0\n");
    return 2;
  }
  // A named key file wins: the environment variable is not looked at then, and a file that cannot
  // be used ends the start instead of falling back to it.
  if (keyFile) {
    std::string error;
    const auto key = rules::SigningKey::FromFile(*keyFile, error);
    if (!key) {
      std::fprintf(stderr, "pipmerge-rules: %s\n", error.c_str());
      return 2;
    }
    options.signingKey = *key;
  } else if (const char* key = std::getenv("PIPMERGE_SIGNING_KEY")) {
    options.signingKey = key;
  }
  // Also reached with a variable that is set but empty, or a file that holds only line ends.
  if (options.signingKey.empty()) {
    std::fprintf(stderr, "pipmerge-rules: no signing key: set PIPMERGE_SIGNING_KEY or pass --signing-key-file FILE\n");
    return 2;
  }
  if (options.configPath.empty()) options.configPath = Shipped(std::filesystem::path("assets") / "rules" / "default.json");

  // Signals are taken by sigwait below; blocked here so the server's threads inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the server starts its threads. A signal that arrives during the start stays
  // pending until sigwait takes it, so an early Ctrl-C is not lost.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Copied first because `options` is moved into the server on the next line, and the console
  // still needs the location.
  const std::string dbLocation = options.dbPath;
  rules::RuleServer server(std::move(options));
  if (!server.Start(static_cast<int>(*port))) {
    std::fprintf(stderr, "pipmerge-rules: %s\n", server.Error().c_str());
    return 1;
  }
  // Declared after `server`, so it is destroyed first on every return, before the server it takes
  // its store and limits from.
  std::unique_ptr<rules::ConsoleServer> console;
  if (consolePort) {
    // The console reads and writes over a connection of its own, so an operator's long export
    // never holds up the game's reviews; a store in memory lives only in the server's own
    // connection, which the console then shares.
    std::shared_ptr<rules::ReviewDatabase> store = server.Database();
    if (dbLocation != ":memory:") {
      std::string error;
      store = rules::ReviewDatabase::Open(dbLocation, rules::SystemMs(), error);
      if (!store) {
        std::fprintf(stderr, "pipmerge-rules: console: %s\n", error.c_str());
        return 1;
      }
    }
    console = std::make_unique<rules::ConsoleServer>(rules::ConsoleServerOptions{
        .bind = consoleBind, .port = static_cast<int>(*consolePort), .database = store,
        .dailyGiftCents = server.DailyGiftLimits(), .assetsDir = Shipped(std::filesystem::path("server") / "console")});
    if (!console->Start()) {
      std::fprintf(stderr, "pipmerge-rules: console: %s\n", console->Error().c_str());
      return 1;
    }
    // Asks the console for its port, because with --console-port 0 the number is known only after
    // the start.
    std::printf("pipmerge-rules console on http://%s:%d\n", consoleBind.c_str(), console->Port());
  }
  std::printf("pipmerge-rules listening on http://127.0.0.1:%d\n", server.Port());
  // Output to a pipe or file is buffered in full, so without the flush a program waiting to read
  // the chosen port would see nothing while the server runs.
  std::fflush(stdout);
  int signal = 0;
  // The main thread sleeps here until SIGINT or SIGTERM arrives.
  sigwait(&stopSignals, &signal);
  // The console goes first, since with a store in memory it works on the server's own connection.
  if (console) console->Stop();
  server.Stop();
  return 0;
}
