/*
 * Pins the save model's JSON in both directions: the exact text Write produces, and the models or
 * refusals Read returns. Whole files are compared with golden files, while single rules use short
 * literals or a write followed by a read. Text that must load goes through ReadOk; refusals call
 * Read directly and look for a fragment of its error text. The tests run on the shared fixture,
 * whose known clock time makes lastLogin predictable.
 */
#include "persistence/DataGameJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/Time.h"
#include "persistence/PersistenceFixture.h"

using persistence::DataGameJson;
using persistence::DataGameModel;
using persistence::OrderedIntMap;

namespace {

using M = DataGameModel;

// The scoring overrides in the save file's order.
int32_t M::* const OVERRIDES[] = {
    &M::point_PlacingOneDice,     &M::point_MergeDice_1,        &M::point_MergeDice_2,
    &M::point_MergeDice_3,        &M::point_MergeDice_4,        &M::point_MergeDice_5,
    &M::point_MergeDice_6,        &M::point_MergeDice_Golden,   &M::point_AnyCombination_1,
    &M::point_AnyCombination_2,   &M::point_AnyCombination_3,   &M::point_Combo_1,
    &M::point_Combo_2,            &M::powerUp_PlacingOneDice,   &M::powerUp_MergeDice_1,
    &M::powerUp_MergeDice_2,      &M::powerUp_MergeDice_3,      &M::powerUp_MergeDice_4,
    &M::powerUp_MergeDice_5,      &M::powerUp_MergeDice_6,      &M::powerUp_MergeDice_Golden,
    &M::powerUp_AnyCombination_1, &M::powerUp_AnyCombination_2, &M::powerUp_AnyCombination_3,
    &M::powerUp_Combo_1,          &M::powerUp_Combo_2,          &M::gem_MergeDice_1,
    &M::gem_MergeDice_2,          &M::gem_MergeDice_3,          &M::gem_MergeDice_4,
    &M::gem_MergeDice_5,          &M::gem_MergeDice_6,          &M::gem_MergeDice_Golden,
    &M::gem_AnyCombination_1,     &M::gem_AnyCombination_2,     &M::gem_AnyCombination_3,
    &M::gem_Combo_1,              &M::gem_Combo_2,
};

// The model of golden/datagame_full.json: every field away from its default.
M FullModel() {
  M m;
  // Override i gets i + 1, so the 38 values run from 1 to 38 and no two match. Two members swapped
  // in the writer or reader therefore show up against the golden file.
  for (size_t i = 0; i < std::size(OVERRIDES); ++i) m.*OVERRIDES[i] = static_cast<int32_t>(i + 1);
  // Slot 3 goes in before slot 0. The map keeps insertion order, so the order of these lines is
  // part of the golden text.
  m.paypalRedeemVideoWatched[3] = 2;
  m.paypalRedeemVideoWatched[0] = 1;
  for (int slot = 0; slot < 4; ++slot) m.paypalCurrentTime[slot] = slot == 0 ? 259200 : -1;
  m.exchangeRedeemVideoWatched[10] = 4;
  m.exchangeCurrentTime[-1] = 7;
  m.exchangeCurrentTime[2] = 0;
  m.bestScore = 98765;
  m.isTutorialDone = true;
  m.cash = 12;
  m.gem = 4500;
  m.paypal = 1234.5f;
  m.amazon = 3;
  // Mixes a non-ASCII letter, quotes, a backslash, a newline and a control character to exercise
  // the escaping. The \x01 escape ends at '@' because that is no hex digit; a digit or a letter
  // from a to f there would be swallowed by the escape.
  m.paypalId = "zoë \"q\" \\ \n\x01@example.com";
  // A new model has 1 for both volumes, so 0 shows that the members really travel through the
  // file.
  m.soundVolume = 0;
  m.vibrationVolume = 0;
  m.playFabLoginCustomID = "custom-7";
  m.playFabToken = "AB#$%^&*()_+0123456Z";
  return m;
}

// After a failed read it records the reason with the text and returns a default model, so the
// caller's comparisons still run instead of dereferencing an empty optional.
M ReadOk(const std::string& text) {
  std::string error;
  auto m = DataGameJson::Read(text, error);
  EXPECT_TRUE(m) << error << "\n" << text;
  return m ? *m : M();
}

using DataGameJsonTest = PersistenceFixture;

// Each golden file is checked for writing and for reading. A round trip alone would miss a writer
// and a reader that changed in the same wrong way.
TEST_F(DataGameJsonTest, GoldenFiles) {
  EXPECT_EQ(DataGameJson::Write(M()), Golden("datagame_new.json"));
  EXPECT_EQ(DataGameJson::Write(FullModel()), Golden("datagame_full.json"));
  EXPECT_EQ(ReadOk(Golden("datagame_full.json")), FullModel());
  EXPECT_EQ(ReadOk(Golden("datagame_new.json")), M());
}

TEST_F(DataGameJsonTest, MembersMayComeInAnyOrder) {
  M m = ReadOk(R"({"playFabToken":"T","gem":7,"point_PlacingOneDice":3,"gem_Combo_2":4,"bestScore":9})");
  EXPECT_EQ(m.playFabToken, "T");
  EXPECT_EQ(m.gem, 7);
  EXPECT_EQ(m.point_PlacingOneDice, 3);
  EXPECT_EQ(m.gem_Combo_2, 4);
  EXPECT_EQ(m.bestScore, 9);
}

// The expected model is built separately from the one read, so the two agree on lastLogin only
// because the test clock gives both the same time.
TEST_F(DataGameJsonTest, MissingMembersKeepTheConstructorDefaults) {
  M m = ReadOk(R"({"gem":5})");
  M expected;
  expected.gem = 5;
  EXPECT_EQ(m, expected);
  EXPECT_EQ(m.soundVolume, 1);
  EXPECT_EQ(m.lastLogin, TEST_NOW_TEXT);
}

// The gem values 99 and 98 sit inside the unknown member "extra" and must not reach the model;
// only the outer 5 may. Skipping has to follow the nesting rather than look for known names.
TEST_F(DataGameJsonTest, UnknownMembersOfAnyShapeAreSkipped) {
  M m = ReadOk(R"({"extra":{"gem":99,"deep":[[{"x":[1,{"gem":98}]}],null]},"gem":5,"list":[{"a":1},2],"f":1.5,"n":null})");
  M expected;
  expected.gem = 5;
  EXPECT_EQ(m, expected);
}

// The slots 2, 0, 3, 1 are deliberately unsorted, so a container that sorts its keys would fail
// both the entry comparison and the check of the rewritten text.
TEST_F(DataGameJsonTest, MapEntriesReadBackInFileOrderAndJoinTheMap) {
  M m = ReadOk(R"({"paypalCurrentTime":{"2":20,"0":0,"3":30,"1":10},"exchangeCurrentTime":{"1":1,"1":2}})");
  std::vector<OrderedIntMap::Entry> entries(m.paypalCurrentTime.begin(), m.paypalCurrentTime.end());
  EXPECT_EQ(entries, (std::vector<OrderedIntMap::Entry>{{2, 20}, {0, 0}, {3, 30}, {1, 10}}));
  EXPECT_EQ(m.exchangeCurrentTime.size(), 1u);
  EXPECT_EQ(*m.exchangeCurrentTime.Find(1), 2) << "a repeated slot keeps its place and takes the last value";
  EXPECT_EQ(DataGameJson::Write(m).find(R"("paypalCurrentTime":{"2":20,"0":0,"3":30,"1":10})") != std::string::npos,
            true);
}

// Null empties an optional string, even lastLogin, which a new model fills with the current time.
// A balance of 250 without a point is accepted, although Write itself prints 250.0.
TEST_F(DataGameJsonTest, NullStringsAndNumbersOfEitherForm) {
  M m = ReadOk(R"({"paypalId":null,"lastLogin":null,"paypal":250,"gem":-3})");
  EXPECT_FALSE(m.paypalId);
  EXPECT_FALSE(m.lastLogin);
  EXPECT_EQ(m.paypal, 250.0f);
  EXPECT_EQ(m.gem, -3);
}

TEST_F(DataGameJsonTest, PaypalIsTheShortestTextThatReadsBackWithAPointOrExponent) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0.0"},          {-0.0f, "-0.0"},     {1.0f, "1.0"},           {0.1f, "0.1"},
      {1234.5f, "1234.5"},    {250.0f, "250.0"},   {16777216.0f, "16777216.0"}, {1e10f, "1e+10"},
      {1e-7f, "1e-07"},       {0.3f, "0.3"},       {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    M m;
    m.paypal = value;
    std::string json = DataGameJson::Write(m);
    // The comma after the number pins its end: without it, the expected "0.1" would also be found
    // in a longer text such as "0.10".
    EXPECT_NE(json.find(std::string("\"paypal\":") + text + ","), std::string::npos);
    // Bits are compared because -0.0f == 0.0f is true, so a plain comparison would not notice a
    // lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(ReadOk(json).paypal), std::bit_cast<uint32_t>(value));
  }
}

