// The console's answers, handler by handler, without HTTP: logins and their cookies, the device
// cookie that keeps a browser in while its name is locked, the CSRF token on every state
// change, logout ending the session, and pages that show neither a password hash nor unescaped
// text from a review.
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "server/ConsoleEndpoints.h"
#include "server/FormText.h"
#include "server/ReviewStore.h"
#include "server/StoreBackend.h"

namespace {

using rules::ConsoleRequest;
using rules::HttpResponse;

// Shared by every operator these tests add. It contains spaces, so it is form-encoded before it
// goes into a login body.
constexpr const char* PASSWORD = "correct horse battery";

// Each test starts with one operator, alice, and one pending review in a database of the backend
// under test. Requests go through Send straight to the console's handler; LogIn and Csrf take from
// the answers the cookie and the token that the next request needs. Time stands still unless a
// test moves now.
class Console : public StoreBackendTest {
 protected:
  void SetUp() override {
    StoreBackendTest::SetUp();
    if (!database) return;
    AddOperator("alice", PASSWORD);
    std::string error;
    // The clock reads the fixture's now at each call, so a test ages sessions by adding to that
    // field after the console is made.
    console = rules::ConsoleEndpoints::Create(database, {{"PayPal", 5000}}, PIPMERGE_SOURCE_DIR "/server/console",
                                              [this] { return now; }, error);
    ASSERT_TRUE(console) << error;
    rules::ReviewStore store(database);
    rules::CashReview review;
    // Markup in a field the game supplies, so that the page tests can tell escaped output from raw
    // output.
    review.puid = "<script>alert(1)</script>";
    review.email = "a@example.com";
    review.currency = "PayPal";
    review.itemName = "g0";
    review.itemValue = 1000;
    review.amount = 1500;
    const rules::ReviewOutcome added = store.Add(review, "{}", NOW_MS);
    reviewId = added.id.value_or("");
    ASSERT_FALSE(reviewId.empty()) << added.error;
  }
  // The console was created over the database, so it is released before the base class takes that
  // down.
  void TearDown() override {
    console.reset();
    StoreBackendTest::TearDown();
  }

  HttpResponse Send(const std::string& method, const std::string& target, const std::string& body = "",
                    const std::string& cookie = "", bool secure = false) {
    return console->Handle(ConsoleRequest{method, target, body, cookie, secure});
  }
  // Gives the first header of that name, or an empty string. A login answer sets both a session
  // and a device cookie, so callers rely on the session cookie coming first.
  static std::string Header(const HttpResponse& answer, const std::string& name) {
    for (const auto& [n, v] : answer.headers) {
      if (n == name) return v;
    }
    return "";
  }
  // The cookie header a browser would send back after this login answer.
  std::string LogIn(bool secure = false) {
    const auto answer = Send("POST", "/login", "name=alice&password=" + rules::FormText::Encode(PASSWORD), "", secure);
    EXPECT_EQ(answer.status, 303) << answer.body;
    const std::string set = Header(answer, "Set-Cookie");
    // Keeps only the name=value pair: "pipmerge_console=ab12; Path=/" becomes
    // "pipmerge_console=ab12".
    return set.substr(0, set.find(';'));
  }
  // Reads the token from the page's hidden form field; a page without one gives an empty string,
  // which callers must rule out before they trust a comparison.
  static std::string Csrf(const std::string& page) {
    std::smatch match;
    return std::regex_search(page, match, std::regex("name=\"csrf\" value=\"([0-9a-f]+)\"")) ? match[1].str() : "";
  }

