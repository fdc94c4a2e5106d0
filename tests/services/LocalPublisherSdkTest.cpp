// The desktop's publisher SDK: attribution shortly after initialisation, a kept player id, and
// custom events in the analytics sink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "../platform/TempDataDir.h"
#include "engine/backend/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/core/Time.h"
#include "services/LocalPublisherSdk.h"

namespace {
// Resetting the engine on both sides of each test keeps coroutines, time and preferences from
// leaking between tests; the fresh data folder keeps a stored player id or an analytics file from
// being found by the next one.
class LocalSdk : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    FreshDataDir();
  }
  void TearDown() override { engine::Engine::ResetAll(); }
  // Steps of 1/60 s, with the frame count cut to a whole number: 1 second gives 60 frames.
  static void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::Engine::Frame(1 / 60.f);
  }
};
}  // namespace

TEST_F(LocalSdk, AttributionArrivesShortlyAfterInitialisationAndReachesLateListeners) {
  struct Case {
    std::string mediaSource;
    PublisherStringMap data;
  };
  const Case cases[] = {{"", {{"af_status", "Organic"}}},
                        {"fb_ads", {{"af_status", "Non-organic"}, {"media_source", "fb_ads"}}}};
  for (const auto& c : cases) {
    auto sdk = std::make_shared<LocalPublisherSdk>(c.mediaSource);
    std::vector<PublisherStringMap> heard;
    sdk->SetAttributionListener([&](const PublisherStringMap& d) { heard.push_back(d); });
    RunSeconds(1);
    EXPECT_TRUE(heard.empty()) << "nothing before the SDK is initialised";
    int successes = 0;
    sdk->Initialize([&] { ++successes; }, nullptr);
    // The second call must report success again without starting a second attribution delivery,
    // which the single entry in `heard` checks further down.
    sdk->Initialize([&] { ++successes; }, nullptr);
    EXPECT_EQ(successes, 2);
    // With the scale at zero, game time stands still, so the delivery arrives only if its delay
    // counts unscaled time. The scale is static and has to be put back before the next case.
    engine::Time::timeScale = 0;  // a paused game still hears it
    RunSeconds(LocalPublisherSdk::ATTRIBUTION_DELAY_SECONDS + 0.1f);
    engine::Time::timeScale = 1;
    ASSERT_EQ(heard.size(), 1u) << c.mediaSource;
    EXPECT_EQ(heard[0], c.data);

    // No frame runs between setting this listener and the check, so the data must be delivered
    // inside SetAttributionListener itself. The optional tells a listener never called from one
    // called with an empty map.
    std::optional<PublisherStringMap> late;
    sdk->SetAttributionListener([&](const PublisherStringMap& d) { late = d; });
    EXPECT_EQ(late, c.data) << "a listener set afterwards hears the data at once";
  }
}

TEST_F(LocalSdk, ThePlayerIdIsKeptAndEventsGoToTheAnalyticsFile) {
  LocalPublisherSdk sdk;
  const std::string id = sdk.GetPlayerId();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(sdk.GetPlayerId(), id);
  // Reset and Load stand in for a restart. A new SDK object is asked afterwards, so the id cannot
  // come from a member of the first one.
  engine::Prefs::Reset();
  engine::Prefs::Load();
  EXPECT_EQ(LocalPublisherSdk().GetPlayerId(), id) << "the id outlives the run";

  sdk.LogCustomEvent("fx_open", {{"is_open", "1"}});
  // The file is read while `sdk` still lives, so the event has to be written out by the time
  // LogCustomEvent returns.
  std::ifstream file(engine::DataDir::File("analytics.jsonl"));
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  auto event = nlohmann::json::parse(line);
  EXPECT_EQ(event["event"], "fx_open");
  // Parameter values stay strings in the file: "1" does not turn into a number.
  EXPECT_EQ(event["params"], (nlohmann::json{{"is_open", "1"}}));
}
