// The request signature and the per-data-directory signing key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "server/Signature.h"
#include "server/SigningKey.h"
#include "server/TestWithDir.h"

namespace {

namespace fs = std::filesystem;
using rules::Signature;
using rules::SigningKey;

// Checks the MD5 signature of a body and key, the rule for usable keys, and what LoadOrCreate does
// with a key file that is absent, readable by others or unusable. The signature and rule tests
// work on strings alone, while the tests on this fixture look at the file itself, both its text
// and its permission bits. WriteKeyFile puts a file in place before LoadOrCreate runs, and
// FileText and Mode then show what it left.
class SigningKeys : public TestWithDir {
 protected:
  fs::path KeyFile() const { return dir / SigningKey::FILE_NAME; }
  // The mask drops the file type and keeps the permission bits. The struct starts zeroed, so a
  // failed stat gives 0 and not a random mode.
  unsigned Mode() const {
    struct stat st {};
    EXPECT_EQ(::stat(KeyFile().c_str(), &st), 0);
    return st.st_mode & 0777;
  }
  std::string FileText() const {
    std::ifstream file(KeyFile());
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  void WriteKeyFile(const std::string& text, fs::perms perms) {
    fs::create_directories(dir);
    std::ofstream(KeyFile()) << text;
    // Set explicitly, since the mode of a newly created file depends on the umask.
    fs::permissions(KeyFile(), perms);
  }
};

TEST(Signatures, AreTheMd5OfTheBodyFollowedByTheKey) {
  EXPECT_EQ(Signature::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Signature::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Body and key are joined with nothing between them, so "ab" with "c" hashes like "abc".
  EXPECT_EQ(Signature::Of("ab", "c"), Signature::Md5Hex("abc"));
  // The body holds the escape as six plain characters, so the signature covers the bytes as sent
  // and not the decoded JSON.
  const std::string body = "{\"puid\":\"\\u00e9\"}";
  const std::string sign = Signature::Of(body, "qwertyuiopasdf");
  EXPECT_TRUE(Signature::Matches(body, "qwertyuiopasdf", sign));
  std::string upper = sign;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& wrong : {std::string(), sign.substr(0, 31), sign + "0", upper, Signature::Of(body + " ", "qwertyuiopasdf")}) {
    EXPECT_FALSE(Signature::Matches(body, "qwertyuiopasdf", wrong)) << wrong;
  }
}

TEST(SigningKeyRules, UsableKeysArePrintableWithoutBlanksAndLongEnough) {
  // Nine characters are too few and ten are enough. The last key is split into two literals
  // because a hex escape would otherwise swallow the letters a to f that follow it.
  const std::vector<std::pair<std::string, bool>> cases{
      {"", false},           {"abcdefghi", false},    {"abcdefghij", true},     {"ABCdef-123_x", true},
      {"abcde fghij", false}, {"abcdefghij\n", false}, {"abcdefghij\t", false}, {"\xc3\xa4" "abcdefghij", false},
  };
  for (const auto& [key, usable] : cases) EXPECT_EQ(SigningKey::IsUsable(key), usable) << key;
  const std::string generated = SigningKey::Generate();
  EXPECT_TRUE(std::regex_match(generated, std::regex("[a-z]{32}"))) << generated;
  EXPECT_TRUE(SigningKey::IsUsable(generated));
}

TEST_F(SigningKeys, IsMadeOnceOwnerOnlyAndKept) {
  std::string error;
  const auto first = SigningKey::LoadOrCreate(dir.string(), error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(std::regex_match(*first, std::regex("[a-z]{32}"))) << *first;
  EXPECT_EQ(Mode(), 0600u);
  // The file ends in a newline that is not part of the key; IsUsable would refuse a key that still
  // had it.
  EXPECT_EQ(FileText(), *first + "\n");
  EXPECT_EQ(SigningKey::LoadOrCreate(dir.string(), error), first);
  EXPECT_TRUE(fs::exists(KeyFile()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(SigningKeys, AKeyOthersCouldReadIsKeptButMadeOwnerOnly) {
  WriteKeyFile("mykeyfromhand\n", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
  std::string error;
  EXPECT_EQ(SigningKey::LoadOrCreate(dir.string(), error), std::optional<std::string>("mykeyfromhand"));
  EXPECT_EQ(Mode(), 0600u);
}

TEST_F(SigningKeys, AnUnusableKeyFileIsReplaced) {
  for (const std::string& text : {std::string(), std::string("short"), std::string("has a blank in it")}) {
    SCOPED_TRACE(text);
    // Each round overwrites the good key that the round before left behind.
    WriteKeyFile(text, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    const auto key = SigningKey::LoadOrCreate(dir.string(), error);
    ASSERT_TRUE(key) << error;
    EXPECT_TRUE(SigningKey::IsUsable(*key));
    EXPECT_EQ(FileText(), *key + "\n");
    EXPECT_EQ(Mode(), 0600u);
  }
}

TEST_F(SigningKeys, AFolderThatCannotBeMadeGivesNoKey) {
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "in the way";
  std::string error;
  // A plain file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the user has.
  EXPECT_FALSE(SigningKey::LoadOrCreate((dir / "file" / "data").string(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
