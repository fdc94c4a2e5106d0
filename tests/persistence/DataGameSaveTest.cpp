/*
 * Drives DataGameSave against files on disk: first start, loading, saving, clearing, setting
 * unusable files aside, and writes that break off midway. CheckInit fills the static model
 * DataGameSave::data; tests change that model, save it, and compare the raw file with GetJson or
 * with a model read back. The writes of a first start and of ClearData go through
 * engine::SaveWriter, so those tests wait for it before they read the file. Restart begins a new
 * start within one test, which CheckInit needs because it loads just once.
 */
#include "persistence/DataGameSave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <regex>
#include <set>

#include "engine/platform/Audio.h"
#include "engine/core/Time.h"
#include "persistence/DataGameJson.h"
#include "persistence/LocalDateTime.h"
#include "persistence/PersistenceFixture.h"

using persistence::DataGameJson;
using persistence::DataGameModel;
using persistence::DataGameSave;
using persistence::LocalDateTime;

namespace {

using engine::LogLevel;

class DataGameSaveTest : public PersistenceFixture {
 protected:
  // The save file must be one that loads, and this is the model it holds.
  DataGameModel Saved() const {
    std::string error;
    auto model = DataGameJson::Read(ReadRaw(DataGameSave::DATA_LOCAL_NAME), error);
    EXPECT_TRUE(model) << error;
    return model.value_or(DataGameModel());
  }
};

// Inside the brackets $, *, +, ( and ) are plain characters, and ^ would negate the set only in
// first place. With regex_match the twenty characters must be the whole token.
const std::regex TOKEN_FORM("[A-Z0-9!@#$%^&*()_+]{20}");

TEST_F(DataGameSaveTest, FirstStartWritesANewModelWithAToken) {
  // The seed has to come first because CheckInit draws the token.
  engine::Random::Seed(1);
  DataGameSave::CheckInit();
  ASSERT_TRUE(engine::SaveWriter::Wait());
  ASSERT_TRUE(DataGameSave::data);
  ASSERT_TRUE(DataGameSave::data->playFabToken);
  const std::string token = *DataGameSave::data->playFabToken;
  EXPECT_TRUE(std::regex_match(token, TOKEN_FORM)) << token;
  std::string expected = Golden("datagame_new.json");
  // 19 is the length of "playFabToken":null with its quotes. The rest of the file must equal the
  // golden text of a new model.
  expected.replace(expected.find("\"playFabToken\":null"), 19, "\"playFabToken\":\"" + token + "\"");
  EXPECT_EQ(ReadRaw("datagame"), expected);
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(DataGameSaveTest, OnlyTheFirstCheckInitLoads) {
  DataGameSave::CheckInit();
  DataGameSave::data->gem = 321;
  // Changes the file behind the model's back: had the second CheckInit read it, gem would be 5
  // rather than 321.
  WriteRaw("datagame", R"({"gem":5})");
  DataGameSave::CheckInit();
  EXPECT_EQ(DataGameSave::data->gem, 321);
}

TEST_F(DataGameSaveTest, AFileIsLoadedAndKeepsItsToken) {
  WriteRaw("datagame", R"({"gem":5,"playFabToken":"OLDTOKEN","bestScore":77})");
  DataGameSave::CheckInit();
  EXPECT_EQ(DataGameSave::data->gem, 5);
  EXPECT_EQ(DataGameSave::data->bestScore, 77);
  EXPECT_EQ(DataGameSave::data->playFabToken, "OLDTOKEN");
  EXPECT_EQ(DataGameSave::data->soundVolume, 1) << "a missing member keeps its default";
  EXPECT_EQ(ReadRaw("datagame"), R"({"gem":5,"playFabToken":"OLDTOKEN","bestScore":77})") << "a load writes nothing";
}

TEST_F(DataGameSaveTest, TheSoundSettingSetsTheThreeVolumes) {
  const std::pair<const char*, float> cases[] = {{R"({"soundVolume":0})", 0.f}, {R"({"soundVolume":1})", 1.f}, {"{}", 1.f}};
  for (const auto& [file, volume] : cases) {
    SCOPED_TRACE(file);
    // Without a restart, CheckInit would load only the first case.
    Restart();
    // 0.5 is neither of the expected volumes, so the Music check passes only if CheckInit sets
    // that channel.
    engine::Audio::SetVolume(engine::AudioChannel::Music, 0.5f);
    WriteRaw("datagame", file);
    DataGameSave::CheckInit();
    for (auto channel : {engine::AudioChannel::Music, engine::AudioChannel::Effect, engine::AudioChannel::Interface})
      EXPECT_EQ(engine::Audio::Volume(channel), volume);
  }
}

TEST_F(DataGameSaveTest, AnEmptyFileStartsANewModelThatTheNextSaveWrites) {
  WriteRaw("datagame", "");
  DataGameSave::CheckInit();
  ASSERT_TRUE(DataGameSave::data->playFabToken);
  EXPECT_TRUE(std::regex_match(*DataGameSave::data->playFabToken, TOKEN_FORM));
  // Unlike a missing file, an empty one is not written at the start; it stays empty until the next
  // save.
  EXPECT_EQ(ReadRaw("datagame"), "");
  ASSERT_TRUE(SaveNow());
  EXPECT_EQ(Saved(), *DataGameSave::data);
}

TEST_F(DataGameSaveTest, TwoSavesDifferOnlyInLastLoginAndWhatChanged) {
  DataGameSave::CheckInit();
  ASSERT_TRUE(engine::SaveWriter::Wait());
  std::string first = ReadRaw("datagame");
  // 65 seconds after 14:07:09 is 14:08:14.
  engine::WallClock::AdvanceSeconds(65);
  DataGameSave::data->bestScore = 40;
  ASSERT_TRUE(SaveNow());
  std::string second = ReadRaw("datagame");
  // Applies the two expected changes to the first save, so equality with the second shows that no
  // other byte moved. 13 is the length of "bestScore":0 with its quotes.
  auto mark = [](std::string s) {
    s.replace(s.find("\"bestScore\":0"), 13, "\"bestScore\":40");
    s.replace(s.find("14:07:09"), 8, "14:08:14");
    return s;
  };
  EXPECT_EQ(mark(first), second);
  EXPECT_EQ(DataGameSave::data->lastLogin, "2024-03-05T14:08:14+01:00");
}

TEST_F(DataGameSaveTest, GetJsonIsTheSavedTextOfTheCurrentModel) {
  DataGameSave::CheckInit();
  DataGameSave::data->gem = 9;
  EXPECT_EQ(DataGameSave::GetJson(), DataGameJson::Write(*DataGameSave::data));
  ASSERT_TRUE(SaveNow());
  // Saving stamps lastLogin on the model itself, so GetJson after the save still gives the text on
  // disk.
  EXPECT_EQ(ReadRaw("datagame"), DataGameSave::GetJson());
}

TEST_F(DataGameSaveTest, TokensAreTwentyCharactersOfTheAlphabetAndOnlyForModelsWithout) {
  DataGameSave::CheckInit();
  EXPECT_EQ(DataGameSave::GetToken(), "") << "the model already has a token";
  // GetToken returns a token without storing it. If it did store one, the later calls here would
  // give an empty string.
  DataGameSave::data->playFabToken.reset();
  engine::Random::Seed(42);
  std::string a = DataGameSave::GetToken();
  std::string b = DataGameSave::GetToken();
  EXPECT_TRUE(std::regex_match(a, TOKEN_FORM)) << a;
  EXPECT_NE(a, b) << "two tokens in a row must differ";
  engine::Random::Seed(42);
  EXPECT_EQ(DataGameSave::GetToken(), a) << "tokens come from the engine's seedable random source";
  // Every character of the alphabet turns up, and nothing else.
  std::set<char> seen;
  // 200 tokens make 4000 characters over an alphabet of 48, about 83 of each, so a missing one is
  // all but ruled out. The set sorts them, which is why the expected string is in ASCII order.
  for (int i = 0; i < 200; ++i)
    for (char c : DataGameSave::GetToken()) seen.insert(c);
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "!#$%&()*+0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_");
}

TEST_F(DataGameSaveTest, ClearDataStartsOverWithoutATokenAndRemovesTheAvatar) {
  WriteRaw("datagame", R"({"gem":5,"bestScore":9,"playFabToken":"OLDTOKEN"})");
  WriteRaw("avatar.png", "png");
  DataGameSave::CheckInit();
  // A cleared model differs from that of a first start: it gets no token, either in memory or in
  // the file.
  DataGameSave::ClearData();
  ASSERT_TRUE(engine::SaveWriter::Wait());
  EXPECT_EQ(DataGameSave::data->gem, 0);
  EXPECT_FALSE(DataGameSave::data->playFabToken);
  EXPECT_EQ(Saved(), *DataGameSave::data);
  EXPECT_FALSE(Exists("avatar.png"));
}

TEST_F(DataGameSaveTest, ResetAllForgetsTheModel) {
  DataGameSave::CheckInit();
  engine::Engine::ResetAll();
  EXPECT_FALSE(DataGameSave::data);
  EXPECT_FALSE(DataGameSave::isInitLocal);
}

// ---- a file that cannot be used is kept aside ----

TEST_F(DataGameSaveTest, AnUnusableFileIsKeptAsideAndTheGameStarts) {
  const std::pair<std::string, const char*> cases[] = {
      {"garbage \x01\xFF", "not valid JSON"},
      {R"({"gem":5,"bestScore":)", "not valid JSON"},
      {"[1,2,3]", "not a JSON object"},
      {R"({"gem":"5"})", R"(member "gem" must be a 32-bit integer)"},
      {R"({"paypalCurrentTime":{"first":1}})", R"(member "paypalCurrentTime" has the slot key "first")"},
  };
  int minutes = 0;
  for (const auto& [content, reason] : cases) {
    SCOPED_TRACE(content);
    Restart();
    // Restart sets the clock back, so the advance counts from 14:07:09. The increment comes after
    // use: the first case adds 0 minutes and leaves minutes at 1, hence the 7 + minutes - 1 below,
    // and the fifth case lands on 14:11:09.
    engine::WallClock::AdvanceSeconds(60.0 * minutes++);
    // Drops the lines of earlier cases, so that the count of one error below belongs to this case.
    lines_.clear();
    WriteRaw("datagame.bad", "a bad file of an older build");
    WriteRaw("datagame", content);
    DataGameSave::CheckInit();

    ASSERT_TRUE(DataGameSave::data);
    ASSERT_TRUE(DataGameSave::data->playFabToken);
    EXPECT_TRUE(std::regex_match(*DataGameSave::data->playFabToken, TOKEN_FORM));
    EXPECT_EQ(DataGameSave::data->gem, 0);
    // Local time of the frozen clock, one minute later per case.
    const std::string aside = "datagame.bad.20240305T14" + fmt::format("{:02}", 7 + minutes - 1) + "09";
    EXPECT_EQ(ReadRaw(aside), content);
    EXPECT_EQ(ReadRaw("datagame.bad"), "a bad file of an older build") << "no bad file is overwritten";
    // The bad file is moved, not copied, and nothing takes its place before the next save.
    EXPECT_FALSE(Exists("datagame"));
    auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("\"datagame\""));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("\"" + aside + "\""));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(reason));

    ASSERT_TRUE(SaveNow());
    EXPECT_EQ(Saved(), *DataGameSave::data);
  }
}

