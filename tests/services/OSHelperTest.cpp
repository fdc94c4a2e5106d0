#include <gtest/gtest.h>

#include "engine/platform/Clipboard.h"
#include "engine/backend/Engine.h"
#include "services/EnumUtils.h"
#include "services/MailAddress.h"
#include "services/OSHelper.h"

// Quoted local parts, a host without a dot and an address literal in brackets pass. A display
// name, angle brackets, a comment or a space or line break at either end fails, even around an
// otherwise good address.
TEST(IsValidEmail, OnlyABareAddressThatIsTheWholeTextPasses) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"user@example.com", true},
      {"first.last+tag@mail.example.co.uk", true},
      {"o'brien@example.ie", true},
      {"user@localhost", true},
      {"\"john doe\"@example.com", true},
      {"\"quote\\\"inside\"@example.com", true},
      {"user@[192.168.0.1]", true},
      {"Jane Doe <user@example.com>", false},
      {"<user@example.com>", false},
      {"user@example.com ", false},
      {" user@example.com", false},
      {"user@example.com (work)", false},
      {"(work)user@example.com", false},
      {"user @example.com", false},
      {"userexample.com", false},
      {"", false},
      {"@example.com", false},
      {"user@", false},
      {".user@example.com", false},
      {"user.@example.com", false},
      {"us..er@example.com", false},
      {"user@example..com", false},
      {"user@@example.com", false},
      {"a@b@example.com", false},
      {"user name@example.com", false},
      {"user@exa mple.com", false},
      {"\"unterminated@example.com", false},
      {"Jane <user@example.com", false},
      {"user@example.com\n", false},
      {"us\ter@example.com", false},
      {"user@example.com>", false},
      {"team: a@example.com, b@example.com;", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OSHelper::IsValidEmail(c.text), c.valid) << '"' << c.text << '"';
}

TEST(MailAddressParse, ReadsNamesCommentsAndQuotedPartsTheWayTheGrammarAllows) {
  struct Case {
    const char* text;
    const char* displayName;
    const char* address;
  } cases[] = {
      {"Jane Doe <jane@example.com>", "Jane Doe", "jane@example.com"},
      {"\"Doe, Jane\" <jane@example.com>", "\"Doe, Jane\"", "jane@example.com"},
      {"J. R. Doe <jrd@example.com>", "J. R. Doe", "jrd@example.com"},
      {"  <jane@example.com>  ", "", "jane@example.com"},
      {"jane@example.com (home)", "", "jane@example.com"},
      {"jane(nick)@(mail)example.com", "", "jane@example.com"},
      {"(a (nested) comment) jane@example.com", "", "jane@example.com"},
  };
  for (const auto& c : cases) {
    auto parsed = MailAddress::Parse(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->displayName, c.displayName) << c.text;
    EXPECT_EQ(parsed->Address(), c.address) << c.text;
  }
  // Ten thousand comments open and none closes; the parser has to come back with no result even at
  // this depth.
  EXPECT_FALSE(MailAddress::Parse(std::string(10000, '(') + "a@b.c"));
}

TEST(CopyToClipboard, PutsTheTextOnTheClipboard) {
  // This test has no fixture, so it resets the engine itself: before, to start clean, and after,
  // to leave no copied text to later tests.
  engine::Engine::ResetAll();
  EnumUtils::CopyToClipboard("PROMO-42");
  EXPECT_EQ(engine::Clipboard::GetText(), "PROMO-42");
  engine::Engine::ResetAll();
}
