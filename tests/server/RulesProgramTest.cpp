// The pipmerge-rules program as an operator runs it: HEAD answered with the headers alone on both
// of its ports, its SQLite store's files readable by its own user only, and its signing key taken
// from the environment or from a file, never from the command line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/RawClient.h"
#include "server/ServerFixture.h"
#include "server/TestWithDir.h"
#include "support/CommandOutput.h"
#include "support/RulesProcess.h"

namespace {

constexpr const char* KEY = "programkeyqwertyu";
constexpr const char* PROGRAM = PIPMERGE_BINARY_DIR "/pipmerge-rules";

class RulesProgram : public TestWithDir {
 protected:
  void SetUp() override {
    TestWithDir::SetUp();
    std::filesystem::create_directories(dir);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;  // 01000: no such file
  }
};

TEST_F(RulesProgram, AnswersHeadWithTheHeadersAloneOnBothPorts) {
  RulesProcess server({"--db", Path("rules.db"), "--console-port", "0"}, KEY);
  ASSERT_TRUE(server.Start()) << server.Error();
  const struct {
    const char* name;
    int port;
    const char* head;  // the HEAD request's path
    int status;
    bool body;         // whether a GET would have one
    const char* next;  // a GET after it on the same connection
  } cases[]{
      {"the rule server's time", server.Port(), "/timestamp", 200, true, "/timestamp"},
      {"the rule server's unknown path", server.Port(), "/nothing", 404, true, "/timestamp"},
      {"the console's login page", server.ConsolePort(), "/login", 200, true, "/login"},
      {"the console's style sheet", server.ConsolePort(), "/assets/console.css", 200, true, "/login"},
      {"the console's queue without a session", server.ConsolePort(), "/", 303, false, "/login"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(c.port);
    ASSERT_TRUE(client.Send(std::string("HEAD ") + c.head + " HTTP/1.1\r\nHost: x\r\n\r\nGET " + c.next +
                            " HTTP/1.1\r\nHost: x\r\n\r\n"));
    const std::string head = client.ReadAnswer(true);
    EXPECT_EQ(RawClient::StatusOf(head), c.status) << head;
    EXPECT_EQ(head.find("Content-Length: 0\r\n") == std::string::npos, c.body) << head;  // a GET's length
    const std::string next = client.ReadAnswer();
    EXPECT_EQ(RawClient::StatusOf(next), 200) << next;
  }
}

TEST_F(RulesProgram, KeepsItsSqliteStoreToItsOwnUser) {
  const mode_t before = ::umask(022);  // what most shells run with
  // A store an older server left readable by everyone.
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(Path("old.db").c_str(), &old), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(old, "CREATE TABLE kept (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(old);
  ::chmod(Path("old.db").c_str(), 0644);
  for (const char* name : {"new.db", "old.db"}) {
    SCOPED_TRACE(name);
    RulesProcess server({"--db", Path(name)}, KEY);
    ASSERT_TRUE(server.Start()) << server.Error();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      SCOPED_TRACE(suffix);
      EXPECT_EQ(Mode(Path(name) + suffix), 0600u);
    }
  }
  ::umask(before);
}

TEST_F(RulesProgram, TakesItsKeyFromTheEnvironmentOrAFileNeverFromTheCommandLine) {
  for (const std::string flag : {"--signing-key " + std::string(KEY), "--signing-key=" + std::string(KEY), std::string("--signing-key")}) {
    SCOPED_TRACE(flag);
    // A server that took the key would run on: the time-out ends it (status 124).
    const CommandOutput refused = CommandOutput::Of("timeout 10 " + std::string(PROGRAM) + " --port 0 --db '" +
                                                    Path("rules.db") + "' " + flag + " 2>&1");
    EXPECT_EQ(refused.status, 2) << refused.text;
    EXPECT_NE(refused.text.find("PIPMERGE_SIGNING_KEY"), std::string::npos) << refused.text;
    EXPECT_NE(refused.text.find("--signing-key-file"), std::string::npos) << refused.text;
  }

  std::ofstream(Path("key")) << KEY << "\n";
  std::ofstream(Path("open-key")) << KEY << "\n";
  ::chmod(Path("key").c_str(), 0640);
  ::chmod(Path("open-key").c_str(), 0644);
  const struct {
    const char* name;
    std::string file;
    const char* error;
  } unusable[]{
      {"a file every user can read", Path("open-key"), "every user"},
      {"no such file", Path("missing"), "cannot open"},
  };
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.name);
    const CommandOutput refused = CommandOutput::Of(std::string(PROGRAM) + " --port 0 --db '" + Path("rules.db") +
                                                    "' --signing-key-file '" + c.file + "' 2>&1");
    EXPECT_EQ(refused.status, 2) << refused.text;
    EXPECT_NE(refused.text.find(c.error), std::string::npos) << refused.text;
  }

  // The file's key signs; no other does.
  RulesProcess server({"--db", Path("rules.db"), "--signing-key-file", Path("key")}, "");
  ASSERT_TRUE(server.Start()) << server.Error();
  const auto client = ServerFixture::ClientOf(server.Port());
  const std::string body = ServerFixture::RuleBody(ServerFixture::SystemNowMs()).dump();
  for (const auto& [key, status] : {std::pair{KEY, 200}, std::pair{"anotherkeyasdfgh", 401}}) {
    SCOPED_TRACE(key);
    const auto answer = client->Post(ServerFixture::RULE_PATH, {{"sign", rules::Signature::Of(body, key)}}, body,
                                     "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status);
  }
}

}  // namespace
