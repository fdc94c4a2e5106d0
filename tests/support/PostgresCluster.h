#pragma once
// A throwaway PostgreSQL cluster for tests and benchmarks: Debian's postgresql-15 binaries,
// initdb into a fresh temporary folder, the server run as an unprivileged user (PostgreSQL
// refuses root) and listening only on a Unix socket in that folder; stopped and removed with
// the object. Never skipped: a missing binary is a failure that says which package to install.
//
//   PostgresCluster cluster;
//   ASSERT_TRUE(cluster.Start()) << cluster.Error();
//   const std::string url = cluster.NewDatabase();   // "postgresql:///t1?host=/tmp/...&user=pipmerge"
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "server/SqlConnection.h"

class PostgresCluster {
 public:
  static constexpr const char* BIN = "/usr/lib/postgresql/15/bin";
  static constexpr const char* ROLE = "pipmerge";

  // `durable` false turns off fsync: fine for tests that do not pull the plug, wrong for a
  // benchmark that counts durable writes.
  explicit PostgresCluster(bool durable = false) : durable(durable) {}
  ~PostgresCluster() { Stop(); }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool Start() {
    if (!std::filesystem::exists(std::string(BIN) + "/initdb")) {
      return Fail(std::string("no ") + BIN + "/initdb: install the Debian package postgresql-15 (scripts/dev does)");
    }
    char pattern[] = "/tmp/pgtest-XXXXXX";
    if (!::mkdtemp(pattern)) return Fail("cannot make a temporary folder");
    dir = pattern;
    if (::geteuid() == 0) {
      const passwd* user = ::getpwnam("postgres");
      if (!user) user = ::getpwnam("nobody");
      if (!user) return Fail("no unprivileged user to run PostgreSQL as");
      runAs = std::string("runuser -u ") + user->pw_name + " -- ";
      if (::chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0) return Fail("cannot hand " + dir + " to " + user->pw_name);
    }
    if (!Run(std::string(BIN) + "/initdb --no-sync -A trust -E UTF8 -U " + ROLE + " -D " + dir + "/data")) {
      return Fail("initdb failed; see " + dir + "/commands.log");
    }
    const std::string settings = "-k " + dir + " -c listen_addresses='' -c max_connections=300" +
                                 (durable ? "" : " -c fsync=off -c synchronous_commit=off");
    if (!Run(std::string(BIN) + "/pg_ctl -w -t 60 -D " + dir + "/data -l " + dir + "/server.log -o \"" + settings +
             "\" start")) {
      return Fail("pg_ctl start failed; see " + dir + "/server.log");
    }
    running = true;
    return true;
  }

  void Stop() {
    if (running) Run(std::string(BIN) + "/pg_ctl -w -t 60 -D " + dir + "/data -m fast stop");
    running = false;
    if (!dir.empty() && keepOnFailure.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
    dir.clear();
  }

  // The address of `database` in this cluster.
  std::string Url(const std::string& database = "postgres") const {
    return "postgresql:///" + database + "?host=" + dir + "&user=" + ROLE;
  }

  // A new, empty database of its own; "" (with Error()) when it could not be made.
  std::string NewDatabase() {
    const std::string name = "t" + std::to_string(++databases);
    auto admin = rules::SqlConnection::Open(Url(), error);
    if (!admin) return "";
    try {
      admin->Run("CREATE DATABASE " + name);  // a name of our own making, never outside input
    } catch (const rules::SqlError& e) {
      error = e.what();
      return "";
    }
    return Url(name);
  }

  const std::string& Error() const { return error; }

 private:
  bool Run(const std::string& command) {
    const std::string line = runAs + command + " >>" + dir + "/commands.log 2>&1";
    return std::system(line.c_str()) == 0;
  }
  bool Fail(const std::string& why) {
    error = why;
    keepOnFailure = dir;  // left for a look at its logs
    return false;
  }

  bool durable;
  bool running = false;
  std::string dir;
  std::string runAs;
  std::string error;
  std::string keepOnFailure;
  int databases = 0;
};