TEST_F(DataGameSaveTest, OnlyTheNewestFiveBadFilesAreKeptAndTwoInOneSecondBothStay) {
  // Seven unreadable files, the last two within the same second.
  const double laterBy[] = {0, 3600, 7200, 10800, 14400, 18000, 18000};
  for (int i = 0; i < 7; ++i) {
    Restart();
    // Offsets count from 14:07:09 after each restart: 7200 gives 16:07:09 and 18000 gives
    // 19:07:09. Files 0 and 1, from 14:07:09 and 15:07:09, are the two that must go.
    engine::WallClock::AdvanceSeconds(laterBy[i]);
    WriteRaw("datagame", "broken " + std::to_string(i));
    DataGameSave::CheckInit();
  }
  EXPECT_EQ(FilesStartingWith("datagame.bad"),
            (std::vector<std::string>{"datagame.bad.20240305T160709", "datagame.bad.20240305T170709",
                                      "datagame.bad.20240305T180709", "datagame.bad.20240305T190709",
                                      "datagame.bad.20240305T190709-2"}));
  // On a clash the earlier file keeps the plain name and the later one gets the suffix -2.
  EXPECT_EQ(ReadRaw("datagame.bad.20240305T190709"), "broken 5");
  EXPECT_EQ(ReadRaw("datagame.bad.20240305T190709-2"), "broken 6");
}

