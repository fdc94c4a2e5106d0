// The cash-reward engine's hot paths: one pop decision through the facade with the SDK log
// off, and parsing a full rule document of the size the rule server sends.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/backend/Engine.h"
#include "engine/platform/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Http.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/core/Time.h"
#include "fx/FxConfig.h"
#include "fx/FxSdk.h"
#include "support/WorkCheck.h"

using fx::CanShowResult;
using fx::CashType;
using fx::FxAchievementManager;
using fx::FxConfig;
using fx::FxSdk;
using fx::FxStatus;
using fx::InitInfo;

namespace {
// Four items, the daily cap, the two game events and a spare rule, six brackets, two languages.
const char* const DOCUMENT = R"({"state":{"code":0},"data":{"globalConfig":{"config_version":"2026.03.1"},
"totalConfigs":[{"currency":"PayPal",
"item_config":[
 {"name":"g0","value":"500","item_conditions":[{"name":"ad_times","param":5,"text_id":"cond_ad","op":"moreThan"}]},
 {"name":"g1","value":"1000","item_conditions":[{"name":"ad_times","param":15,"text_id":"cond_ad","op":"moreThan"}]},
 {"name":"g2","value":"2000","item_conditions":[{"name":"ad_times","param":40,"text_id":"cond_ad","op":"moreThan"},
   {"name":"active_day","param":3,"text_id":"cond_day","op":"moreThan"}]},
 {"name":"g3","value":"5000","item_conditions":[{"name":"ad_times","param":100,"text_id":"cond_ad","op":"moreThan"},
   {"name":"active_day","param":7,"text_id":"cond_day","op":"moreThan"}]}],
"pop_rule":[
 {"name":"global_date_limit","style":"direct","pick_condition":"ad","param":"100000"},
 {"name":"event_with_rate","style":"levitate","pick_condition":"ad","param":"100","event":"Make8PP","coin_rule_name":"rand_coin"},
 {"name":"event_with_interval","style":"flying","pick_condition":"double","param":"0","event":"PassPP","coin_rule_name":"rand_coin"},
 {"name":"event_with_cooldown","style":"direct","pick_condition":"nopop","param":"60","event":"Spin","coin_rule_name":"fixed_coin","coin_num":"10"}],
"cash_rule":{"name":"cost_total","params":["0,1,3","10,0.5,1.5","20,0.2,0.8","30,0.1,0.4","40,0.05,0.2","45,0.01,0.05"]},
"text_map":{
 "cond_ad":{"en":"Watch {0} videos","zh":"\u89c2\u770b{0}\u4e2a\u89c6\u9891"},
 "cond_day":{"en":"Log in on {0} days","zh":"\u767b\u5f55{0}\u5929"},
 "cash_out":{"en":"Cash out","zh":"\u63d0\u73b0"}}}]}})";

// Answers each request inside Send itself, so the callback has already run when Send returns and
// no timing depends on a network. A caller must therefore be ready for its callback to run before
// the call that started the request is over.
class AnsweringClient : public engine::HttpClient {
 public:
  void Send(engine::HttpRequest request, Callback done) override {
    // The choice rests on the end of the URL alone: a request ending in /timestamp gets the time,
    // and any other gets the full rule document, both with status 200.
    if (request.url.ends_with("/timestamp")) done({200, R"({"timestamp":1800000000000})", ""});
    else done({200, DOCUMENT, ""});
  }
  // Nothing is left to deliver here, since Send never queues a request; for the same reason
  // InFlight can answer a constant zero.
  void Poll() override {}
  size_t InFlight() const override { return 0; }
};

// Builds an engine in process-wide state and takes it down again in the destructor, so only one
// should exist at a time. It has to outlive the timed loop that uses it.
struct OpenEngine {
  std::string dir;
  OpenEngine() {
    // mkdtemp writes the unique name over the six X characters, so the pattern must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/pipmerge-fxbench-XXXXXX";
    dir = mkdtemp(pattern);
    engine::Log::SetConsole(false);
    engine::Engine::ResetAll();
    engine::DataDir::Set(dir);
    engine::Prefs::Reset();
    // Installed before Init, so that the requests the SDK makes from there on are answered in this
    // process and the server set below is not contacted.
    engine::Http::SetClient(std::make_unique<AnsweringClient>());
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Seed(1);
    FxSdk::SetServer("http://127.0.0.1:1", "benchbench");
    engine::GameObject::Create("FxSdk")->AddComponent<FxSdk>(false);
    FxSdk::Init(InitInfo("gamdid", "gameversion", "puid", "Organic"), nullptr, nullptr);
    engine::Engine::Frame(1 / 60.f);
  }
  ~OpenEngine() {
    // The engine goes first, while its client and data directory still exist; the directory is
    // deleted last.
    engine::Engine::ResetAll();
    engine::Http::SetClient(nullptr);
    std::filesystem::remove_all(dir);
  }
};
}  // namespace

static void BM_ShowCollectWithEvent(benchmark::State& state) {
  OpenEngine open;
  // Without an open engine the loop would time something else. Returning here still runs the
  // destructor of `open`.
  if (!bench::Require(state, FxSdk::GetFxStatus() == FxStatus::FX_OPEN, "the engine did not open")) return;
  FxAchievementManager().AddCash(1234, "PayPal", CashType::randomType);
  for (auto _ : state) {
    // Make8PP is the event named by the document's event_with_rate rule, whose param is 100, and
    // PayPal is the document's only currency. Changing either there means changing this call.
    CanShowResult r = FxSdk::ShowCollectWithEvent("Make8PP", "PayPal");
    bench::Require(state, r.canShow, "a decision was refused");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ShowCollectWithEvent);

static void BM_ParseDefaultLikeConfiguration(benchmark::State& state) {
  engine::Log::SetConsole(false);
  std::string text = DOCUMENT;
  for (auto _ : state) {
    auto config = FxConfig::Parse(text);
    // The order matters: config is tested before it is dereferenced, and the rule pointer before
    // its items are counted. Four stands for g0 to g3.
    bench::Require(state, config && config->IsOK() && config->configVersion == "2026.03.1" && config->GetRule("PayPal") &&
                              config->GetRule("PayPal")->items.size() == 4,
                   "the document did not parse into its PayPal rules");
    benchmark::DoNotOptimize(config);
  }
  // Set after the loop, when the iteration count is final: 1,000 passes over 2,000 bytes would
  // report 2,000,000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDefaultLikeConfiguration);
