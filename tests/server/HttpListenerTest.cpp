// The HTTP layer on its own: deadlines kept by a test clock, size and connection limits, request
// decoding, interim and pipelined answers, blocking handlers off the network threads, the log.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <zlib.h>

#include <atomic>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpListener.h"
#include "server/RawClient.h"

namespace {

using namespace std::chrono_literals;
using rules::HttpLimits;
using rules::HttpRequest;
using rules::HttpResponse;

std::string Gzip(const std::string& text) {
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
  // own format. The output buffer is at least as large as deflateBound asks for, so a single call
  // with Z_FINISH completes the stream.
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the buffer down to the bytes written; the zeros left over would otherwise be sent as part
  // of the body.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The extra text must be whole header lines, each with its own line ending. Content-Length counts
// the body as it is sent, so for a gzip body it is the packed size.
std::string Post(const std::string& path, const std::string& body, const std::string& extra = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Needs an answer that contains the blank line. For an empty answer npos + 4 wraps round to 3 and
// substr throws, which fails the test.
std::string BodyOf(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

class Listener : public ::testing::Test {
 protected:
  // Answers "METHOD PATH BODY"; "/slow" waits until the test lets it go, "/throw" throws.
  void Start(HttpLimits limits = {}, int threads = 2) {
    rules::HttpListenerOptions options;
    options.threads = threads;
    options.workerThreads = 2;
    options.limits = limits;
    // Time stands still for the listener until Advance is called, so a deadline passes when a test
    // says so and not because the machine is slow.
    options.clock = [this] { return base + std::chrono::milliseconds(offsetMs.load()); };
    options.log = std::make_shared<spdlog::logger>("http-test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    // Logs the bare message without time or level, so that tests can compare whole lines.
    options.log->set_pattern("%v");
    options.blocking = [](const HttpRequest& request) { return request.path == "/slow"; };
    listener = std::make_unique<rules::HttpListener>(options, [this](const HttpRequest& request) {
      // A promise gives out its future once, so a test can send "/slow" a single time.
      if (request.path == "/slow") release.get_future().wait();
      if (request.path == "/throw") throw std::runtime_error("handler broke");
      HttpResponse response;
      response.contentType = "text/plain";
      // The space before the body stays when the body is empty, which is why the expected texts
      // for GET end in a space.
      response.body = request.method + " " + request.path + " " + request.body;
      response.note = request.path == "/quiet" ? "" : "seen";
      return response;
    });
    ASSERT_TRUE(listener->Start()) << listener->Error();
    port = listener->Port();
  }

  // Moves the listener's clock on; its sweep sees the new time within a tick.
  void Advance(std::chrono::milliseconds span) { offsetMs += span.count(); }

  // With one network thread, which takes events in the order they came: once a new
  // connection's request is answered, every byte sent before it has been read.
  void Settle() {
    RawClient probe(port);
    // The probe asks for the connection to be closed, so it does not stay open as another idle
    // connection.
    ASSERT_TRUE(probe.Send("GET /settle HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    ASSERT_EQ(probe.ReadStatus(), 200);
  }

  std::vector<std::string> LogLines() {
    // Stopping first means that the log is complete and no longer written to. The listener answers
    // nothing after this, so the call belongs at the end of a test.
    listener->Stop();
    std::vector<std::string> lines;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  const std::chrono::steady_clock::time_point base = std::chrono::steady_clock::now();
  // Atomic because the test thread changes it while the listener's threads read the clock.
  std::atomic<int64_t> offsetMs{0};
  std::ostringstream log;
  std::promise<void> release;
  // Declared after the clock, log and promise that its callbacks use. Members are destroyed in
  // reverse order, so the listener goes before they do.
  std::unique_ptr<rules::HttpListener> listener;
  int port = 0;
};

TEST_F(Listener, DeadlinesEndSlowAndSilentConnections) {
  // A single network thread is what Settle relies on.
  Start({}, 1);
  const HttpLimits limits;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::chrono::milliseconds>> steps;  // send, then move the clock
    int status;  // 0: closed without an answer
  };
  const std::string header = "POST /x HTTP/1.1\r\nHost: x\r\n";
  // The spans of the trickled header add up to 3 + 3 + 3 + 1.001 = 10.001 s. They are fixed
  // numbers, so that row has to be adjusted if the default header deadline changes, while the
  // other rows follow the limits by themselves.
  const std::vector<Case> cases{
      {"a header that never ends", {{header, limits.headerDeadline + 1ms}}, 408},
      // Each byte comes well within the deadline, but the header as a whole does not.
      {"a header trickled in pieces",
       {{"POST", 3s}, {" /x HTTP/1.1\r\n", 3s}, {"Host: x\r\n", 3s}, {"X-A: b\r\n", 1001ms}},
       408},
      {"a body that never ends", {{header + "Content-Length: 10\r\n\r\nabc", limits.bodyDeadline + 1ms}}, 408},
      {"a connection that never speaks", {{"", limits.headerDeadline + 1ms}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is not set back between cases. Each new connection starts from the time reached so
    // far, and its deadline counts from there.
    RawClient client(port);
    ASSERT_TRUE(client.Connected());
    for (const auto& [bytes, span] : c.steps) {
      ASSERT_TRUE(client.Send(bytes));
      // The bytes must have been read before the clock moves. Otherwise the listener might first
      // see them at the later time and start the deadline from there.
      Settle();
      Advance(span);
    }
    EXPECT_EQ(client.ReadStatus(), c.status);
    EXPECT_TRUE(client.SeesClose());
  }
}

TEST_F(Listener, AKeptAliveConnectionLastsItsIdleDeadline) {
  Start({}, 1);
  const HttpLimits limits;
  RawClient client(port);
  const std::string get = "GET /a HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_TRUE(client.Send(get));
  EXPECT_EQ(client.ReadStatus(), 200);
  // Makes sure that the listener is done with the answer before time jumps, since the idle
  // deadline starts again from it.
  Settle();
  Advance(limits.idleDeadline - 1s);
  ASSERT_TRUE(client.Send(get));
  EXPECT_EQ(client.ReadStatus(), 200);  // the deadline counts from the last answer
  Settle();
  // Together the two jumps make twice the idle deadline less 999 ms. A deadline counted from the
  // start of the connection would have ended it before the second answer.
  Advance(limits.idleDeadline + 1ms);
  // An idle connection is closed silently, without the 408 that an unfinished request gets.
  EXPECT_EQ(client.ReadStatus(), 0);
  EXPECT_TRUE(client.SeesClose());
}

TEST_F(Listener, OversizedOrUnreadableRequestsAreRefused) {
  HttpLimits limits;
  // Up to this size the rest of a refused body is read and thrown away, which lets the connection
  // go on. A longer body is not worth reading, so the connection is closed.
  limits.maxDrainBytes = 256 * 1024;
  Start(limits);
  // The filler alone fills the whole header limit, so the request line and the other headers take
  // it over.
  const std::string filler(limits.maxHeaderBytes, 'a');
  const std::string big(limits.maxBodyBytes + 1, 'b');
  struct Case {
    const char* name;
    std::string request;
    int status;
    bool keepsConnection;
  };
  // The declared body over the drain limit is refused from its header, as no body byte is sent.
  // The gzip body cut to 12 bytes has a matching Content-Length, so the compressed data is
  // incomplete and not the request. The TLS greeting gives its length of 11 because it contains
  // zero bytes, at which a plain literal would end.
  const std::vector<Case> cases{
      {"headers over the limit", "GET /a HTTP/1.1\r\nHost: x\r\nX-Filler: " + filler + "\r\n\r\n", 431, false},
      {"a body within the drain limit", Post("/a", big), 413, true},
      {"a declared body over the drain limit",
       "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(limits.maxDrainBytes + 1) + "\r\n\r\n", 413,
       false},
      {"a gzip body that unpacks over the limit", Post("/a", Gzip(big), "Content-Encoding: gzip\r\n"), 413, true},
      {"a gzip body that does not unpack", Post("/a", "not gzip at all", "Content-Encoding: gzip\r\n"), 400, false},
      {"a gzip body cut short", Post("/a", Gzip("hello").substr(0, 12), "Content-Encoding: gzip\r\n"), 400, false},
      {"an encoding it does not read", Post("/a", "x", "Content-Encoding: br\r\n"), 415, false},
      {"two encodings", Post("/a", Gzip(Gzip("x")), "Content-Encoding: gzip, gzip\r\n"), 415, false},
      {"another HTTP version", "GET /a HTTP/2.0\r\nHost: x\r\n\r\n", 400, false},
      {"a TLS greeting", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + "\r\n\r\n", 400, false},
      {"a bad chunk size", "POST /a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(port);
    ASSERT_TRUE(client.Send(c.request));
    EXPECT_EQ(client.ReadStatus(), c.status);
    if (c.keepsConnection) {
      // A second request on the same connection shows that the refused body was taken in
      // completely: any bytes left of it would spoil this answer.
      ASSERT_TRUE(client.Send(Post("/next", "after")));
      const std::string answer = client.ReadAnswer();
      EXPECT_EQ(BodyOf(answer), "POST /next after");
    } else {
      EXPECT_TRUE(client.SeesClose());
    }
  }
}

// Whatever follows a refused transfer coding is never read as a request of its own.
TEST_F(Listener, ATransferCodingOtherThanChunkedIsRefusedAndTheConnectionClosed) {
  Start();
  const std::string smuggled = "GET /smuggled HTTP/1.1\r\nHost: x\r\n\r\n";
  // Several of these contain the word "chunked", so a search for that word would wrongly accept
  // them. The value has to match as a whole, though upper and lower case are treated alike, as the
  // test of decoded bodies shows.
  for (const char* coding : {"xchunked", "chunked, identity", "gzip", "gzip, chunked", "identity", "chunked;q=1"}) {
    SCOPED_TRACE(coding);
    RawClient client(port);
    ASSERT_TRUE(client.Send(std::string("POST /a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: ") + coding + "\r\n\r\n" +
                            smuggled));
    const std::string answer = client.ReadAnswer();
    EXPECT_EQ(RawClient::StatusOf(answer), 501) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    // If the bytes after the header had been read as a request, its answer would turn up here.
    EXPECT_EQ(client.ReadAnswer(), "");
    EXPECT_TRUE(client.SeesClose());
  }
}

// HEAD has the headers a GET would have and no body, so a kept-alive client reads the next
// answer where it begins.
TEST_F(Listener, AnswersHeadWithTheHeadersAlone) {
  Start();
  RawClient client(port);
  ASSERT_TRUE(client.Send("HEAD /a HTTP/1.1\r\nHost: x\r\n\r\nGET /b HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The answer announces 8 bytes that never follow, so the reader is told not to wait for them.
  // Waiting would swallow the start of the next answer.
  const std::string head = client.ReadAnswer(true);
  EXPECT_EQ(RawClient::StatusOf(head), 200) << head;
  EXPECT_NE(head.find("Content-Length: 8\r\n"), std::string::npos) << head;  // "HEAD /a "
  const std::string next = client.ReadAnswer();
  EXPECT_EQ(RawClient::StatusOf(next), 200) << next;
  EXPECT_EQ(BodyOf(next), "GET /b ");
}

TEST_F(Listener, DecodesBodiesAndPathsForTheHandler) {
  Start();
  struct Case {
    const char* name;
    std::string request;
    std::string seen;
  };
  const std::string text = R"({"puid":"player-1"})";
  // The handler echoes what it was given, so the expected text shows the decoded request. The
  // chunks of 5 and 6 bytes join to "hello world", and %2F becomes a slash while "?x=1"
  // disappears.
  const std::vector<Case> cases{
      {"gzip", Post("/a", Gzip(text), "Content-Encoding: gzip\r\n"), "POST /a " + text},
      {"chunked", "POST /a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
       "POST /a hello world"},
      {"chunked in capitals", "POST /a HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n",
       "POST /a hi"},
      {"identity", Post("/a", "plain", "Content-Encoding: identity\r\n"), "POST /a plain"},
      {"percent-encoded path, query dropped", "GET /v2/rule%2Fget?x=1 HTTP/1.1\r\nHost: x\r\n\r\n", "GET /v2/rule/get "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(port);
    ASSERT_TRUE(client.Send(c.request));
    EXPECT_EQ(BodyOf(client.ReadAnswer()), c.seen);
  }
}

TEST_F(Listener, AnswersPipelinedRequestsInOrderAndHonoursExpectContinue) {
  Start();
  RawClient client(port);
  // All three requests go out in one write, so the listener has to keep the bytes after the first
  // request for the next ones. The last one asks for the close.
  ASSERT_TRUE(client.Send(Post("/one", "1") + Post("/two", "2") + "GET /three HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  EXPECT_EQ(BodyOf(client.ReadAnswer()), "POST /one 1");
  EXPECT_EQ(BodyOf(client.ReadAnswer()), "POST /two 2");
  const std::string last = client.ReadAnswer();
  EXPECT_EQ(BodyOf(last), "GET /three ");
  EXPECT_NE(last.find("Connection: close"), std::string::npos);
  EXPECT_TRUE(client.SeesClose());

  RawClient waiting(port);
  ASSERT_TRUE(waiting.Send("POST /a HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"));
  // The body is held back until the interim 100 has arrived. The real answer comes as a second one
  // on the same connection.
  EXPECT_EQ(waiting.ReadStatus(), 100);
  ASSERT_TRUE(waiting.Send("body"));
  EXPECT_EQ(BodyOf(waiting.ReadAnswer()), "POST /a body");
}

TEST_F(Listener, NewConnectionsOverTheLimitAreClosedAtOnce) {
  HttpLimits limits;
  limits.maxConnections = 3;
  Start(limits);
  std::vector<std::unique_ptr<RawClient>> open;
  for (int n = 0; n < 3; ++n) {
    open.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(open.back()->Send("GET /a HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(open.back()->ReadStatus(), 200);  // counted by the listener once answered
  }
  RawClient over(port);
  // The system can complete the connection before the listener turns it away, so the refusal shows
  // as a close and not as a failed connect.
  EXPECT_TRUE(over.SeesClose());
  EXPECT_EQ(over.ReadStatus(), 0);

  open.pop_back();  // a place comes free once the listener has seen the close
  bool served = false;
  // The listener notices the close in its own time, so the test tries again, with a pause of 5 ms
  // after each failure, for up to 200 attempts.
  for (int attempt = 0; attempt < 200 && !served; ++attempt) {
    RawClient again(port, 1);
    served = again.Send("GET /a HTTP/1.1\r\nHost: x\r\n\r\n") && again.ReadStatus() == 200;
    if (!served) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(served);
}

// One network thread: a handler that waits runs on a worker, and the thread goes on serving.
TEST_F(Listener, BlockingRequestsHoldUpNoOtherConnection) {
  Start({}, 1);
  RawClient slow(port);
  ASSERT_TRUE(slow.Send("GET /slow HTTP/1.1\r\nHost: x\r\n\r\n"));
  RawClient fast(port);
  ASSERT_TRUE(fast.Send("GET /fast HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The slow handler is still waiting at this point, as it is released only afterwards. Run on the
  // single network thread, it would keep this answer from ever coming.
  EXPECT_EQ(BodyOf(fast.ReadAnswer()), "GET /fast ");
  release.set_value();
  EXPECT_EQ(BodyOf(slow.ReadAnswer()), "GET /slow ");
}

TEST_F(Listener, LogsOneLinePerAnswerRefusalsIncluded) {
  Start();
  {
    RawClient client(port);
    ASSERT_TRUE(client.Send("GET /throw HTTP/1.1\r\nHost: x\r\n\r\n"));
    // Each answer is read before the next request is sent, which keeps the log in the order
    // checked below.
    EXPECT_EQ(client.ReadStatus(), 500);
    ASSERT_TRUE(client.Send("GET /a%0Aforged HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(client.ReadStatus(), 200);
    ASSERT_TRUE(client.Send("GET /quiet HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(client.ReadStatus(), 200);
  }
  {
    RawClient client(port);
    ASSERT_TRUE(client.Send("GET /a HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(20000, 'f') + "\r\n\r\n"));
    EXPECT_EQ(client.ReadStatus(), 431);
  }
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 4u) << log.str();
  EXPECT_EQ(lines[0], "127.0.0.1 GET /throw 500 internal error: handler broke");
  EXPECT_EQ(lines[1], "127.0.0.1 GET /a?forged 200 seen");
  // An empty note leaves no space behind the status.
  EXPECT_EQ(lines[2], "127.0.0.1 GET /quiet 200");
  // The 20000 filler bytes exceed the limit of 16 KiB, which is 16384. Method and path are logged
  // all the same, since the request line came before the limit was reached.
  EXPECT_EQ(lines[3], "127.0.0.1 GET /a 431 headers over 16 KiB");
}

}  // namespace