  int64_t now = NOW_MS;
  std::unique_ptr<rules::ConsoleEndpoints> console;
  std::string reviewId;
};

TEST_P(Console, ALoginGivesAStrictHttpOnlyCookieAndTheSessionEndsAtLogout) {
  const auto plain = Send("POST", "/login", "name=alice&password=" + rules::FormText::Encode(PASSWORD));
  const std::string set = Header(plain, "Set-Cookie");
  // The whole header has to match, so a Secure attribute on this plain request would fail here.
  // 28800 seconds are eight hours.
  EXPECT_TRUE(std::regex_match(set, std::regex("pipmerge_console=[0-9a-f]{64}; Path=/; Max-Age=28800; HttpOnly; SameSite=Strict"))) << set;
  EXPECT_NE(Header(Send("POST", "/login", "name=alice&password=" + rules::FormText::Encode(PASSWORD), "", true), "Set-Cookie")
                .find("; Secure"),
            std::string::npos);

  const std::string cookie = LogIn();
  const auto queue = Send("GET", "/", "", cookie);
  EXPECT_EQ(queue.status, 200);
  const std::string csrf = Csrf(queue.body);
  ASSERT_EQ(csrf.size(), 64u);
  const auto out = Send("POST", "/logout", "csrf=" + csrf, cookie);
  EXPECT_EQ(out.status, 303);
  EXPECT_NE(Header(out, "Set-Cookie").find("Max-Age=0"), std::string::npos);
  // The old cookie is sent again on purpose: the server itself must have ended the session, not
  // merely told the browser to forget it.
  const auto after = Send("GET", "/", "", cookie);
  EXPECT_EQ(after.status, 303);
  EXPECT_EQ(Header(after, "Location"), "/login");
  // A login made after the clock has moved counts from the new time. The second move lands exactly
  // SESSION_MS after a login, and the session is already over at that point.
  now += rules::OperatorAccounts::SESSION_MS;
  EXPECT_EQ(Send("GET", "/", "", LogIn()).status, 200);
  const std::string expiring = LogIn();
  now += rules::OperatorAccounts::SESSION_MS;
  EXPECT_EQ(Send("GET", "/", "", expiring).status, 303);
}

TEST_P(Console, StateChangesNeedTheSessionsCsrfToken) {
  const std::string cookie = LogIn();
  const std::string csrf = Csrf(Send("GET", "/review?id=" + reviewId, "", cookie).body);
  // A second login by the same operator opens a separate session, whose token must not work with
  // the first session's cookie.
  const std::string other = Csrf(Send("GET", "/", "", LogIn()).body);
  ASSERT_NE(csrf, other);
  const std::string change = "id=" + reviewId + "&from=pending&to=approved";
  const struct {
    const char* name;
    std::string body;
    int status;
  } cases[]{
      {"no token", change, 403},
      {"empty token", change + "&csrf=", 403},
      {"another session's token", change + "&csrf=" + other, 403},
      {"a token cut short", change + "&csrf=" + csrf.substr(0, 63), 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Send("POST", "/review/change", c.body, cookie).status, c.status);
    // Read back after each refusal, because a 403 alone would not show that the review was left
    // unchanged. It also lets all the cases share one review.
    EXPECT_NE(Send("GET", "/review?id=" + reviewId, "", cookie).body.find("state-pending\">pending"), std::string::npos);
  }
  EXPECT_EQ(Send("POST", "/logout", "", cookie).status, 403);
  // The token is right but no session comes with it: a post then gets 401, where a page request is
  // redirected to the login.
  EXPECT_EQ(Send("POST", "/review/change", change + "&csrf=" + csrf, "").status, 401);
  const auto done = Send("POST", "/review/change", change + "&csrf=" + csrf, cookie);
  EXPECT_EQ(done.status, 303);
  EXPECT_NE(Send("GET", "/review?id=" + reviewId, "", cookie).body.find("state-approved\">approved"), std::string::npos);
}

TEST_P(Console, PagesShowNoHashAndEscapeWhatTheGameSent) {
  const std::string cookie = LogIn();
  for (const char* page : {"/", "/audit", "/totals", "/login"}) {
    SCOPED_TRACE(page);
    const auto answer = Send("GET", page, "", cookie);
    EXPECT_EQ(answer.status, 200);
    // Encoded Argon2 hashes begin with this text, so finding it would mean that a password hash
    // reached the page.
    EXPECT_EQ(answer.body.find("$argon2"), std::string::npos);
    EXPECT_EQ(answer.body.find("<script>alert"), std::string::npos);
    EXPECT_NE(Header(answer, "Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  }
  const auto review = Send("GET", "/review?id=" + reviewId, "", cookie);
  // The escaped form must be present; otherwise the next check would also pass on a page that left
  // the field out.
  EXPECT_NE(review.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(review.body.find("<script>alert"), std::string::npos);
  const auto csv = Send("GET", "/export.csv?address=a%40example.com", "", cookie);
  EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
  EXPECT_NE(csv.body.find(reviewId), std::string::npos);
  EXPECT_EQ(Send("GET", "/export.csv", "", "").status, 303);
  const auto wrong = Send("POST", "/login", "name=alice&password=nope");
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(Header(wrong, "Set-Cookie"), "");
}

// A browser as the console sees it: the cookies it was given, sent back where their paths say.
struct Browser {
  std::map<std::string, std::pair<std::string, std::string>> cookies;  // name → path, value

  // Builds the Cookie header from the cookies whose path is a prefix of the requested one. A
  // cookie for "/" goes to "/login" as well, while one for "/login" is not sent to "/".
  std::string CookiesFor(const std::string& path) const {
    std::string header;
    for (const auto& [name, kept] : cookies) {
      if (path.rfind(kept.first, 0) == 0) header += (header.empty() ? "" : "; ") + name + "=" + kept.second;
    }
    return header;
  }
  // Stores each cookie under its name, so a newer one replaces the older, as in a browser.
  void Take(const HttpResponse& answer) {
    for (const auto& [header, value] : answer.headers) {
      if (header != "Set-Cookie") continue;
      std::smatch parts;
      ASSERT_TRUE(std::regex_search(value, parts, std::regex("^([^=]+)=([^;]*); Path=([^;]+);"))) << value;
      cookies[parts[1].str()] = {parts[3].str(), parts[2].str()};
    }
  }
};

TEST_P(Console, ADeviceCookieKeepsItsBrowserInWhileTheNameIsLocked) {
  // Sends what the browser holds for the login path and keeps what comes back, so each browser's
  // state carries over from one attempt to the next.
  const auto login = [&](Browser& browser, const std::string& password) {
    const auto answer = Send("POST", "/login", "name=alice&password=" + rules::FormText::Encode(password),
                             browser.CookiesFor("/login"));
    browser.Take(answer);
    return answer.status;
  };
  Browser first, second, fresh, attacker;
  ASSERT_EQ(login(first, PASSWORD), 303);
  ASSERT_EQ(login(second, PASSWORD), 303);
  ASSERT_TRUE(first.cookies.count("pipmerge_device_alice"));
  // These names refer into first's stored cookie, which a later login may replace, so they are
  // checked before first logs in again.
  const auto& [path, device] = first.cookies["pipmerge_device_alice"];
  EXPECT_EQ(path, "/login");
  EXPECT_TRUE(std::regex_match(device, std::regex("[0-9a-f]{32}\\.[0-9a-f]{64}"))) << device;
  EXPECT_NE(device, second.cookies["pipmerge_device_alice"].second);
  EXPECT_EQ(Send("GET", "/", "", first.CookiesFor("/")).status, 200);

  // This browser holds no device cookie, so its five failures count on the name. The sixth attempt
  // gets 429 even with the right password, and so does a fresh browser that never failed.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login(attacker, "guess"), 401);
  EXPECT_EQ(login(attacker, PASSWORD), 429);
  EXPECT_EQ(login(fresh, PASSWORD), 429);
  // Cookies that are not a browser's own for this name count on the name, which is locked.
  Browser forged = first, borrowed;
  // Flips the lowest bit of the last character, so '0' becomes '1' and 'a' becomes a backquote.
  // The length stays the same but the value no longer matches.
  forged.cookies["pipmerge_device_alice"].second.back() ^= 1;
  EXPECT_EQ(login(forged, PASSWORD), 429);
  AddOperator("bob", PASSWORD);
  Browser bobs;
  bobs.Take(Send("POST", "/login", "name=bob&password=" + rules::FormText::Encode(PASSWORD)));
  // A genuine device value, but issued for bob and filed here under alice's cookie name: it must
  // not count for another operator.
  borrowed.cookies["pipmerge_device_alice"] = bobs.cookies["pipmerge_device_bob"];
  EXPECT_EQ(login(borrowed, PASSWORD), 429);

  // The browsers that logged in before are not held by the name's lock, and each is counted on
  // its own: five failures lock the first browser and no other.
  EXPECT_EQ(login(first, PASSWORD), 303);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login(first, "guess"), 401);
  EXPECT_EQ(login(first, PASSWORD), 429);
  EXPECT_EQ(login(second, PASSWORD), 303);

  std::string error;
  // Unlocking the name frees both kinds of lock: fresh was held by the name's count and first by
  // its own, and both get in afterwards.
  ASSERT_TRUE(rules::OperatorAccounts(database).Unlock("alice", error)) << error;
  EXPECT_EQ(login(fresh, PASSWORD), 303);
  EXPECT_EQ(login(first, PASSWORD), 303);
  EXPECT_FALSE(rules::OperatorAccounts(database).Unlock("nobody", error));
  EXPECT_NE(error.find("no operator nobody"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, Console, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
