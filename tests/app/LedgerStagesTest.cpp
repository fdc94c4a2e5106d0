// The ledger's cash-out slots: each slot's stage as the game keeps it in its preferences, in the
// full ledger the driver reports and in the marks the simulator compares between two looks.
#include <string>

#include "app/driver/LedgerReport.h"
#include "engine/platform/Prefs.h"
#include "support/GameHarness.h"

namespace {

class LedgerStages : public GameHarness {};

TEST_F(LedgerStages, EachSlotReportsItsOwnStage) {
  Ok("wait 1");
  // Slot 0 without an order, 1 accepted (videos owed), 2 activated, 3 accepted.
  const int kept[] = {0, 1, -1, 1};
  for (int slot = 1; slot < 4; ++slot) engine::Prefs::SetInt("VLX_Paypal_item" + std::to_string(slot), kept[slot]);
  const nlohmann::json offers = State()["ledger"]["offers"];
  ASSERT_EQ(offers.size(), 4u);
  const char* names[] = {"none", "accepted", "activated", "accepted"};
  const LedgerMarks marks = ReadLedgerMarks();
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(offers[slot]["slot"], slot);
    EXPECT_EQ(offers[slot]["stage"], names[slot]) << "slot " << slot;
    EXPECT_EQ(marks.stages[slot], kept[slot]) << "slot " << slot;
  }
  // A stage that moves shows at the next look.
  engine::Prefs::SetInt("VLX_Paypal_item1", -1);
  EXPECT_EQ(State()["ledger"]["offers"][1]["stage"], "activated");
  EXPECT_EQ(ReadLedgerMarks().stages[1], -1);
}

}  // namespace
