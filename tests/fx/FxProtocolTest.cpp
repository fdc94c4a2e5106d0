// The engine's requests as a real server receives them: the curl client against a loopback
// server that records every request and answers as the rule server would.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "FxDocuments.h"
#include "FxTestSupport.h"
#include "fx/FxSdk.h"
#include "platform/LoopbackServer.h"

using namespace fx;

namespace {
// The engine signs with this key and the loopback server checks with it, so both must use this one
// constant.
constexpr const char* KEY = "qwertyuiop";
constexpr int64_t SERVER_MS = 1'800'000'000'000;

// A copy of what the tests need from a request, since the server's own request object doesn't
// outlive its handler. Header gives "" for a missing header as well as an empty one; Has tells
// them apart.
struct Received {
  std::string method, path, body;
  httplib::Headers headers;
  bool Has(const std::string& header) const { return headers.count(header) > 0; }
  std::string Header(const std::string& header) const {
    auto it = headers.find(header);
    return it == headers.end() ? "" : it->second;
  }
};

// The member names of a JSON object in the order the text holds them.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& object) {
  // Works because ordered_json keeps the order of the text. The plain json type sorts its members
  // and would hide a change of order.
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

class Protocol : public FxTest {
 protected:
  // Guards the list of received requests, which the handlers fill on the server's threads while
  // the test reads it.
  std::mutex mutex;
  std::vector<Received> received;
  std::vector<std::string> opened, reviews;
  std::vector<std::pair<int64_t, std::string>> failures;
  // After what its handlers record into, so that it stops first: a request that reaches it
  // late, after the test's end, still finds them.
  LoopbackServer server;

  // Routes are registered before Start, so no request can find the server without them. The
  // handlers capture the two helper lambdas by value, because those locals end with SetUp while
  // the handlers live as long as the server. Each handler records before it checks the signature,
  // so refused requests are kept too.
  void SetUp() override {
    FxTest::SetUp();
    engine::Http::SetClient(nullptr);  // the real client
    auto record = [this](const httplib::Request& req) {
      std::lock_guard lock(mutex);
      received.push_back({req.method, req.path, req.body, req.headers});
    };
    // Refuses what the real server refuses: a missing or wrong signature.
    auto signedOnly = [](const httplib::Request& req, httplib::Response& res) {
      if (req.get_header_value("sign") == FxBase::MD5(req.body + KEY)) return true;
      res.status = 401;
      res.set_content("bad sign", "text/plain");
      return false;
    };
    server.server.Post("/v2/rule/get", [=](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (signedOnly(req, res)) res.set_content(FULL_DOCUMENT, "application/json");
    });
    server.server.Post("/v2/cash/review", [=](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (signedOnly(req, res)) res.set_content(R"({"state":{"code":0},"data":{"review_id":"rv-1"}})", "application/json");
    });
    // This route doesn't check a signature, because the time request is sent without one.
    server.server.Get("/timestamp", [=](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(R"({"timestamp":)" + std::to_string(SERVER_MS) + "}", "application/json");
    });
    server.Start();
    FxSdk::SetServer(server.Url(""), KEY);
  }

  // Runs engine frames until the condition holds. A failed ASSERT here leaves only this helper and
  // not the calling test, so callers check sizes again before they index.
  void Pump(const std::function<bool()>& done) {
    ASSERT_TRUE(PumpUntil(done, [] { Frames(); }));
  }
  // Returns copies made under the lock, so the result stays valid while more requests come in.
  std::vector<Received> To(const std::string& path) {
    std::lock_guard lock(mutex);
    std::vector<Received> found;
    for (const auto& r : received)
      if (r.path == path) found.push_back(r);
    return found;
  }
  // Creates the facade, starts it and waits until it has opened or failed. A failure to open
  // carries only a message, so it is stored with the code -1, which sets it apart from failures
  // with a status. The puid holds a non-ASCII letter as UTF-8 bytes to exercise the escaping of
  // the body.
  void OpenFacade() {
    engine::GameObject::Create("FxSdk")->AddComponent<FxSdk>(false);
    FxSdk::Init(InitInfo("gamdid", "gameversion", "joueur-\xC3\xA9", "Organic"),
                [this](std::shared_ptr<FxConfig> c) { opened.push_back(c->configVersion); },
                [this](const std::string& msg) { failures.emplace_back(-1, msg); });
    Pump([this] { return FxSdk::GetFxStatus() != FxStatus::INITING; });
  }
  // Computes the signature again from the bytes that arrived, so any change to the body after
  // signing would show. Without a known address the forwarded header falls back to 0.0.0.0.
  void ExpectSigned(const Received& r) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("sign"), FxBase::MD5(r.body + KEY)) << "the MD5 of the exact body, then the key";
    EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
    EXPECT_EQ(r.Header("X-Forwarded-For"), FxBase::getIp().value_or("0.0.0.0"));
  }
};
}  // namespace

