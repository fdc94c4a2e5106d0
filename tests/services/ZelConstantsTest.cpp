/*
 * Checks the text download coroutine, first against a fake HTTP client with prepared answers, then
 * against a real server on the loopback address. Start runs the download on a host component and
 * its callback appends each delivered text to `got`, so both the value and the number of calls are
 * checked. The rule under test is that the callback gets the body of a successful, non-empty
 * answer and otherwise the fallback, or an empty text where there is none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/backend/Engine.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/core/GameObject.h"
#include "platform/LoopbackServer.h"
#include "services/ZelConstants.h"

using namespace engine;

namespace {
struct Host : Component {};

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override { Engine::ResetAll(); }

  // Http takes ownership of the fake. The returned pointer is only for reading the recorded
  // requests and must not be used once another client is installed.
  FakeHttpClient* InstallFake(FakeHttpClient::Handler handler) {
    auto fake = std::make_unique<FakeHttpClient>(std::move(handler));
    FakeHttpClient* f = fake.get();
    Http::SetClient(std::move(fake));
    return f;
  }
  // A fallback of nullopt means that there is none, which is not the same as an empty one. The
  // callback writes to the fixture, so the fixture has to outlive the routine.
  RoutineHandle Start(std::string url, std::optional<std::string> fallback) {
    return host->StartCoroutine(ZelConstants::AsyncGetDataFromUrl(
        std::move(url), std::move(fallback), [this](const std::string& text) { got.push_back(text); }));
  }

  Host* host = nullptr;
  std::vector<std::string> got;
};

// Code 0 with an error text stands for a request that got no HTTP answer at all, unlike 404 or
// 500, which carry a body.
HttpResponse Answer(long code, std::string body, std::string error = "") {
  HttpResponse r;
  r.code = code;
  r.body = std::move(body);
  r.error = std::move(error);
  return r;
}
}  // namespace

// The body of a failed answer is never passed on: the 404 page is replaced by "{}", and the 500
// without a fallback gives an empty text instead of "oops".
TEST_F(Download, AnswersFallBackToTheBuiltInTextOnFailureOrEmptiness) {
  struct Case {
    const char* what;
    HttpResponse answer;
    std::optional<std::string> fallback;
    std::string expected;
  } cases[] = {
      {"success", Answer(200, "{\"log\":true}"), "{}", "{\"log\":true}"},
      {"empty answer", Answer(200, ""), "{}", "{}"},
      {"not found", Answer(404, "<html>missing</html>"), "{}", "{}"},
      {"server error without fallback", Answer(500, "oops"), std::nullopt, ""},
      {"unreachable", Answer(0, "", "Could not resolve host"), "{}", "{}"},
  };
  for (const auto& c : cases) {
    got.clear();
    FakeHttpClient* fake = InstallFake([&](const HttpRequest&) { return c.answer; });
    Start("http://config.example/core.json", c.fallback);
    // One frame is enough for the fake's answer to reach the callback.
    Engine::Frame(1 / 60.f);
    EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.what;
    ASSERT_EQ(fake->requests().size(), 1u) << c.what;
    EXPECT_EQ(fake->requests()[0].method, "GET");
    EXPECT_EQ(fake->requests()[0].url, "http://config.example/core.json");
    EXPECT_TRUE(fake->requests()[0].headers.empty());
    EXPECT_EQ(fake->requests()[0].timeoutSeconds, 0);
  }
}

TEST_F(Download, AnEmptyUrlSendsNothingAndEndsAFrameAfterTheCallback) {
  // The fake gets no handler, since no request may reach it.
  FakeHttpClient* fake = InstallFake({});
  auto withAsset = Start("", std::string("built-in"));
  Start("", std::nullopt);
  // Both callbacks have run before any frame, inside StartCoroutine, yet the routine itself is
  // still unfinished until the next frame.
  EXPECT_EQ(got, (std::vector<std::string>{"built-in", ""}));
  EXPECT_TRUE(fake->requests().empty());
  EXPECT_FALSE(withAsset.lock()->finished());
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(withAsset.expired() || withAsset.lock()->finished());
}

TEST_F(Download, AStoppedDownloadIgnoresItsLateAnswer) {
  InstallFake([](const HttpRequest&) { return Answer(200, "late"); });
  auto routine = Start("http://config.example/core.json", std::nullopt);
  // Stopped before the first frame, so the prepared answer would arrive only after the stop; two
  // frames give it time to show up wrongly.
  host->StopCoroutine(routine);
  Engine::Frame(1 / 60.f);
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(got.empty());
}

TEST_F(Download, RealClientAgainstALoopbackServer) {
  LoopbackServer server;
  server.server.Get("/core.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"remote\":1}", "application/json");
  });
  server.Start();
  Start(server.Url("/core.json"), std::string("{}"));
  Start(server.Url("/missing.json"), std::string("{}"));
  // A real request takes an unknown number of frames, so the engine is pumped until both answers
  // are in.
  PumpUntil([&] { return got.size() == 2; }, [] { Engine::Frame(1 / 60.f); });
  // The two downloads may finish in either order; sorting makes the comparison independent of it.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"{\"remote\":1}", "{}"}));
}
