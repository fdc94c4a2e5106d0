// What the rule server answers to good and bad requests on each endpoint.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "server/RuleEndpoints.h"
#include "server/ServerFixture.h"

namespace {

// Each value names how Send derives the "sign" header for a body. Good signs the exact bytes sent,
// and None leaves the header out. The other three give a signature that the cases expect to be
// refused with 401.
enum class Signing { Good, None, OtherKey, OtherBody, Uppercase };

// One row of the table. The status is compared with the HTTP status and, when it is not 200, with
// state.code inside the JSON answer as well.
struct Case {
  const char* name;
  const char* path;
  std::string body;
  Signing signing;
  int status;
};

// Works on its own copy and reaches top-level members alone. Erasing an absent key changes
// nothing, so a misspelled key leaves the body valid and a row that expects 400 fails.
std::string Without(nlohmann::ordered_json body, const std::string& key) {
  body.erase(key);
  return body.dump();
}

// The pointer is a JSON pointer such as "/cash_info/amount". An existing value is replaced,
// whatever its type, and a missing last member is added. Passing nullptr stores a JSON null.
std::string WithMember(nlohmann::ordered_json body, const std::string& pointer, nlohmann::ordered_json value) {
  body[nlohmann::ordered_json::json_pointer(pointer)] = std::move(value);
  return body.dump();
}

// A valid body padded through "idfa" to exactly `size` bytes.
std::string RuleBodyOfSize(size_t size) {
  auto body = ServerFixture::RuleBody();
  // The padding comes out exact only while RuleBody() already holds "idfa" as an empty string,
  // because its key and quotes must be counted in the bare size. With 300 bare bytes and a size of
  // 65536, 65236 letters are added, each one byte in the dump. The size must not be below the bare
  // size, or the unsigned subtraction wraps.
  const size_t bare = body.dump().size();
  body["idfa"] = std::string(size - bare, 'x');
  return body.dump();
}

class EndpointAnswers : public ServerFixture {
 protected:
  httplib::Result Send(const Case& c) {
    std::string sign;
    switch (c.signing) {
      // Returns before any signature is made. The null pointer means that no header is sent, which
      // is a different case from a header with a wrong value.
      case Signing::None: return Post(c.path, c.body, nullptr);
      case Signing::Good: sign = rules::Signature::Of(c.body, KEY); break;
      case Signing::OtherKey: sign = rules::Signature::Of(c.body, "asdfghjklzxcvb"); break;
      // The added space would not change what the JSON means, so a 401 here shows that the
      // signature covers the raw bytes and not the parsed content.
      case Signing::OtherBody: sign = rules::Signature::Of(c.body + " ", KEY); break;
      case Signing::Uppercase:
        sign = rules::Signature::Of(c.body, KEY);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& ch : sign) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        break;
    }
    return Post(c.path, c.body, &sign);
  }
};