// Checks the key order at each level of the body as well as the presence of the keys.
TEST_F(Protocol, TheRuleRequestAndTheTimeRequestAsTheServerReceivesThem) {
  OpenFacade();
  ASSERT_EQ(FxSdk::GetFxStatus(), FxStatus::FX_OPEN);
  EXPECT_EQ(opened, std::vector<std::string>{"v7"});

  auto rules = To("/v2/rule/get");
  ASSERT_EQ(rules.size(), 1u);
  ExpectSigned(rules[0]);
  EXPECT_NE(rules[0].body.find(R"("puid":"joueur-\u00e9")"), std::string::npos) << "escaped, so the body is ASCII";
  auto body = nlohmann::ordered_json::parse(rules[0].body);
  EXPECT_EQ(KeysOf(body), (std::vector<std::string>{"puid", "idfa", "isVPN", "timezone", "channel", "device_info",
                                                    "package_info", "sdk_version", "timestamp"}));
  EXPECT_EQ(KeysOf(body["device_info"]),
            (std::vector<std::string>{"country", "language", "brand", "model", "system", "system_ver"}));
  EXPECT_EQ(KeysOf(body["package_info"]), (std::vector<std::string>{"pn", "game_version", "game_id"}));

  // The time request goes out on a connection of its own, so it may reach the server after the
  // rule request has been answered.
  Pump([this] { return !To("/timestamp").empty(); });
  auto times = To("/timestamp");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].method, "GET");
  // The time request must carry none of the headers that belong to the signed posts.
  EXPECT_FALSE(times[0].Has("sign") || times[0].Has("X-Forwarded-For") || times[0].Has("Content-Type"));
}

// The request reports the balance before the deduction, 700. Acceptance then takes off the 500 of
// item g0 and leaves 200.
TEST_F(Protocol, AReviewIsSignedInItsKeyOrderAndItsAcceptanceArrives) {
  OpenFacade();
  FxSdk::CollectCash(700, "PayPal", CashType::randomType);
  FxItem item = FxSdk::GetFxConfig()->GetRule("PayPal")->GetFxItemByIndex(0);
  FxSdk::SendReview("a@b.co", "paypal_account", item, "PayPal", [this](const std::string& id) { reviews.push_back(id); },
                    [this](int64_t code, const std::string& msg) { failures.emplace_back(code, msg); });
  // Waits for either outcome, so a refusal ends the wait at once and shows up in the checks below.
  Pump([this] { return !reviews.empty() || !failures.empty(); });
  EXPECT_EQ(reviews, std::vector<std::string>{"rv-1"});
  EXPECT_EQ(FxAchievementManager::GetCash("PayPal"), 200);

  auto sent = To("/v2/cash/review");
  ASSERT_EQ(sent.size(), 1u);
  ExpectSigned(sent[0]);
  auto body = nlohmann::ordered_json::parse(sent[0].body);
  EXPECT_EQ(KeysOf(body), (std::vector<std::string>{"game_id", "pn", "puid", "idfa", "currency", "system", "cash_info",
                                                    "condition_info"}));
  EXPECT_EQ(KeysOf(body["cash_info"]),
            (std::vector<std::string>{"amount", "paypal_account", "email", "item_name", "item_value"}));
  EXPECT_EQ(KeysOf(body["condition_info"]), (std::vector<std::string>{"config_version", "achievement"}));
  EXPECT_EQ(body["cash_info"]["amount"], 700);
  // The balance is sent twice in different forms: as a number in cash_info and as a string among
  // the achievements.
  EXPECT_EQ(body["condition_info"]["achievement"]["cash_amount"], "700");
}

