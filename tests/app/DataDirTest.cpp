// The data directory seen from outside the game program: one game per directory (a second start
// exits 3 with one clear line and touches nothing), and owner-only modes after a first start.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "app/GameProcess.h"
#include "persistence/DataGameJson.h"
#include "support/FileText.h"

using persistence::DataGameJson;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> QUICK_START{"--minLoadingTime", "0", "--waitTimeAfterLoadingFinished", "0",
                                           "--ruleServer", "http://127.0.0.1:9"};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(PIPMERGE_BINARY_DIR) / "test-data" / info->test_suite_name() / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A returning player's save: the tutorial done, a best score and a token of their own.
  void WritePlayer() {
    std::ofstream(dir_ / "datagame") << R"({"bestScore":777,"isTutorialDone":true,"gem":40,"playFabToken":"PLAYERTOKEN"})";
  }
  // Every file of the directory with its bytes and modification time.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir_)) {
      struct stat st {};
      ::lstat(e.path().c_str(), &st);
      files[e.path().filename().string()] = FileText(e.path()) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                            std::to_string(st.st_mtim.tv_nsec) + "/" + std::to_string(st.st_mode);
    }
    return files;
  }
  fs::path dir_;
};

constexpr const char* REFUSAL = "Pipmerge is already running with data directory ";

TEST_F(DataDirTest, OfTwoStartsAtOnceExactlyOneRunsAndThePlayerKeepsTheirSave) {
  WritePlayer();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    GameProcess first(dir_.string(), QUICK_START);
    GameProcess second(dir_.string(), QUICK_START);
    // The one refused ends by itself; the other waits for driver lines.
    std::optional<int> firstEnd, secondEnd;
    for (int i = 0; i < 2000 && !firstEnd && !secondEnd; ++i) {
      firstEnd = first.Wait(std::chrono::milliseconds(0));
      secondEnd = second.Wait(std::chrono::milliseconds(0));
      if (!firstEnd && !secondEnd) usleep(2000);
    }
    ASSERT_NE(firstEnd.has_value(), secondEnd.has_value()) << "exactly one of them is refused";
    GameProcess& refused = firstEnd ? first : second;
    GameProcess& running = firstEnd ? second : first;
    EXPECT_EQ(refused.Wait(), 3);
    EXPECT_EQ(refused.Errors(), REFUSAL + dir_.string() + "\n");
    EXPECT_THAT(running.Ask("state"), ::testing::HasSubstr("\"scene\""));
    running.Ask("wait 0.5");
    running.CloseInput();
    EXPECT_EQ(running.Wait(), 0);

    std::string problem;
    auto model = DataGameJson::Read(FileText(dir_ / "datagame"), problem);
    ASSERT_TRUE(model) << problem;
    EXPECT_EQ(model->bestScore, 777);
    EXPECT_TRUE(model->isTutorialDone);
    EXPECT_EQ(model->gem, 40);
    EXPECT_EQ(model->playFabToken, "PLAYERTOKEN");
  }
}

TEST_F(DataDirTest, ASecondStartWhileAGameRunsChangesNothing) {
  WritePlayer();
  GameProcess running(dir_.string(), QUICK_START);
  running.Ask("wait 2");
  running.Ask("press HomeScene.OnPlay");
  running.Ask("wait 2");
  running.Ask("app pause");  // everything the game had to write is on disk now
  const auto before = Snapshot();
  GameProcess second(dir_.string(), QUICK_START);
  EXPECT_EQ(second.Wait(), 3);
  EXPECT_EQ(second.Errors(), REFUSAL + dir_.string() + "\n");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_THAT(running.Ask("state"), ::testing::HasSubstr("\"scene\":\"Play\""));
}

TEST_F(DataDirTest, AfterAFirstStartTheDirectoryAndEveryFileInItAreOwnerOnly) {
  const fs::path fresh = dir_ / "pipmerge";  // the game makes it
  {
    // The embedded rule server, so that its key and review store are made too.
    GameProcess game(fresh.string(), {"--minLoadingTime", "0", "--waitTimeAfterLoadingFinished", "0"});
    game.Ask("wait 3");
    game.Ask("press HomeScene.OnPlay");
    game.Ask("wait 5");
    game.Ask("app quit");
    game.CloseInput();
    ASSERT_EQ(game.Wait(), 0) << game.Errors();
  }
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fresh)) {
    const std::string name = e.path().filename().string();
    names.push_back(name);
    EXPECT_EQ(fs::symlink_status(e.path()).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
  }
  // A first start plays the tutorial, whose board is not kept: no game.json yet.
  EXPECT_THAT(names, ::testing::IsSupersetOf({"datagame", "prefs.json", "analytics.jsonl", "fx_config.dat",
                                              "pipmerge.log", "pipmerge.lock", "signing.key", "rules.db"}));
}

}  // namespace
