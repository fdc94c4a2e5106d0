#include "persistence/EncryptionHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "persistence/PersistenceFixture.h"

using persistence::Bytes;
using persistence::EncryptionHelper;

namespace {

Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A string literal password must reach the password cipher, not turn into `useHashing = true`.
static_assert(std::is_same_v<decltype(EncryptionHelper::Encrypt("text", "password")), std::optional<Bytes>>);
static_assert(std::is_same_v<decltype(EncryptionHelper::Decrypt(Bytes{}, "password")), std::string>);

class EncryptionHelperTest : public PersistenceFixture {
 protected:
  void TearDown() override {
    EncryptionHelper::defaultSalt = EncryptionHelper::DEFAULT_SALT;
    EncryptionHelper::passphrase = EncryptionHelper::DEFAULT_PASSPHRASE;
    PersistenceFixture::TearDown();
  }
};

struct PasswordCase {
  const char* plain;
  const char* salt;
  const char* cipherHex;
};

// Expected bytes made with the openssl command-line tool (OpenSSL 3.0):
//   SALT=$(printf "$salt" | iconv -f UTF-8 -t UTF-16LE | xxd -p | tr -d '\n')
//   KEY=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:hunter2 -kdfopt hexsalt:$SALT -kdfopt iter:1000 PBKDF2 | tr -d ':')
//   printf "$plain" | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-cbc -K $KEY -iv ${KEY:0:32} | xxd -p
const PasswordCase PASSWORD_CASES[] = {
    {"Café 😀 saved", "5E8C2A71D94B0F36", "8765cbf9f58bef50a52ed99f55bf88ac43b672ddfb9fe50e2d77fbb3d2028335"},
    {"", "5E8C2A71D94B0F36", "f93bbe1ff747708532d09c3d3dcf3de9"},
    {"Gems: 500", "00112233AABBCCDD", "a0caa1f4a5056935937eb2e20d8924f60796ad0b76ab097c2459f743cc4f1c9d"},
};

TEST_F(EncryptionHelperTest, PasswordCipherMatchesOpenSslAndReadsBack) {
  for (const auto& c : PASSWORD_CASES) {
    SCOPED_TRACE(c.plain);
    auto cipher = EncryptionHelper::Encrypt(c.plain, "hunter2", c.salt);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(*cipher, FromHex(c.cipherHex));
    EXPECT_EQ(EncryptionHelper::Decrypt(FromHex(c.cipherHex), "hunter2", c.salt), c.plain);
  }
}

TEST_F(EncryptionHelperTest, DefaultSaltIsTheConfiguredSetting) {
  EXPECT_EQ(EncryptionHelper::Encrypt("Gems: 500", "hunter2"), EncryptionHelper::Encrypt("Gems: 500", "hunter2", EncryptionHelper::DEFAULT_SALT));
  EncryptionHelper::defaultSalt = "00112233AABBCCDD";
  EXPECT_EQ(*EncryptionHelper::Encrypt("Gems: 500", "hunter2"), FromHex(PASSWORD_CASES[2].cipherHex));
}

TEST_F(EncryptionHelperTest, WrongPasswordGivesEmptyTextAndAWarning) {
  auto cipher = FromHex(PASSWORD_CASES[0].cipherHex);
  EXPECT_EQ(EncryptionHelper::Decrypt(cipher, "hunter3"), "");
  ASSERT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
  EXPECT_NE(Lines(engine::LogLevel::Warning)[0].find("bad decrypt"), std::string::npos)
      << Lines(engine::LogLevel::Warning)[0];
}

TEST_F(EncryptionHelperTest, PasswordCipherFailuresWarnAndGiveNothing) {
  struct Case {
    const char* name;
    bool encrypt;
    std::string text;
    Bytes bytes;
    std::string salt;
  };
  const Case cases[] = {
      {"ill-formed UTF-8 text", true, "\xC3(", {}, EncryptionHelper::DEFAULT_SALT},
      {"salt under 8 bytes", true, "x", {}, "ABC"},
      {"ciphertext not a whole block", false, "", Bytes(15, 1), EncryptionHelper::DEFAULT_SALT},
      {"empty ciphertext", false, "", Bytes{}, EncryptionHelper::DEFAULT_SALT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines_.clear();
    if (c.encrypt)
      EXPECT_FALSE(EncryptionHelper::Encrypt(c.text, "hunter2", c.salt));
    else
      EXPECT_EQ(EncryptionHelper::Decrypt(c.bytes, "hunter2", c.salt), "");
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
  }
}

TEST_F(EncryptionHelperTest, SameTextPasswordAndSaltGiveTheSameBytes) {
  auto a = EncryptionHelper::Encrypt("{\"gem\":500}", "pw");
  auto b = EncryptionHelper::Encrypt("{\"gem\":500}", "pw");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_NE(*a, *EncryptionHelper::Encrypt("{\"gem\":500}", "pw", "00112233AABBCCDD"));
}

// Expected text made with the openssl command-line tool:
//   printf "$plain" | openssl enc -des-ede-ecb -K $(printf PipMerge | openssl md5 -r | cut -c1-32) -base64 -A
TEST_F(EncryptionHelperTest, StringCipherWithHashingMatchesOpenSsl) {
  const std::pair<const char*, const char*> cases[] = {{"Gems: 500", "sdTQOAdmpAmS60Na4uZFaA=="}, {"", "H5m/QVKUH6M="}};
  for (const auto& [plain, base64] : cases) {
    EXPECT_EQ(EncryptionHelper::Encrypt(plain, true), base64);
    EXPECT_EQ(EncryptionHelper::Decrypt(base64, true), plain);
  }
}

TEST_F(EncryptionHelperTest, StringCipherWithoutHashingNeedsATripleDesSizedPassphrase) {
  EXPECT_THROW(EncryptionHelper::Encrypt("Gems: 500", false), std::invalid_argument);
  EXPECT_THROW(EncryptionHelper::Decrypt("sdTQOAdmpAmS60Na4uZFaA==", false), std::invalid_argument);
  // openssl enc -des-ede3-ecb -K $(printf TwentyFourLettersOfKeyss | xxd -p) -base64 -A
  EncryptionHelper::passphrase = "TwentyFourLettersOfKeyss";
  EXPECT_EQ(EncryptionHelper::Encrypt("Gems: 500", false), "2Gp9Iu9cOw+X4g+AMNEntw==");
  EXPECT_EQ(EncryptionHelper::Decrypt("2Gp9Iu9cOw+X4g+AMNEntw==", false), "Gems: 500");
}

TEST_F(EncryptionHelperTest, StringCipherErrorsReachTheCaller) {
  for (const char* bad : {"sdTQOAdmpAmS60Na4uZFaA=", "sdTQ OAdmpAmS60Na4uZFaA==", "sdTQOAdm!AmS60Na4uZFaA==",
                          "sdTQOAdmpAmS60Na4uZFaA== "}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(EncryptionHelper::Decrypt(bad, true), std::invalid_argument);
  }
  // Valid Base64 of one whole block that is not ciphertext of this key: bad padding.
  EXPECT_THROW(EncryptionHelper::Decrypt("AAAAAAAAAAA=", true), std::runtime_error);
}

}  // namespace