TEST_F(DataGameJsonTest, EveryFloatReadsBackToTheSameBits) {
  // A fixed seed makes the 2000 bit patterns the same in each run, so a failure can be repeated.
  engine::Random::Seed(7);
  for (int i = 0; i < 2000; ++i) {
    uint32_t bits = static_cast<uint32_t>(engine::Random::Engine()());
    float value = std::bit_cast<float>(bits);
    // Infinities and NaNs have no JSON number form and cannot come back with the same bits, so
    // those patterns are passed over.
    if (!std::isfinite(value)) continue;
    M m;
    m.paypal = value;
    // ASSERT ends the test at the first mismatch, which keeps one formatting mistake from
    // reporting up to 2000 failures.
    ASSERT_EQ(std::bit_cast<uint32_t>(ReadOk(DataGameJson::Write(m)).paypal), bits) << value;
  }
}

TEST_F(DataGameJsonTest, NonFiniteBalanceIsWrittenAsZeroSoTheFileStaysReadable) {
  M m;
  m.paypal = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ReadOk(DataGameJson::Write(m)).paypal, 0.0f);
  // Replacing the balance must not happen silently: exactly one error line is logged.
  EXPECT_EQ(Lines(engine::LogLevel::Error).size(), 1u);
}

TEST_F(DataGameJsonTest, StringsAreEscapedAndIllFormedUtf8IsReplaced) {
  M m;
  // The byte FF never occurs in UTF-8, and C3 opens a two-byte sequence that the string ends
  // before completing. Each of the two becomes its own replacement character, U+FFFD, which is EF
  // BF BD in UTF-8.
  m.paypalId = "a\tb\x1f\"\\/é\xFF\xC3";
  std::string json = DataGameJson::Write(m);
  EXPECT_NE(json.find(R"("paypalId":"a\tb\u001f\"\\/é��")"), std::string::npos) << json;
  EXPECT_EQ(ReadOk(json).paypalId, "a\tb\x1f\"\\/é\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(DataGameJsonTest, TextThatIsNotAModelIsRefusedWithTheReason) {
  // The number cases sit just past the limits: 2147483648 and -2147483649 are one step outside
  // int32_t, and 1e39 fits a double but not a float. A gem value of 1.0 is refused for its form,
  // although the number is whole.
  const std::pair<const char*, const char*> cases[] = {
      {"", "not valid JSON"},
      {"garbage", "not valid JSON"},
      {R"({"gem":5)", "not valid JSON"},
      {R"({"gem":5} trailing)", "not valid JSON"},
      {"{\"paypalId\":\"\xC3(\"}", "not valid JSON"},
      {"[]", "not a JSON object"},
      {"42", "not a JSON object"},
      {"null", "not a JSON object"},
      {R"({"gem":"5"})", R"(member "gem" must be a 32-bit integer)"},
      {R"({"gem":1.0})", R"(member "gem" must be a 32-bit integer)"},
      {R"({"gem":2147483648})", R"(member "gem" must be a 32-bit integer)"},
      {R"({"gem":-2147483649})", R"(member "gem" must be a 32-bit integer)"},
      {R"({"gem":null})", R"(member "gem" must be a 32-bit integer)"},
      {R"({"isTutorialDone":1})", R"(member "isTutorialDone" must be true or false)"},
      {R"({"paypal":"1"})", R"(member "paypal" must be a number within float range)"},
      {R"({"paypal":1e39})", R"(member "paypal" must be a number within float range)"},
      {R"({"paypalId":5})", R"(member "paypalId" must be a string or null)"},
      {R"({"lastLogin":{}})", R"(member "lastLogin" must be a string or null)"},
      {R"({"paypalCurrentTime":[1]})", R"(member "paypalCurrentTime" must be an object of slot values)"},
      {R"({"paypalCurrentTime":null})", R"(member "paypalCurrentTime" must be an object of slot values)"},
      {R"({"paypalCurrentTime":{"x":1}})", R"(member "paypalCurrentTime" has the slot key "x")"},
      {R"({"paypalCurrentTime":{"1.5":1}})", R"(member "paypalCurrentTime" has the slot key "1.5")"},
      {R"({"paypalCurrentTime":{"":1}})", R"(member "paypalCurrentTime" has the slot key "")"},
      {R"({"paypalCurrentTime":{"2147483648":1}})", R"(has the slot key "2147483648")"},
      {R"({"paypalCurrentTime":{"0":"1"}})", R"(member "paypalCurrentTime" must map slots to 32-bit integers)"},
      {R"({"paypalCurrentTime":{"0":{}}})", R"(member "paypalCurrentTime" must map slots to 32-bit integers)"},
      {R"({"paypalCurrentTime":{"0":4294967296}})", R"(member "paypalCurrentTime" must map slots to 32-bit integers)"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(DataGameJson::Read(text, error));
    // Searching for a fragment lets a row name just the part that matters, as the row for slot key
    // 2147483648 does.
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(DataGameJsonTest, SkippedValuesMustStillBeValidJson) {
  // Each value belongs to the unknown member "x", which the model does not need, yet a syntax
  // error in it must refuse the whole text. Among them are lone surrogate escapes and two
  // ill-formed UTF-8 sequences: C0 AF, an overlong slash, and ED A0 80, an encoded surrogate.
  for (const char* value : {"[1,]", "01", "1.", "-", "+1", ".5", "1e", "\"\\x\"", "\"\\ud800\"", "\"\\udc00\"",
                            "\"\\u12g4\"", "tru", "nul", "{\"a\"}", "{1:2}", "[}", "{]", "\"a", "\"\t\"",
                            "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "[1 2]", "{\"a\":1,}"}) {
    SCOPED_TRACE(value);
    std::string error;
    EXPECT_FALSE(DataGameJson::Read(std::string(R"({"x":)") + value + R"(,"gem":1})", error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  }
  // These are the valid neighbours of the refused forms, such as -0, 1E2 and a proper surrogate
  // pair, and gem after them must still be read.
  for (const char* value : {R"([1,-0.5e+3,0,-0,1E2,"\ud83d\ude00\u00e9\/",{"a":{}},[],true,false,null])", "\"\"", "{}"}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ReadOk(std::string(R"({"x":)") + value + R"(,"gem":1})").gem, 1);
  }
}

TEST_F(DataGameJsonTest, DeepNestingNeitherOverflowsTheStackNorPassesUnbalanced) {
  // A skipper that recursed once per bracket would need 200000 nested calls here, enough to
  // exhaust a usual stack.
  const size_t depth = 200000;
  std::string deep = R"({"x":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"gem":2})";
  EXPECT_EQ(ReadOk(deep).gem, 2);
  // With one closing bracket too few, one array is still open when "gem" arrives. The name would
  // then be an array element, and the colon after it is invalid.
  std::string unbalanced = R"({"x":)" + std::string(depth, '[') + std::string(depth - 1, ']') + R"(,"gem":2})";
  std::string error;
  EXPECT_FALSE(DataGameJson::Read(unbalanced, error));
}

// The bytes EF BB BF are the UTF-8 byte order mark. The text after it uses all four JSON white
// space characters, also inside the slot map.
TEST_F(DataGameJsonTest, AByteOrderMarkAndWhiteSpaceAreAccepted) {
  EXPECT_EQ(ReadOk("\xEF\xBB\xBF \r\n{ \"gem\" :\t3 , \"paypalCurrentTime\" : { \"0\" : -1 } }\n").gem, 3);
}

}  // namespace