// The body is signed with another key, so the server's own MD5 differs and it answers 401. That
// HTTP status must reach the fail callback as its code.
TEST_F(Protocol, AWrongKeyIsRefusedByTheServerAndReachesFailWithItsStatus) {
  FxBase::HttpPostJson(host, server.Url("/v2/cash/review"), R"({"a":1})", "wrongwrong", nullptr,
                       [this](int64_t code, const std::string& msg) { failures.emplace_back(code, msg); });
  Pump([this] { return !failures.empty(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].first, 401);
}

// The GET's time-out (5 s in the game, see FxBaseTest) shortened to 0.2 s, so the suite waits
// no real time-out: the request still goes through the real client and its time-out.
TEST_F(Protocol, AGetTheServerNeverAnswersFailsWithCodeZeroAfterItsTimeOut) {
  // The time-outs are static and shared by all tests, so the game's values are saved first and put
  // back before any ASSERT that could leave the test early.
  const FxBase::Timeouts game = FxBase::timeouts;
  FxBase::timeouts.getSeconds = 0.2;
  const auto sent = std::chrono::steady_clock::now();
  FxBase::HttpGET(host, server.Url("/hold"), nullptr,
                  [this](int64_t code, const std::string& msg) { failures.emplace_back(code, msg); });
  Pump([this] { return !failures.empty(); });
  const auto waited = std::chrono::steady_clock::now() - sent;
  FxBase::timeouts = game;
  ASSERT_EQ(failures.size(), 1u);
  // No HTTP answer arrived, so there is no status to pass on and the code is 0.
  EXPECT_EQ(failures[0].first, 0);
  EXPECT_TRUE(Logged("fx: http request failed"));
  EXPECT_GE(waited, std::chrono::milliseconds(200)) << "not before its time-out";
}

namespace {
// A certificate no authority signed, for a server that must be refused.
void WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  // The version field counts from zero, so 2 means X.509 version 3.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  // Valid from now for 3600 seconds, so expiry is not the reason the client refuses it.
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, which makes the certificate self-signed. Signing comes
  // after all fields are set, because the signature covers them.
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  FILE* c = std::fopen(certPath.c_str(), "w");
  PEM_write_X509(c, cert);
  std::fclose(c);
  FILE* k = std::fopen(keyPath.c_str(), "w");
  // Written without a cipher, so the test server can load the key without a passphrase.
  PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(k);
  // The certificate holds its own reference to the key, so both objects are freed here.
  X509_free(cert);
  EVP_PKEY_free(key);
}
}  // namespace

// The client must break off during the TLS handshake, before it sends a request. The message has
// to name the certificate, since a server that is merely unreachable would also give code 0.
TEST_F(Protocol, AnHttpsServerWithAnUnverifiableCertificateIsNeverTalkedTo) {
  std::string cert = dataDir + "/cert.pem", key = dataDir + "/key.pem";
  WriteSelfSignedCertificate(cert, key);
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  // Atomic because the handler runs on a server thread while the test reads the flag.
  std::atomic<bool> reached = false;
  tls.Get("/timestamp", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    res.set_content("{}", "application/json");
  });
  int port = tls.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::yield();

  FxBase::HttpGET(host, "https://127.0.0.1:" + std::to_string(port) + "/timestamp", nullptr,
                  [this](int64_t code, const std::string& msg) { failures.emplace_back(code, msg); });
  Pump([this] { return !failures.empty(); });
  // Stop and join come before the assertions: leaving the test with a joinable thread would end
  // the whole process.
  tls.stop();
  loop.join();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].first, 0);
  EXPECT_NE(failures[0].second.find("certificate"), std::string::npos) << failures[0].second;
  EXPECT_FALSE(reached);
}