TEST_F(EndpointAnswers, SignedPostsAnswerByTheirSignatureSizeAndBody) {
  const std::string rule = RuleBody().dump();
  const std::string review = ReviewBody("g0", 1000, 1500).dump();
  // Spaces are not valid JSON, so a 413 for this body shows that size is judged before the
  // content. The unsigned row shows that it is judged before the signature too.
  const std::string big(rules::RuleServer::MAX_BODY + 1, ' ');
  const std::vector<Case> cases{
      {"rule: good", RULE_PATH, rule, Signing::Good, 200},
      {"rule: unsigned", RULE_PATH, rule, Signing::None, 401},
      {"rule: signed with another key", RULE_PATH, rule, Signing::OtherKey, 401},
      {"rule: signature of another body", RULE_PATH, rule, Signing::OtherBody, 401},
      {"rule: signature in upper case", RULE_PATH, rule, Signing::Uppercase, 401},
      {"rule: not JSON", RULE_PATH, "{\"puid\": ", Signing::Good, 400},
      {"rule: JSON array", RULE_PATH, "[1,2]", Signing::Good, 400},
      {"rule: JSON string", RULE_PATH, "\"puid\"", Signing::Good, 400},
      {"rule: no members", RULE_PATH, "{}", Signing::Good, 400},
      {"rule: no timestamp", RULE_PATH, Without(RuleBody(), "timestamp"), Signing::Good, 400},
      {"rule: device_info not an object", RULE_PATH, WithMember(RuleBody(), "/device_info", "US"),
       Signing::Good, 400},
      {"rule: puid a number", RULE_PATH, WithMember(RuleBody(), "/puid", 7), Signing::Good, 400},
      {"rule: exactly 64 KiB", RULE_PATH, RuleBodyOfSize(rules::RuleServer::MAX_BODY), Signing::Good, 200},
      {"rule: one byte over 64 KiB", RULE_PATH, RuleBodyOfSize(rules::RuleServer::MAX_BODY + 1), Signing::Good, 413},
      {"rule: oversized and unsigned", RULE_PATH, big, Signing::None, 413},
      {"review: good", REVIEW_PATH, review, Signing::Good, 200},
      {"review: unsigned", REVIEW_PATH, review, Signing::None, 401},
      {"review: signed with another key", REVIEW_PATH, review, Signing::OtherKey, 401},
      {"review: signature of another body", REVIEW_PATH, review, Signing::OtherBody, 401},
      {"review: not JSON", REVIEW_PATH, "\x01\xff garbage", Signing::Good, 400},
      {"review: JSON number", REVIEW_PATH, "42", Signing::Good, 400},
      {"review: no members", REVIEW_PATH, "{}", Signing::Good, 400},
      {"review: no cash_info", REVIEW_PATH, Without(ReviewBody("g0", 1000, 1500), "cash_info"), Signing::Good, 400},
      {"review: no item_value", REVIEW_PATH,
       WithMember(ReviewBody("g0", 1000, 1500), "/cash_info",
                  {{"amount", 1500}, {"paypal_account", "paypal_account"}, {"email", "a@b.co"}, {"item_name", "g0"}}),
       Signing::Good, 400},
      {"review: item_value a string", REVIEW_PATH,
       WithMember(ReviewBody("g0", 1000, 1500), "/cash_info/item_value", "1000"), Signing::Good, 400},
      {"review: amount a fraction", REVIEW_PATH,
       WithMember(ReviewBody("g0", 1000, 1500), "/cash_info/amount", 1500.5), Signing::Good, 400},
      {"review: achievement not an object", REVIEW_PATH,
       WithMember(ReviewBody("g0", 1000, 1500), "/condition_info/achievement", nullptr), Signing::Good, 400},
      {"review: oversized", REVIEW_PATH, big, Signing::Good, 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto res = Send(c);
    // A Result is false when no HTTP answer arrived at all. ASSERT then ends the whole test, so
    // later rows do not run.
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << res->body;
    // With exceptions turned off, text that is not JSON yields a discarded value. That is not an
    // object, so the next check fails and prints the body.
    const auto answer = nlohmann::json::parse(res->body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << res->body;
    // An answer with status 200 carries a code of its own in state.code, such as 0 for a served
    // rule document, so the two numbers are compared for refusals alone.
    if (c.status != 200) {
      EXPECT_EQ(answer["state"]["code"], c.status);
    }
  }
}

TEST_F(EndpointAnswers, RuleRequestGetsTheConfiguredDocument) {
  const auto res = PostSigned(RULE_PATH, RuleBody().dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json;charset=utf-8");
  const auto answer = nlohmann::json::parse(res->body);
  EXPECT_EQ(answer["state"]["code"], 0);
  EXPECT_EQ(answer["data"]["globalConfig"]["config_version"], "pipmerge-default-1");
  // ASSERT and not EXPECT, because the next line reads element 0.
  ASSERT_EQ(answer["data"]["totalConfigs"].size(), 1u);
  EXPECT_EQ(answer["data"]["totalConfigs"][0]["currency"], "PayPal");
}

// A device clock a day off cannot be trusted with daily limits, and a stale request may be a
// replay: both are refused, and the log says why.
TEST_F(EndpointAnswers, RuleRequestsStampedFarFromTheServersClockAreRefusedAndLogged) {
  // Taken from the server's own constant, so the rows follow the limit if it changes. The limit
  // itself is still accepted in both directions, and one millisecond more is refused. The seconds
  // in the log texts below are fixed and would have to be changed by hand.
  constexpr int64_t DAY = rules::RuleEndpoints::MAX_CLOCK_SKEW_MS;
  const struct {
    const char* name;
    std::string body;
    int status;
  } cases[]{
      {"a day behind", RuleBody(NOW_MS - DAY).dump(), 200},
      {"a day ahead", RuleBody(NOW_MS + DAY).dump(), 200},
      {"a day and a millisecond behind", RuleBody(NOW_MS - DAY - 1).dump(), 400},
      {"a day and a millisecond ahead", RuleBody(NOW_MS + DAY + 1).dump(), 400},
      {"long ago", RuleBody(0).dump(), 400},
      {"not a number", WithMember(RuleBody(), "/timestamp", "yesterday"), 400},
      {"a number with a tail", WithMember(RuleBody(), "/timestamp", std::to_string(NOW_MS) + "x"), 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto res = PostSigned(RULE_PATH, c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
  }
  // The server is stopped before the log is read, so that nothing is still being written to it.
  server->Stop();
  const std::string logged = log.str();
  // The offset is the request's time minus the server's, in whole seconds: -86400001 ms becomes
  // -86400 s. A negative number therefore means that the device is behind.
  EXPECT_NE(logged.find("400 timestamp too far from the server's clock (off by -86400 s)"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("400 timestamp too far from the server's clock (off by 86400 s)"), std::string::npos);
  EXPECT_NE(logged.find("400 timestamp is not a number"), std::string::npos);
}

TEST_F(EndpointAnswers, TimestampNeedsNoSignatureAndGivesTheClockInMilliseconds) {
  // A nonsense signature must make no difference, which shows that the header is ignored here and
  // not merely optional.
  for (const httplib::Headers& headers : {httplib::Headers{}, httplib::Headers{{"sign", "nonsense"}}}) {
    const auto res = client->Get("/timestamp", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // Compares the whole document, so an additional member would fail the test too. The exact
    // match relies on the fixture's server clock standing at NOW_MS.
    EXPECT_EQ(nlohmann::json::parse(res->body), nlohmann::json({{"timestamp", NOW_MS}}));
  }
}

TEST_F(EndpointAnswers, UnknownPathsAndMethodsAreNotFound) {
  const auto wrongMethod = client->Get(RULE_PATH);
  const auto unknown = PostSigned("/v2/rule/put", RuleBody().dump());
  const auto postTime = client->Post("/timestamp", "{}", "application/json");
  // The loop goes over pointers because a Result cannot be copied into an initializer list. A
  // known path with the wrong method gives 404, the same as an unknown path.
  for (const auto* res : {&wrongMethod, &unknown, &postTime}) {
    ASSERT_TRUE(*res);
    EXPECT_EQ((*res)->status, 404);
  }
}

// One connection spoken to by hand, one request and its answer at a time.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    timeval wait{5, 0};  // only so that a broken server fails the test instead of hanging it
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~RawConnection() { ::close(fd); }

  // The status of the next answer, 0 when none came whole.
  int Exchange(const std::string& request) {
    // send may take just part of the data, so the loop goes on from the first byte not yet taken.
    for (size_t sent = 0; sent < request.size();) {
      // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
      // and end the test program.
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return 0;
      sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    size_t end = std::string::npos;
    size_t length = 0;
    // Reads until the headers and the declared body are in. With the blank line at offset 80 and a
    // length of 20, that is 80 + 4 + 20 = 104 bytes. Bytes beyond that are dropped on return, so
    // there must be one request in flight at a time.
    while (end == std::string::npos || answer.size() < end + 4 + length) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return 0;
      answer.append(buffer, static_cast<size_t>(n));
      // Searches all the text received so far, so a blank line split between two reads is still
      // found.
      if (end == std::string::npos && (end = answer.find("\r\n\r\n")) != std::string::npos) {
        const size_t at = answer.find("Content-Length: ");
        // A missing header gives npos, which is never below end, so the length becomes 0. The 16
        // is the length of "Content-Length: ".
        length = at < end ? std::stoul(answer.substr(at + 16)) : 0;
      }
    }
    // The prefix "HTTP/1.1 " has 9 characters, so the three digits of the status start at index 9.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
  }

 private:
  int fd;
};

// The rest of a refused oversized body must not be read as requests of their own: the next
// request on the same connection gets its own answer.
TEST_F(EndpointAnswers, OversizedBodiesAreRefusedWithoutUnsettlingTheConnection) {
  const std::string filler(200 * 1024, 'a');
  const std::string head = std::string("POST ") + RULE_PATH + " HTTP/1.1\r\nHost: x\r\n";
  std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
  // The chunk size is written in hex: 1000 is 4096 bytes. The 200 KiB split into exactly 50 such
  // chunks; a filler that is no multiple of 4096 would make the last size line wrong.
  for (size_t at = 0; at < filler.size(); at += 4096) chunked += "1000\r\n" + filler.substr(at, 4096) + "\r\n";
  chunked += "0\r\n\r\n";
  const std::string declared = head + "Content-Length: " + std::to_string(filler.size()) + "\r\n\r\n" + filler;
  const std::string good = RuleBody().dump();
  const std::string next = head + "sign: " + rules::Signature::Of(good, KEY) + "\r\nContent-Length: " +
                           std::to_string(good.size()) + "\r\n\r\n" + good;
  for (const auto& [name, oversized] : {std::pair{"chunked", chunked}, std::pair{"declared length", declared}}) {
    SCOPED_TRACE(name);
    RawConnection connection(server->Port());
    // Exchange sends the whole body before it reads, so the server has to take in the rest of what
    // it refuses. Leftover filler would otherwise be parsed as the start of the next request.
    EXPECT_EQ(connection.Exchange(oversized), 413);
    EXPECT_EQ(connection.Exchange(next), 200);
  }
}

// Compression must not carry a body past the limit: 200 KiB of text travel as a few hundred bytes.
TEST_F(EndpointAnswers, CompressedBodiesCountByTheirDecodedSize) {
  const std::string filler(200 * 1024, 'a');
  client->set_compress(true);
  // The signature is made over the plain text, not over the compressed bytes.
  const auto res = client->Post(RULE_PATH, httplib::Headers{{"sign", rules::Signature::Of(filler, KEY)}}, filler,
                                "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
}

TEST_F(EndpointAnswers, MultipartBodiesAreRefused) {
  const auto res = client->Post(RULE_PATH, httplib::MultipartFormDataItems{{"puid", "player-1", "", ""}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 415);
  // An ordinary signed request from the same client still gets through after the refusal.
  const auto next = PostSigned(RULE_PATH, RuleBody().dump());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

// One line per request; neither the key nor any signature ever reaches the log, and text from
// the request cannot start a line of its own.
TEST_F(EndpointAnswers, LogsOneLinePerRequestWithoutSecrets) {
  const std::string rule = RuleBody().dump();
  // The line break inside the item name would start a log line of its own if it were written
  // unchanged.
  const std::string review = ReviewBody("g0\nforged line", 1000, 1500).dump();
  const std::string wrong = rules::Signature::Of(rule, "asdfghjklzxcvb");
  // The order of these six requests fixes the indexes used in the checks on requestLines below.
  ASSERT_TRUE(PostSigned(RULE_PATH, rule));
  ASSERT_TRUE(PostSigned(REVIEW_PATH, review));
  ASSERT_TRUE(Post(RULE_PATH, rule, &wrong));
  ASSERT_TRUE(Post(RULE_PATH, rule, nullptr));
  ASSERT_TRUE(client->Get("/timestamp"));
  ASSERT_TRUE(client->Get("/time%0Astamp"));
  server->Stop();

  std::vector<std::string> requestLines;
  std::istringstream lines(log.str());
  for (std::string line; std::getline(lines, line);) {
    // Lines that begin with the client's address count as request lines. Other server messages are
    // not counted, but they go through the same search for secrets.
    if (line.rfind("127.0.0.1 ", 0) == 0) requestLines.push_back(line);
    EXPECT_EQ(line.find(KEY), std::string::npos) << line;
    EXPECT_EQ(line.find(rules::Signature::Of(rule, KEY)), std::string::npos) << line;
    EXPECT_EQ(line.find(wrong), std::string::npos) << line;
    EXPECT_NE(line.rfind("forged", 0), 0u) << line;
  }
  ASSERT_EQ(requestLines.size(), 6u) << log.str();
  EXPECT_NE(requestLines[0].find("POST /v2/rule/get 200"), std::string::npos);
  // A review can be turned down while the HTTP status stays 200; the refusal shows in the log as a
  // code of its own.
  EXPECT_NE(requestLines[1].find("POST /v2/cash/review 200 review refused 2001"), std::string::npos);
  EXPECT_NE(requestLines[1].find("item g0?forged line"), std::string::npos);
  EXPECT_NE(requestLines[2].find("401 wrong signature"), std::string::npos);
  EXPECT_NE(requestLines[3].find("401 unsigned"), std::string::npos);
  EXPECT_NE(requestLines[4].find("GET /timestamp 200"), std::string::npos);
  // The encoded %0A was decoded to a line break, and the log shows it as a question mark.
  EXPECT_NE(requestLines[5].find("GET /time?stamp 404"), std::string::npos);
}

}  // namespace