// ---- a save that breaks off ----

const char* abandonAt = nullptr;
// Has an effect only at the step abandonAt names; on its own it does nothing.
bool exitAt = false;
// Returning false abandons the write at this step and true lets it go on. The step is compared as
// a std::string because == on two char pointers would compare addresses.
bool StepHook(const char* step) {
  if (abandonAt && std::string(step) == abandonAt) {
    // Status 0 is what the death test expects, and _Exit runs no destructors or exit handlers that
    // might finish or tidy the write.
    if (exitAt) std::_Exit(0);  // the process dies here, as on a crash or power loss
    return false;
  }
  return true;
}

struct Interruption {
  const char* step;
  bool newFileWon;  // the rename had happened when the write broke off
};
// Up to the flush the new text is not yet under the real name, so the old file must survive whole.
const Interruption INTERRUPTIONS[] = {{"open", false}, {"write", false}, {"flush", false}, {"rename", true}};

class InterruptedSave : public DataGameSaveTest {
 protected:
  // Leaves a file with 100 gems on disk and a model with 250 in memory, and notes the text of
  // both, so each test can tell which one a broken write left.
  void SetUp() override {
    DataGameSaveTest::SetUp();
    DataGameSave::CheckInit();
    DataGameSave::data->gem = 100;
    ASSERT_TRUE(SaveNow());
    oldFile_ = ReadRaw("datagame");
    DataGameSave::data->gem = 250;
    DataGameSave::data->paypalId = "someone@example.com";
    // A save stamps lastLogin, so it is set here by hand to let GetJson foretell the bytes a
    // finished save would write.
    DataGameSave::data->lastLogin = LocalDateTime::Now();
    newFile_ = DataGameSave::GetJson();
    engine::Files::SetStepHook(StepHook);
  }
  void TearDown() override {
    // Disarmed before the base class tears down, so that no write there or in a later test is cut
    // off.
    abandonAt = nullptr;
    exitAt = false;
    DataGameSaveTest::TearDown();
  }
  std::string oldFile_, newFile_;
};

