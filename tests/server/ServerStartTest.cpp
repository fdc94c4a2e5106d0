// Starting and stopping the server, and what keeps it from starting.
#include <fstream>
#include <string>
#include <vector>

#include "server/ServerFixture.h"

namespace {

// Each test begins with the fixture's own server already running on a free port and a client
// connected to it. Failed starts are tried on a second server built from the same Options(), so
// the first one stays as it was. The last test then stops and restarts the fixture's server
// itself.
class ServerStart : public ServerFixture {};

TEST_F(ServerStart, RefusesToStartWithoutWhatItNeeds) {
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // server reads it. Its JSON parses, so the refusal has to come from the missing globalConfig.
  std::ofstream(dir / "broken.json") << R"({"state":{"code":0},"data":{"totalConfigs":[]}})";
  struct Case {
    const char* name;
    void (*change)(rules::RuleServerOptions&, const std::filesystem::path&);
    const char* error;
  };
  const std::vector<Case> cases{
      {"no key", [](auto& o, auto&) { o.signingKey = ""; }, "signing key"},
      {"key too short", [](auto& o, auto&) { o.signingKey = "abcdefghi"; }, "signing key"},
      {"key with a blank", [](auto& o, auto&) { o.signingKey = "abcde fghij"; }, "signing key"},
      {"no configuration file", [](auto& o, auto& d) { o.configPath = (d / "missing.json").string(); }, "cannot read"},
      {"configuration without a version", [](auto& o, auto& d) { o.configPath = (d / "broken.json").string(); },
       "globalConfig"},
      {"database in a missing folder", [](auto& o, auto& d) { o.dbPath = (d / "no" / "such" / "r.db").string(); },
       "r.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh options in each round leave one thing wrong at a time.
    auto options = Options();
    c.change(options, dir);
    rules::RuleServer other(options);
    EXPECT_FALSE(other.Start(0));
    EXPECT_NE(other.Error().find(c.error), std::string::npos) << other.Error();
    EXPECT_FALSE(other.Running());
    EXPECT_EQ(other.Port(), 0);
  }
}

TEST_F(ServerStart, APortInUseOrASecondStartIsRefused) {
  rules::RuleServer other(Options());
  EXPECT_FALSE(other.Start(server->Port()));
  EXPECT_NE(other.Error().find("cannot listen"), std::string::npos) << other.Error();
  EXPECT_FALSE(server->Start(0));
  EXPECT_EQ(server->Error(), "already running");
}

TEST_F(ServerStart, StopsAndStartsAgain) {
  ASSERT_TRUE(client->Get("/timestamp"));
  server->Stop();
  EXPECT_FALSE(server->Running());
  EXPECT_EQ(server->Port(), 0);
  // The old client still points at the closed port. Start(0) may pick another one, hence the new
  // client below.
  EXPECT_FALSE(client->Get("/timestamp"));
  ASSERT_TRUE(server->Start(0)) << server->Error();
  const auto again = ClientOf(server->Port());
  const auto res = again->Get("/timestamp");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

}  // namespace
