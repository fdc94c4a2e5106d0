/*
 * Runs the curl client against real HTTP servers on loopback ports, and a fake client without any
 * network. A request is handed to Send and its callback runs later, from Poll or from an engine
 * frame, so the tests pump one of these until the answer is there. The fixture registers its
 * routes first, then starts the servers, whose handlers run on other threads. Failures come in two
 * kinds: an HTTP error status keeps its code and body, while a transport failure has code 0 and an
 * error text.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/platform/CurlHttpClient.h"
#include "engine/backend/Engine.h"
#include "engine/platform/FakeHttpClient.h"
#include "platform/LoopbackServer.h"
#include "support/PeakMemory.h"

using namespace engine;

namespace {

// `size` zero bytes as one gzip stream, compressed a piece at a time (a few hundred KiB for
// hundreds of MiB).
std::string GzipOfZeros(size_t size) {
  // Zeroed, so the allocator fields are null and zlib uses its own.
  z_stream stream{};
  // 15 is the largest window, and adding 16 asks for a gzip wrapper instead of a zlib one.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  const std::string zeros(1024 * 1024, '\0');
  std::string out;
  char buffer[64 * 1024];
  // Feeds up to 1 MiB a round: 256 MiB takes 256 rounds, and the last one leaves 0 and so passes
  // Z_FINISH. A size of 0 still makes one finishing round and gives a valid empty stream.
  for (size_t left = size;;) {
    const size_t take = std::min(left, zeros.size());
    // The cast is needed for zlib's non-const input pointer; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(take);
    left -= take;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled buffer means more output may be waiting, so deflate runs again until it
    // leaves room.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&stream);
  return out;
}

// Two servers and one client per test. `server` holds the routes under test, and `elsewhere`
// exists to show whether a redirect was followed.
class CurlHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    // Echoes only the X- headers, so those the client adds itself, such as Host, do not disturb
    // the comparison.
    server.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string out = "hello\n";
      for (const auto& [name, value] : req.headers)
        if (name.starts_with("X-")) out += name + "=" + value + "\n";
      res.set_content(out, "text/plain");
    });
    server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, req.get_header_value("Content-Type").c_str());
    });
    server.server.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status page", "text/plain");
    });
    // Another origin, which a redirect must never reach.
    elsewhere.server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
      // Pre-routing sees a request whatever its path or method, so a followed redirect is counted
      // even if it changes method. The handler runs on a server thread, hence the atomic counter.
      ++elsewhereReached;
      res.set_content("{\"state\":{\"code\":0}}", "application/json");
      return httplib::Server::HandlerResponse::Handled;
    });
    elsewhere.Start();
    const auto moved = [this](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // The URL is built when a request arrives, by which time `elsewhere` has its port.
      res.set_header("Location", elsewhere.Url("/v2/rule/get"));
      res.set_content("moved", "text/plain");
    };
    server.server.Get("/moved/(\\d+)", moved);
    server.server.Post("/moved/(\\d+)", moved);
    server.server.Get("/size/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    server.server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      // Built on the first request and kept, so tests that do not ask for it do not pay for the
      // compression.
      static const std::string bomb = GzipOfZeros(256 * 1024 * 1024);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/json");
    });
    server.Start();
  }
  void TearDown() override { Engine::ResetAll(); }

  // Turns the asynchronous client into a blocking call by polling until the callback has stored
  // the answer.
  HttpResponse Fetch(HttpRequest request) {
    std::optional<HttpResponse> answer;
    // Copied because the request is moved away before the failure message needs it.
    std::string url = request.url;
    client.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }, [&] { client.Poll(); })) << "no answer for " << url;
    // After a give-up the test goes on with a default response instead of reading an empty
    // optional.
    return answer.value_or(HttpResponse{});
  }

  LoopbackServer server;
  LoopbackServer elsewhere;
  std::atomic<int> elsewhereReached{0};
  // Declared last and so destroyed first, while both servers are still there.
  CurlHttpClient client;
};

HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

}  // namespace

TEST_F(CurlHttp, GetAnswersCodeAndBodyAndSendsTheHeadersGiven) {
  HttpRequest r = Get(server.Url("/echo"));
  r.headers = {{"X-Token", "abc 123"}, {"X-Sign", "0cc175b9c0f1b6a831c399e269772661"}};
  HttpResponse resp = Fetch(r);
  EXPECT_TRUE(resp.ok()) << resp.error;
  EXPECT_EQ(resp.code, 200);
  EXPECT_EQ(resp.body, "hello\nX-Sign=0cc175b9c0f1b6a831c399e269772661\nX-Token=abc 123\n");
}

TEST_F(CurlHttp, PostBodyArrivesByteForByte) {
  std::string body = "{\"a\":1}\r\n";
  // The explicit length keeps the leading NUL, at which a plain C string would end.
  body += std::string("\0\xff\x01", 3);
  body += std::string(5000, 'x');  // large enough that libcurl would otherwise ask to continue
  HttpRequest r;
  r.method = "POST";
  r.url = server.Url("/echo");
  r.body = body;
  r.headers = {{"Content-Type", "application/json;charset=utf-8"}};
  HttpResponse resp = Fetch(r);
  EXPECT_TRUE(resp.ok()) << resp.error;
  EXPECT_EQ(resp.body, body);

  r.headers.clear();
  r.body = "raw";
  EXPECT_EQ(Fetch(r).body, "raw") << "a raw body is sent as octets when no type is given";
}

TEST_F(CurlHttp, ErrorStatusesAreErrorsThatKeepCodeAndBody) {
  struct Case {
    int code;
    const char* error;
  } cases[] = {{404, "HTTP/1.1 404 Not Found"}, {400, "HTTP/1.1 400 Bad Request"},
               {503, "HTTP/1.1 503 Service Unavailable"}};
  for (const auto& c : cases) {
    HttpResponse resp = Fetch(Get(server.Url("/status/" + std::to_string(c.code))));
    EXPECT_FALSE(resp.ok()) << c.code;
    EXPECT_EQ(resp.code, c.code);
    EXPECT_EQ(resp.error, c.error);
    EXPECT_EQ(resp.body, "status page");
  }
  EXPECT_TRUE(Fetch(Get(server.Url("/status/204"))).ok());
}

TEST_F(CurlHttp, RefusedConnectionFailsWithCodeZero) {
  // A bound socket that never listens: connecting to it is refused, and nobody else takes the port.
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  // The port stays 0, so the system picks a free one, which getsockname then reads back.
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  HttpResponse resp = Fetch(Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"));
  ::close(sock);
  EXPECT_EQ(resp.code, 0);
  EXPECT_FALSE(resp.ok());
  // Leaves out the first letter to match both "Connect" and "connect".
  EXPECT_NE(resp.error.find("onnect"), std::string::npos) << resp.error;
}

TEST_F(CurlHttp, TimeOutEndsARequestTheServerNeverAnswers) {
  HttpRequest r = Get(server.Url("/hold"));
  // Far below the 30 seconds for which "/hold" may keep its answer back.
  r.timeoutSeconds = 0.2;
  HttpResponse resp = Fetch(r);
  EXPECT_EQ(resp.code, 0);
  EXPECT_NE(resp.error.find("timed out"), std::string::npos) << resp.error;
}

TEST_F(CurlHttp, AnswersComeOnlyFromPollEvenWhenTheRequestCannotStart) {
  HttpRequest r = Get(server.Url("/echo"));
  // An unsupported method fails without the network, yet the error is delivered like any answer:
  // the request counts as in flight until Poll runs its callback.
  r.method = "PUT";
  bool called = false;
  HttpResponse got;
  client.Send(r, [&](const HttpResponse& resp) {
    called = true;
    got = resp;
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(client.InFlight(), 1u);
  client.Poll();
  EXPECT_TRUE(called);
  EXPECT_EQ(got.error, "unsupported method PUT");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(CurlHttp, ACallbackMaySendTheNextRequest) {
  std::vector<std::string> bodies;
  // The second Send happens while Poll is delivering the first answer, so the client must accept
  // new requests in the middle of a delivery.
  client.Send(Get(server.Url("/status/500")), [&](const HttpResponse& first) {
    bodies.push_back(first.error);
    client.Send(Get(server.Url("/echo")), [&](const HttpResponse& second) { bodies.push_back(second.body); });
  });
  PumpUntil([&] { return bodies.size() == 2; }, [&] { client.Poll(); });
  EXPECT_EQ(bodies, (std::vector<std::string>{"HTTP/1.1 500 Internal Server Error", "hello\n"}));
}

TEST_F(CurlHttp, FrameLoopDeliversOnTheMainThreadAndResetDropsUnfinishedRequests) {
  std::optional<std::thread::id> calledOn;
  // Goes through the global Http, whose answers an engine frame delivers; the fixture's own client
  // is not used here.
  Http::Send(Get(server.Url("/echo")), [&](const HttpResponse&) { calledOn = std::this_thread::get_id(); });
  PumpUntil([&] { return calledOn.has_value(); }, [] { Engine::Frame(1 / 60.f); });
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(Http::InFlight(), 0u);

  bool lateCallback = false;
  Http::Send(Get(server.Url("/hold")), [&](const HttpResponse&) { lateCallback = true; });
  EXPECT_EQ(Http::InFlight(), 1u);
  Engine::ResetAll();
  EXPECT_EQ(Http::InFlight(), 0u);
  // A callback that had survived the reset could fire in this frame.
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(lateCallback);
}

TEST(FakeHttp, AnswersOnPollRecordsRequestsAndTreatsErrorStatusesAsErrors) {
  Engine::ResetAll();
  auto fake = std::make_unique<FakeHttpClient>([](const HttpRequest& r) {
    HttpResponse resp;
    resp.code = r.url == "http://a/ok" ? 200 : 404;
    resp.body = "b";
    return resp;
  });
  // Http takes ownership, so this pointer is for looking at the recorded requests before the final
  // reset.
  FakeHttpClient* f = fake.get();
  Http::SetClient(std::move(fake));
  std::vector<HttpResponse> answers;
  Http::Send(Get("http://a/ok"), [&](const HttpResponse& r) { answers.push_back(r); });
  Http::Send(Get("http://a/gone"), [&](const HttpResponse& r) { answers.push_back(r); });
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Http::InFlight(), 2u);
  Engine::Frame(1 / 60.f);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].ok());
  EXPECT_EQ(answers[1].code, 404);
  // The fake has a code but no status line, so its text is shorter than the curl client's
  // "HTTP/1.1 404 Not Found".
  EXPECT_EQ(answers[1].error, "HTTP 404");
  ASSERT_EQ(f->requests().size(), 2u);
  EXPECT_EQ(f->requests()[1].url, "http://a/gone");
  Engine::ResetAll();
}

// A redirect answer is the answer: the signed body and its "sign" header never travel on to
// the place it names.
TEST_F(CurlHttp, RedirectsAreNotFollowed) {
  // Followed redirects treat methods differently: 307 and 308 repeat a POST with its body, while
  // 303 turns it into a GET. All five codes are therefore tried with both methods.
  for (const int code : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(code);
    for (const char* method : {"GET", "POST"}) {
      HttpRequest r = Get(server.Url("/moved/" + std::to_string(code)));
      r.method = method;
      // Comparing with a std::string compares the text; two char pointers would compare addresses.
      r.body = method == std::string("POST") ? "{\"puid\":\"p\"}" : "";
      r.headers = {{"sign", "0cc175b9c0f1b6a831c399e269772661"}};
      const HttpResponse resp = Fetch(r);
      EXPECT_EQ(resp.code, code) << method;
      // A 3xx status counts as success, unlike 4xx and 5xx.
      EXPECT_TRUE(resp.ok()) << resp.error;
      EXPECT_EQ(resp.body, "moved");
    }
  }
  EXPECT_EQ(elsewhereReached.load(), 0);
}

TEST_F(CurlHttp, AnswersOverOneMebibyteFailAsTransportErrors) {
  // The limit itself is allowed: 1048576 bytes pass and 1048577 fail, with the part already
  // received dropped.
  const size_t limit = HttpResponse::MAX_BODY;
  EXPECT_TRUE(Fetch(Get(server.Url("/size/" + std::to_string(limit)))).ok());
  const HttpResponse over = Fetch(Get(server.Url("/size/" + std::to_string(limit + 1))));
  EXPECT_EQ(over.code, 0);
  EXPECT_EQ(over.error, "answer over 1024 KiB");
  EXPECT_TRUE(over.body.empty());
}

// A quarter of a gigabyte of zeros sent as about a quarter of a megabyte of gzip: cut off after
// decompression, long before it fills the memory.
TEST_F(CurlHttp, AGzipBombIsCutOffWithLittleMemory) {
  const long before = PeakMemory::Reset();
  const HttpResponse resp = Fetch(Get(server.Url("/bomb")));
  EXPECT_EQ(resp.code, 0);
  EXPECT_EQ(resp.error, "answer over 1024 KiB");
  // The bound is 100 MiB in KiB, well under the 256 MiB of the expanded body. The server shares
  // this process, so its compressed copy counts towards the peak too.
  EXPECT_LT(PeakMemory::KiB() - before, 100 * 1024) << "peak before " << before << " KiB";
}
