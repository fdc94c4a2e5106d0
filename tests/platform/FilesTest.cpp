// Atomic writes: unique owner-only temporary files, planted symlinks never followed, nothing
// left behind by a write that fails.
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TempDataDir.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted before they are compared with
// a literal list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What the temporary file looked like while the write was under way.
std::vector<std::string> seenDuringWrite;
// The hook has no argument for a directory, so the test sets this before it installs Watch.
fs::path watchedDir;
// An observer for the step hook: it returns true for every step, because false would make the
// write fail. Only at "write" does it list the temporary files.
bool Watch(const char* step) {
  if (std::string(step) != "write") return true;
  for (const auto& e : fs::directory_iterator(watchedDir)) {
    const std::string name = e.path().filename().string();
    if (name.find(engine::Files::TEMP_MARK) == std::string::npos) continue;
    // lstat describes the entry itself. With stat a planted link would be reported as the regular
    // file it points to.
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    // The mode is printed in decimal, so 0600 becomes 6 * 64 = 384.
    seenDuringWrite.push_back(name + (S_ISREG(st.st_mode) ? " file " : " other ") +
                              std::to_string(st.st_mode & 0777));
  }
  return true;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = FreshDataDir(); }
  // The hook is global and would otherwise act on the writes of later tests.
  void TearDown() override { engine::Files::SetStepHook(nullptr); }
  fs::path dir_;
};

TEST_F(FilesTest, APlantedSymlinkAtATemporaryNameIsNotFollowed) {
  const fs::path victim = dir_ / ".." / "victim.txt";
  std::ofstream(victim) << "keep me";
  const std::string target = (dir_ / "datagame").string();
  // The names a writer of fixed temporary names would use.
  for (const char* planted : {"datagame.tmp", "datagame.tmp.XXXXXX", "datagame.tmp.000000"})
    fs::create_symlink(victim, dir_ / planted);
  watchedDir = dir_;
  seenDuringWrite.clear();
  engine::Files::SetStepHook(Watch);
  ASSERT_TRUE(engine::Files::WriteAtomic(target, "new content"));
  EXPECT_EQ(FileText(victim), "keep me");
  EXPECT_EQ(FileText(target), "new content");
  // symlink_status does not follow links, so this proves that the target itself is a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  // The planted "datagame.tmp" lacks the full mark and is not counted.
  ASSERT_EQ(seenDuringWrite.size(), 3u) << "two planted links of the temporary form and the writer's own file";
  int ownFiles = 0;
  for (const auto& seen : seenDuringWrite) ownFiles += seen.find(" file 384") != std::string::npos;  // 0600
  EXPECT_EQ(ownFiles, 1);
  // The victim lies outside the test's directory, so emptying that directory would not remove it.
  fs::remove(victim);
}

TEST_F(FilesTest, AFailedWriteLeavesNoTemporaryFile) {
  std::ofstream(dir_ / "prefs.json") << "old";
  for (const char* step : {"open", "write", "flush"}) {
    SCOPED_TRACE(step);
    // Static, so that the lambda can read it without a capture and still convert to a plain
    // function pointer.
    static const char* failAt;
    failAt = step;
    engine::Files::SetStepHook([](const char* s) { return std::string(s) != failAt; });
    EXPECT_FALSE(engine::Files::WriteAtomic((dir_ / "prefs.json").string(), "new"));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.json"});
    // The old content survives whichever step fails.
    EXPECT_EQ(FileText(dir_ / "prefs.json"), "old");
  }
  engine::Files::SetStepHook(nullptr);
  // A folder that cannot be written: no file appears at all.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write despite the permission bits, so the check is skipped for it.
  if (::geteuid() != 0) EXPECT_FALSE(engine::Files::WriteAtomic((dir_ / "prefs.json").string(), "new"));
  // Write permission is restored so that a later run can empty the directory.
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(FilesTest, TidyingMakesTheDirectoryOwnerOnlyAndDropsDeadTemporaryFiles) {
  std::ofstream(dir_ / "analytics.jsonl") << "{}\n";
  std::ofstream(dir_ / "datagame.tmp.a1B2c3") << "half a save";
  // Both modes start wider than the expected ones, so the checks below see a real change.
  fs::permissions(dir_ / "analytics.jsonl", fs::perms(0644));
  fs::permissions(dir_, fs::perms(0755));
  engine::DataDir::Tidy();
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"analytics.jsonl"});
  EXPECT_EQ(fs::status(dir_).permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(dir_ / "analytics.jsonl").permissions(), fs::perms(0600));
}

}  // namespace
