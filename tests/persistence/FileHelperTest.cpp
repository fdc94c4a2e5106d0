/*
 * Runs FileHelper on real files in the fixture's own data directory. A relative name is resolved
 * against that directory, while the calls that pass Path(...) with a final true hand over a path
 * that is already complete. ReadRaw and WriteRaw go round the helper, so what lies on the disk is
 * checked apart from what the helper reads back. An empty password means plain storage; with
 * another one the file is enciphered.
 */
#include "persistence/FileHelper.h"

#include <gtest/gtest.h>

#include "persistence/PersistenceFixture.h"

using persistence::Bytes;
using persistence::FileHelper;

namespace {

using FileHelperTest = PersistenceFixture;

TEST_F(FileHelperTest, WritablePathJoinsTheRelativePathUnchanged) {
  EXPECT_EQ(FileHelper::GetWritablePath("saves/slot.dat"), dir_.string() + "/saves/slot.dat");
  // The ".." stays in the text: joining does not normalise the path.
  EXPECT_EQ(FileHelper::GetWritablePath("a/../b"), dir_.string() + "/a/../b");
}

TEST_F(FileHelperTest, SaveCreatesTheSubdirectoryAndReturnsThePathWritten) {
  auto written = FileHelper::SaveFile(Bytes{1, 2, 3}, "saves/slot.dat");
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, Path("saves/slot.dat"));
  EXPECT_EQ(ReadRaw("saves/slot.dat"), std::string("\x01\x02\x03"));
  EXPECT_EQ(FileHelper::LoadFile("saves/slot.dat"), (Bytes{1, 2, 3}));
  EXPECT_EQ(FileHelper::LoadFile(Path("saves/slot.dat"), true), (Bytes{1, 2, 3}));
}

TEST_F(FileHelperTest, EmptyPathsAndMissingFilesGiveNothing) {
  EXPECT_FALSE(FileHelper::LoadFile(""));
  EXPECT_FALSE(FileHelper::LoadFile("absent"));
  EXPECT_FALSE(FileHelper::SaveFile(Bytes{1}, ""));
  EXPECT_FALSE(FileHelper::LoadFileWithPassword("absent", ""));
  EXPECT_FALSE(FileHelper::LoadFileWithPassword("absent", "pw"));
  FileHelper::DeleteFile("absent");
  FileHelper::DeleteFile("");
  // A missing file is an ordinary answer, so nothing may be logged as an error; the empty results
  // alone would not show that.
  EXPECT_TRUE(Lines(engine::LogLevel::Error).empty());
}

TEST_F(FileHelperTest, PlainTextIsStoredAsItsUtf8BytesAndReadsBack) {
  // The ë is two bytes in UTF-8, so storing the text in another encoding would show in the raw
  // comparison.
  const std::string text = "{\"paypalId\":\"zoë@example.com\"}";
  ASSERT_TRUE(FileHelper::SaveFileWithPassword(text, Path("plain"), "", true));
  EXPECT_EQ(ReadRaw("plain"), text);
  EXPECT_EQ(FileHelper::LoadFileWithPassword(Path("plain"), "", true), text);
}

TEST_F(FileHelperTest, AnEmptyFileReadsAsEmptyText) {
  WriteRaw("empty", "");
  // The result has to hold an empty string; a result without a value, as for a missing file, would
  // not compare equal.
  EXPECT_EQ(FileHelper::LoadFileWithPassword("empty", ""), std::string());
}

TEST_F(FileHelperTest, EncipheredFilesHoldWholeBlocksAndNeedThePassword) {
  // The lengths are 0, 1, 15 and 27 characters.
  for (const std::string text : {"", "x", "exactly 8 chars", "{\"gem\":12345,\"paypal\":99.5}"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(FileHelper::SaveFileWithPassword(text, "secret", "hunter2"));
    size_t size = ReadRaw("secret").size();
    EXPECT_GE(size, 16u);
    EXPECT_EQ(size % 16, 0u);
    // An empty text saved under a password reads back as no value, unlike the empty plain file
    // above, which reads as empty text.
    EXPECT_EQ(FileHelper::LoadFileWithPassword("secret", "hunter2"), text.empty() ? std::nullopt : std::optional(text));
    EXPECT_FALSE(FileHelper::LoadFileWithPassword("secret", "hunter3"));
  }
}

TEST_F(FileHelperTest, TextThatCannotBeEncipheredLeavesTheOldFile) {
  ASSERT_TRUE(FileHelper::SaveFileWithPassword("old", "secret", "hunter2"));
  std::string before = ReadRaw("secret");
  // The byte FF occurs in no valid UTF-8 text. The refusal has to come before the file is touched,
  // or the earlier save would be lost.
  EXPECT_FALSE(FileHelper::SaveFileWithPassword("\xFF", "secret", "hunter2"));
  EXPECT_EQ(ReadRaw("secret"), before);
}

TEST_F(FileHelperTest, DeleteResolvesARelativePathOnce) {
  WriteRaw("gone", "x");
  FileHelper::DeleteFile("gone");
  EXPECT_FALSE(Exists("gone"));
  WriteRaw("gone", "x");
  // Resolving this path a second time would miss the file, and a missing file is passed over in
  // silence, so only the check below would notice.
  FileHelper::DeleteFile(Path("gone"), true);
  EXPECT_FALSE(Exists("gone"));
}

TEST_F(FileHelperTest, AFailedSaveIsReportedNotHidden) {
  // A file where the directory should be: the directory cannot be created.
  WriteRaw("blocker", "x");
  EXPECT_FALSE(FileHelper::SaveFile(Bytes{1}, "blocker/inner"));
  EXPECT_FALSE(Lines(engine::LogLevel::Error).empty());
}

}  // namespace