TEST_F(InterruptedSave, AnAbandonedWriteLeavesAWholeFileAndReportsTheFailure) {
  for (const auto& [step, newFileWon] : INTERRUPTIONS) {
    SCOPED_TRACE(step);
    abandonAt = step;
    bool saved = SaveNow();
    EXPECT_EQ(ReadRaw("datagame"), newFileWon ? newFile_ : oldFile_);
    // A write abandoned after the rename counts as saved, because the new file is already in
    // place.
    EXPECT_EQ(saved, newFileWon);
    abandonAt = nullptr;
    // An abandoned write must not keep later saves from succeeding.
    ASSERT_TRUE(SaveNow());
    ASSERT_TRUE(SaveNow());
    // Puts the old file back so that the next step starts from the same state.
    WriteRaw("datagame", oldFile_);
  }
}

TEST_F(InterruptedSave, DyingAtAnyStepLeavesAFileThatLoads) {
  for (const auto& [step, newFileWon] : INTERRUPTIONS) {
    SCOPED_TRACE(step);
    abandonAt = step;
    exitAt = true;
    // The child of a death test has no writer thread: it must start its own.
    engine::SaveWriter::Stop();
    // SaveNow runs in a child process, so this process's model stays as it was and only the files
    // show what happened. If the hook never ended the child, the check would fail.
    EXPECT_EXIT(SaveNow(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadRaw("datagame"), newFileWon ? newFile_ : oldFile_);

    // The next start loads it.
    abandonAt = nullptr;
    Restart();
    engine::DataDir::Tidy();  // as the game's start does once it holds the directory
    DataGameSave::CheckInit();
    EXPECT_EQ(DataGameSave::data->gem, newFileWon ? 250 : 100);
    EXPECT_TRUE(FilesStartingWith("datagame.bad").empty());
    EXPECT_EQ(FilesStartingWith("datagame.tmp"), std::vector<std::string>{})
        << "the start tidies what the dead write left";
    // The restart loaded whichever file won, so the old file and the unsaved changes are restored;
    // otherwise newFile_ would not be the text the next step writes.
    WriteRaw("datagame", oldFile_);
    DataGameSave::data->gem = 250;
    DataGameSave::data->paypalId = "someone@example.com";
  }
}

}  // namespace
