// The data directory seen from outside the game program: one game per directory (a second start
// exits 3 with one clear line and touches nothing), owner-only modes after a first start, a
// first start killed while its key and review store are being made, and the libraries a start
// maps.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "app/GameProcess.h"
#include "persistence/DataGameJson.h"
#include "server/Migrations.h"
#include "server/SigningKey.h"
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

// The schema version of the review store at `path`; 0 when it has none (or cannot be read).
int SchemaVersion(const fs::path& path) {
  sqlite3* db = nullptr;
  int version = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT MAX(version) FROM schema_migrations", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
      version = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return version;
}

// A new player's first start killed at moments of its first milliseconds, while its signing key
// and review store are still being made beside the first frames: the key file is whole or not
// there, and the next start opens the cash features against its embedded server and leaves a
// store with the whole schema.
TEST_F(DataDirTest, AFirstStartKilledAsItStartsLeavesNothingHalfMade) {
  const std::vector<std::string> flags{"--minLoadingTime", "0", "--waitTimeAfterLoadingFinished", "0"};
  // Before the first frame's answer, then so many milliseconds after it.
  for (const int afterMs : {-1, 0, 1, 2, 3, 5, 8, 12, 20, 40}) {
    SCOPED_TRACE("killed " + std::to_string(afterMs) + " ms after the first frame");
    const fs::path fresh = dir_ / ("killed-" + std::to_string(afterMs));
    {
      GameProcess game(fresh.string(), flags);
      if (afterMs >= 0) {
        ASSERT_THAT(game.Ask("frames 1"), ::testing::HasSubstr("\"ok\":true"));
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
      }
      game.Kill();
      ASSERT_EQ(game.Wait(), -1);
    }
    if (fs::exists(fresh / rules::SigningKey::FILE_NAME)) {
      std::string key = FileText(fresh / rules::SigningKey::FILE_NAME);
      ASSERT_FALSE(key.empty());
      EXPECT_EQ(key.back(), '\n');
      key.pop_back();
      EXPECT_TRUE(rules::SigningKey::IsUsable(key)) << key;
    }
    GameProcess again(fresh.string(), flags);
    std::string status;
    for (int i = 0; i < 80 && status != "FX_OPEN"; ++i) {
      again.Ask("wait 0.25");
      status = nlohmann::json::parse(again.Ask("state"), nullptr, false).value("fxStatus", "");
    }
    EXPECT_EQ(status, "FX_OPEN") << again.Errors();
    again.Ask("app quit");
    again.CloseInput();
    ASSERT_EQ(again.Wait(), 0) << again.Errors();
    EXPECT_EQ(SchemaVersion(fresh / "rules.db"), rules::Migrations::Latest());
  }
}

// A headless start to its first frame draws no text and reads no picture, so SDL_ttf and
// SDL_image (and the font, shaping and image-format libraries they bring along, most of what a
// start spent linking) are not mapped until the first screenshot needs them, which then draws
// its text and pictures with them.
TEST_F(DataDirTest, TextAndPictureLibrariesComeWithTheFirstScreenshotNotWithTheStart) {
  GameProcess game((dir_ / "data").string(), QUICK_START);
  const auto maps = [&game] { return FileText("/proc/" + std::to_string(game.Pid()) + "/maps"); };
  ASSERT_THAT(game.Ask("frames 1"), ::testing::HasSubstr("\"ok\":true"));
  const std::string started = maps();
  ASSERT_THAT(started, ::testing::HasSubstr("libSDL2-2.0.so"));
  EXPECT_THAT(started, ::testing::Not(::testing::HasSubstr("libSDL2_ttf")));
  EXPECT_THAT(started, ::testing::Not(::testing::HasSubstr("libSDL2_image")));
  EXPECT_THAT(started, ::testing::Not(::testing::HasSubstr("libharfbuzz")));

  const fs::path shot = dir_ / "loading.png";
  ASSERT_THAT(game.Ask("screenshot " + shot.string()), ::testing::HasSubstr("\"ok\":true"));
  const std::string drawn = maps();
  EXPECT_THAT(drawn, ::testing::HasSubstr("libSDL2_ttf"));
  EXPECT_THAT(drawn, ::testing::HasSubstr("libSDL2_image"));
  EXPECT_GT(fs::file_size(shot), 0u);
  game.Ask("app quit");
  game.CloseInput();
  EXPECT_EQ(game.Wait(), 0) << game.Errors();
  EXPECT_THAT(game.Errors(), ::testing::Not(::testing::HasSubstr("cannot load")));
}

}  // namespace
