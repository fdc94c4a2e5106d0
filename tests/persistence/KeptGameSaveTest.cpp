/*
 * Covers the JSON text of a kept game and the life of its file. Write turns a KeptGame into text;
 * Read turns it back, or returns nothing and puts the reason in `problem`. Keep, Load and Forget
 * work on the single file FILE_NAME, and the writing goes through SaveWriter, so a test calls Wait
 * before it looks at the disk. When Load meets a text that cannot be used, it moves the file aside
 * and logs the reason.
 */
#include "persistence/KeptGameSave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persistence/PersistenceFixture.h"
#include "support/FullKeptGame.h"

using persistence::KeptGame;
using persistence::KeptGameSave;
using persistence::KeptPiece;

namespace {

using engine::LogLevel;

class KeptGameSaveTest : public PersistenceFixture {
 protected:
  void SetUp() override {
    PersistenceFixture::SetUp();
  }
};

TEST_F(KeptGameSaveTest, WhatIsWrittenReadsBackTheSame) {
  KeptGame empty;
  // A single has one value in the text, as "values":[4] below shows, so the second is expected
  // back as 0. All else in this game keeps its defaults.
  empty.tray = {KeptPiece::Kind::Single, {1, 0}, 0};
  for (const KeptGame& game : {FullKeptGame(), empty}) {
    std::string problem;
    auto back = KeptGameSave::Read(KeptGameSave::Write(game), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, game);
  }
  // Pins the literal text. The round trip above would still pass if Write and Read both changed a
  // name, yet files already on the disk would no longer read.
  EXPECT_THAT(KeptGameSave::Write(FullKeptGame()),
              ::testing::HasSubstr(R"("tray":{"kind":"pair","values":[2,5],"turns":3},"next":{"kind":"single","values":[4]},)"
                                   R"("slots":["bomb","none","horizontal"])"));
}

TEST_F(KeptGameSaveTest, ATextThatIsNoGameIsRefusedWithItsReason) {
  const std::string good = KeptGameSave::Write(FullKeptGame());
  // Replaces the first place where `from` occurs. If it occurs nowhere, replace throws
  // std::out_of_range, so a case that no longer matches the written text fails instead of testing
  // the good text.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each case damages one thing in a good text and names a part of the reason expected. The tray
  // is a pair and the next piece a single, so the kind that is replaced decides which of the two
  // is hit. Turns run from 0 to 3, which makes 4 the first bad value. Lowering "totalPieces" from
  // 40 to 3 leaves a stamp later than the count allows.
  const std::pair<std::string, const char*> cases[] = {
      {good.substr(0, good.size() / 2), "not valid JSON"},
      {"[1]", "not a JSON object"},
      {with("\"board\":[[", "\"board\":[[9,"), "\"board\""},
      {with("[1,2,3,4,5],", "[1,2,3,4],"), "\"board\" is not 5 rows"},
      {with("\"values\":[2,5]", "\"values\":[2]"), "\"tray\" has the wrong number of values"},
      {with("\"values\":[2,5]", "\"values\":[2,8]"), "\"tray\" holds a level out of range"},
      {with("\"turns\":3", "\"turns\":4"), "\"tray\" has no turn"},
      {with("\"kind\":\"single\"", "\"kind\":\"triple\""), "\"next\" has no kind"},
      // A kind of another type than a string.
      {with("\"kind\":\"pair\"", "\"kind\":2"), "\"tray\" has no kind"},
      {with("\"kind\":\"pair\"", "\"kind\":[\"pair\"]"), "\"tray\" has no kind"},
      {with("\"kind\":\"single\"", "\"kind\":null"), "\"next\" has no kind"},
      {with("\"kind\":\"single\"", "\"kind\":{\"kind\":\"single\"}"), "\"next\" has no kind"},
      {with("\"giftPercent\":66", "\"giftPercent\":101"), "\"giftPercent\" is out of range"},
      {with("\"horizontal\"]", "\"sword\"]"), "\"slots\" holds an unknown item"},
      {with(",\"horizontal\"]", "]"), "\"slots\" is not three slots"},
      {with("\"score\":12345", "\"score\":-1"), "\"score\" is out of range"},
      {with("\"totalPieces\":40", "\"totalPieces\":3"), "stamp is later"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    // Fresh for each case, so a reason left by the case before cannot satisfy the check.
    std::string problem;
    EXPECT_FALSE(KeptGameSave::Read(text, problem));
    EXPECT_THAT(problem, ::testing::HasSubstr(reason));
  }
}

TEST_F(KeptGameSaveTest, KeepLoadAndForget) {
  EXPECT_FALSE(KeptGameSave::IsKept());
  EXPECT_FALSE(KeptGameSave::Load());
  KeptGameSave::Keep(FullKeptGame());
  // Holds at once, before the writer is waited for.
  EXPECT_TRUE(KeptGameSave::IsKept());
  ASSERT_TRUE(engine::SaveWriter::Wait());
  EXPECT_EQ(ReadRaw(KeptGameSave::FILE_NAME), KeptGameSave::Write(FullKeptGame()));
  Restart();  // a new process finds it on the disk
  EXPECT_TRUE(KeptGameSave::IsKept());
  EXPECT_EQ(KeptGameSave::Load(), FullKeptGame());
  KeptGameSave::Forget();
  // The answer changes with the call to Forget; the file itself is looked for only after the
  // writer has finished.
  EXPECT_FALSE(KeptGameSave::IsKept());
  ASSERT_TRUE(engine::SaveWriter::Wait());
  EXPECT_FALSE(Exists(KeptGameSave::FILE_NAME));
}

TEST_F(KeptGameSaveTest, AnUnusableFileIsMovedAsideWithTheReasonLogged) {
  WriteRaw(KeptGameSave::FILE_NAME, R"({"board":7})");
  // Being kept says nothing about the content: the unusable file counts until Load has tried it.
  EXPECT_TRUE(KeptGameSave::IsKept());
  EXPECT_FALSE(KeptGameSave::Load());
  EXPECT_FALSE(KeptGameSave::IsKept());
  EXPECT_FALSE(Exists(KeptGameSave::FILE_NAME));
  // The suffix is the frozen clock in local time: 13:07:09 UTC is 14:07:09 in the fixture's winter
  // zone. The content survives unchanged under the new name.
  EXPECT_EQ(ReadRaw("game.json.bad.20240305T140709"), R"({"board":7})");
  auto errors = Lines(LogLevel::Error);
  // One failure gives one line, which carries both the reason and the new file name.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr(R"("board" is not 5 rows)"));
  EXPECT_THAT(errors[0], ::testing::HasSubstr(R"("game.json.bad.20240305T140709")"));
}

}  // namespace
