/*
 * Checks a new model's defaults, how a change of gems or cash reaches the meters on screen, and
 * the order OrderedIntMap keeps. RecordingMeter takes the place of a real meter: it is registered
 * while it lives and notes the values pushed to it. The number type picks the registry, so int32_t
 * meters hear of gems and float meters of cash.
 */
#include "persistence/DataGameModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "persistence/MeterRegistry.h"
#include "persistence/PersistenceFixture.h"

using persistence::DataGameModel;
using persistence::GemMeters;
using persistence::Meter;
using persistence::MeterRegistry;
using persistence::OrderedIntMap;

namespace {

template <class T>
struct RecordingMeter : Meter<T> {
  std::vector<T> values;
  std::function<void()> onUpdate;
  // Construction joins and destruction leaves, so a meter's scope within a test decides which
  // changes it sees.
  RecordingMeter() { MeterRegistry<T>::Join(this); }
  ~RecordingMeter() { MeterRegistry<T>::Leave(this); }
  void UpdateValue(T value, std::function<void()> onDone) override {
    // The model's setters must pass no completion callback.
    EXPECT_FALSE(onDone);
    // The value is stored before the hook runs, so it is on record even when the hook adds or
    // destroys meters.
    values.push_back(value);
    if (onUpdate) onUpdate();
  }
};

using DataGameModelTest = PersistenceFixture;

TEST_F(DataGameModelTest, ANewModelHasTheDefaults) {
  DataGameModel m;
  EXPECT_EQ(m.soundVolume, 1);
  EXPECT_EQ(m.vibrationVolume, 1);
  EXPECT_EQ(m.notificationVolume, 1);
  EXPECT_TRUE(m.paypalCurrentTime.empty());
  EXPECT_FALSE(m.paypalId);
  EXPECT_FALSE(m.playFabToken);
  EXPECT_EQ(m.lastLogin, TEST_NOW_TEXT);
}

TEST_F(DataGameModelTest, GemMovesEveryGemMeterOnlyWhenItChanges) {
  DataGameModel m;
  RecordingMeter<int32_t> a, b;
  RecordingMeter<float> cash;
  // A new model already has 0 gems, so this sets no meter moving.
  m.Gem(0);
  EXPECT_TRUE(a.values.empty());
  m.Gem(500);
  m.Gem(500);
  m.Gem(480);
  EXPECT_EQ(a.values, (std::vector<int32_t>{500, 480}));
  EXPECT_EQ(b.values, a.values);
  EXPECT_TRUE(cash.values.empty());
  EXPECT_EQ(m.Gem(), 480);
}

TEST_F(DataGameModelTest, PaypalMovesEveryCashMeterOnlyWhenItChanges) {
  DataGameModel m;
  RecordingMeter<float> a, b;
  RecordingMeter<int32_t> gems;
  m.Paypal(0.0f);
  m.Paypal(-0.0f);  // equal as floats
  m.Paypal(125.5f);
  m.Paypal(125.5f);
  EXPECT_EQ(a.values, (std::vector<float>{125.5f}));
  EXPECT_EQ(b.values, a.values);
  EXPECT_TRUE(gems.values.empty());
  EXPECT_EQ(m.Paypal(), 125.5f);
}

TEST_F(DataGameModelTest, AMeterThatLeavesOrJoinsDuringAnUpdateIsHandledSafely) {
  DataGameModel m;
  auto first = std::make_unique<RecordingMeter<int32_t>>();
  auto second = std::make_unique<RecordingMeter<int32_t>>();
  std::unique_ptr<RecordingMeter<int32_t>> late;
  // The first meter's update destroys the second (as a scene change would) and makes a new one.
  first->onUpdate = [&] {
    // Makes the hook act once. At Gem(20) the second meter is already gone, and replacing late
    // then would lose the meter under test.
    if (!second) return;
    second.reset();
    late = std::make_unique<RecordingMeter<int32_t>>();
  };
  m.Gem(10);
  EXPECT_EQ(first->values, (std::vector<int32_t>{10}));
  EXPECT_TRUE(late->values.empty()) << "a meter that joined during the update waits for the next change";
  m.Gem(20);
  EXPECT_EQ(late->values, (std::vector<int32_t>{20}));
}

TEST_F(DataGameModelTest, ResetAllEmptiesTheMeterRegistries) {
  RecordingMeter<int32_t> meter;
  // The meter is still alive here, so its destructor later calls Leave on a registry that no
  // longer holds it; Leave has to accept that.
  engine::Engine::ResetAll();
  EXPECT_FALSE(GemMeters::Contains(&meter));
}

// Setting slot 5 again changes it in place, while -1 loses its place when removed and returns at
// the end, giving 5, 3, -1.
TEST(OrderedIntMapTest, KeepsInsertionOrderThroughUpdatesAndRemovals) {
  OrderedIntMap map;
  map[5] = 50;
  map[-1] = 10;
  map[3] = 30;
  map[5] = 55;
  EXPECT_TRUE(map.Remove(-1));
  EXPECT_FALSE(map.Remove(-1));
  map[-1] = 11;
  std::vector<OrderedIntMap::Entry> entries(map.begin(), map.end());
  EXPECT_EQ(entries, (std::vector<OrderedIntMap::Entry>{{5, 55}, {3, 30}, {-1, 11}}));
  EXPECT_TRUE(map.ContainsKey(3));
  EXPECT_EQ(map.Find(4), nullptr);
}

}  // namespace
