// The cash-out, gem exchange and invite flows of a player, headless through the driver against
// the game's embedded rule server (and a rule server program of its own): redeeming an offer to
// a PayPal address and activating it with videos, the address checks, a refused review, no
// network, the processing countdown across a restart, the exchange and the invite codes. What
// the server stored is read back through `pipmerge-rules reviews`.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/Settings.h"
#include "economy/PopupCongratulationPaypal.h"
#include "economy/PopupExchange.h"
#include "economy/PopupExchangeContentCell.h"
#include "economy/PopupExchangeRedeem.h"
#include "economy/PopupExchangeRedeemCell.h"
#include "economy/PopupPaypal.h"
#include "economy/PopupPaypalCell.h"
#include "economy/PopupPaypalRedeem.h"
#include "engine/ui/TextInput.h"
#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Prefs.h"
#include "fx/Cashbacks.h"
#include "persistence/DataGameSave.h"
#include "shell/AdManager.h"
#include "shell/GameManager.h"
#include "support/CommandOutput.h"
#include "support/GameHarness.h"
#include "support/RulesProcess.h"

using persistence::DataGameSave;
using shell::AdManager;
using shell::GameManager;
using shell::Singleton;
using fx::Cashbacks;
using economy::PopupCongratulationPaypal;
using economy::PopupExchange;
using economy::PopupExchangeRedeem;
using economy::PopupPaypal;
using economy::PopupPaypalRedeem;
using economy::RedeemCell;

namespace {

constexpr const char* KEY = "qwertyuiop";

// A review the rule server has stored: address, item, value and reported balance.
struct StoredReview {
  std::string email, item;
  int value, amount;
};

class CashOut : public GameHarness {
 protected:
  double skipSeconds = 0;  // wall-clock time that passes before the next start

  // "embedded", or the address of a rule server of its own.
  virtual std::string RuleServer() { return "embedded"; }
  // Where the rule server keeps its reviews.
  virtual std::string ReviewsFile() { return DataFile("rules.db"); }
  void BeforeStart() override {
    Settings::Current().ruleServer = RuleServer();
    Settings::Current().signingKey = RuleServer() == "embedded" ? "" : KEY;
    if (skipSeconds != 0) engine::WallClock::AdvanceSeconds(skipSeconds);
  }
  void SetUp() override {
    GameHarness::SetUp();
    ReachHome();
  }
  void ReachHome() {
    for (int i = 0; i < 60 && (State()["scene"] != "Home" || State()["fxStatus"] != "FX_OPEN"); ++i) Ok("wait 0.25");
    ASSERT_EQ(State()["scene"], "Home");
    ASSERT_EQ(State()["fxStatus"], "FX_OPEN");
    Ok("wait 0.5");  // the home screen's meters are shown
  }
  // The stored reviews as `pipmerge-rules reviews` lists them.
  std::vector<StoredReview> Reviews() {
    std::vector<StoredReview> out;
    const std::string command =
        std::string(PIPMERGE_BINARY_DIR) + "/pipmerge-rules reviews --db '" + ReviewsFile() + "' 2>/dev/null";
    const CommandOutput listing = CommandOutput::Of(command);
    for (const std::string& line : listing.Lines()) {
      auto review = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(review.is_object()) << line;
      if (!review.is_object()) continue;
      out.push_back({review.value("email", ""), review.value("item_name", ""), review.value("item_value", -1),
                     review.value("amount", -1)});
    }
    EXPECT_EQ(listing.status, 0) << "an empty store lists nothing, and is no failure";
    return out;
  }
  // Opens the cash-out popup from Home and the redeem popup of offer `cell`, and submits `address`.
  void Redeem(int cell, const std::string& address) {
    Ok("press HomeScene.OnPaypal");
    Ok("wait 0.5");
    Ok("press PopupPaypalCell.OnRedeem " + std::to_string(cell));
    Ok("wait 0.2");
    Ok("type PopupPaypalRedeem.emailInput " + address);
    Ok("press PopupPaypalRedeem.OnRedeem");
  }
  // Until the popup shows and the animations beneath it have ended (buttons ignore presses
  // while one runs).
  void WaitForPopup(const std::string& name) {
    for (int i = 0; i < 40 && !Shown(name); ++i) Ok("wait 0.1");
    Ok("wait 0.5");
  }
  bool Shown(const std::string& name) {
    const nlohmann::json state = State();
    for (auto& p : state["popups"])
      if (p == name) return true;
    return false;
  }
  std::string CellStatus(int index) {
    const nlohmann::json state = State();
    for (auto& cell : state["cells"])
      if (cell["index"] == index) return cell["status"];
    return "";
  }
  nlohmann::json Alerts() { return State()["alerts"]; }

  void RedeemActivateAndRestart();
};

// Against a rule server running as a program of its own.
class CashOutOwnServer : public CashOut {
 protected:
  const std::string db =
      (std::filesystem::temp_directory_path() / ("pipmerge-cashout-" + std::to_string(getpid()) + ".db")).string();
  std::optional<RulesProcess> server;

  // The rules it serves: the shipped ones unless a fixture writes its own.
  virtual std::string ConfigPath() { return std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json"; }
  std::string RuleServer() override {
    if (!server) {
      std::filesystem::remove(db);
      server.emplace(std::vector<std::string>{"--db", db, "--config", ConfigPath(), "--threads", "4"}, KEY);
      if (!server->Start()) ADD_FAILURE() << server->Error();
    }
    return server->Url();
  }
  std::string ReviewsFile() override { return db; }
  void TearDown() override {
    CashOut::TearDown();
    server.reset();
    std::filesystem::remove(db);
  }
};

// The shipped rules with the first offer changed by Edit, served by a rule server of its own.
class EditedFirstOffer : public CashOutOwnServer {
 protected:
  const std::string config =
      (std::filesystem::temp_directory_path() / ("pipmerge-edited-rules-" + std::to_string(getpid()) + ".json")).string();
  virtual void Edit(nlohmann::json& offer) = 0;
  std::string ConfigPath() override {
    std::ifstream in(std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json");
    nlohmann::json rules = nlohmann::json::parse(in);
    Edit(rules["data"]["totalConfigs"][0]["item_config"][0]);
    std::ofstream(config) << rules.dump();
    return config;
  }
  void TearDown() override {
    CashOutOwnServer::TearDown();
    std::filesystem::remove(config);
  }
};

// The shipped balanced rules, served by a rule server of its own.
class BalancedRules : public CashOutOwnServer {
  std::string ConfigPath() override { return std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/balanced.json"; }
};

// Rules whose first offer is worth 550 cents: a whole $5, for 2,500 gems.
class OddOffer : public EditedFirstOffer {
  void Edit(nlohmann::json& offer) override { offer["value"] = "550"; }
};

// Rules whose first offer asks for no videos: it has no "ad_times" condition.
class OfferWithoutVideos : public EditedFirstOffer {
  void Edit(nlohmann::json& offer) override { offer["item_conditions"] = nlohmann::json::array(); }
};

// Such an offer shows its one state, the offer itself, and can be claimed, in the cash-out list
// and in the exchange alike; nothing of either popup lies over a button.
TEST_F(OfferWithoutVideos, ShowsOnlyItsOfferAndCanBeClaimed) {
  Ok("fixture cash 1200");
  Ok("fixture gems 6000");
  struct Case {
    const char* open;
    const char* popup;
    const char* redeem;
    const char* form;
    const char* closeForm;
    const char* close;
    RedeemCell* (*cell)();
  };
  for (const Case& c : {Case{"press HomeScene.OnPaypal", "PopupPaypal", "PopupPaypalCell.OnRedeem 0",
                             "PopupPaypalRedeem", "press PopupPaypalRedeem.OnClose", "press PopupPaypal.OnClose",
                             []() -> RedeemCell* { return PopupPaypal::Existing()->cells[0]; }},
                        Case{"press HomeScene.OnGem", "PopupExchange", "PopupExchangeRedeemCell.OnRedeem 0",
                             "PopupExchangeRedeem", "press PopupExchangeRedeem.OnClose", "press PopupExchange.OnClose",
                             []() -> RedeemCell* { return PopupExchange::Existing()->cells[0]; }}}) {
    SCOPED_TRACE(c.popup);
    Ok(c.open);
    WaitForPopup(c.popup);
    EXPECT_EQ(CellStatus(0), "OK");
    const auto layout = Run("layout");
    EXPECT_TRUE(layout["faults"].empty()) << layout["faults"].dump(2);
    RedeemCell* cell = c.cell();
    EXPECT_TRUE(cell->okGo->activeInHierarchy());
    EXPECT_FALSE(cell->videoGo->activeInHierarchy()) << "no videos to watch";
    EXPECT_FALSE(cell->congratulationGo->activeInHierarchy()) << "nothing done yet";
    const auto claimed = Run(std::string("press ") + c.redeem);
    EXPECT_EQ(claimed["ok"], true) << claimed.dump();
    WaitForPopup(c.form);
    EXPECT_EQ(State()["popups"].back(), c.form);
    Ok(c.closeForm);
    Ok("wait 0.5");
    Ok(c.close);
    Ok("wait 0.5");
  }
}

// With the balanced rules the cash features open with their offers, $1 to $10; an order of $1 is
// reviewed, taken from the balance and waits for its 150 videos.
TEST_F(BalancedRules, OpenTheCashFeaturesWithTheirOffersAndAnOrderWaitsForItsVideos) {
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  const char* amounts[] = {"$1", "$2", "$5", "$10"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PopupPaypal::Existing()->cells[i]->paypalBalanceTxt[0]->text, amounts[i]) << i;
  Ok("press PopupPaypal.OnClose");
  Ok("wait 0.5");
  Ok("fixture cash 150");
  Redeem(0, "player@example.com");
  WaitForPopup("PopupCongratulationPaypal");
  const auto reviews = Reviews();
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].item, "g0");
  EXPECT_EQ(reviews[0].value, 100);
  EXPECT_EQ(State()["cashCents"], 50);
  Ok("press PopupCongratulationPaypal.OnOK");
  Ok("wait 0.5");
  EXPECT_EQ(CellStatus(0), "WatchVideo");
  EXPECT_EQ(PopupPaypal::Existing()->cells[0]->watchVideoTxt->text,
            "You must watch <color=#EE01FA>150</color> videos to activate order");
}

TEST_F(OddOffer, ShowsWholeDollarsAndOpensOnlyWithTheFullAmount) {
  Ok("fixture cash 549");
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  auto* cell = PopupPaypal::Existing()->cells[0];
  EXPECT_EQ(cell->paypalBalanceTxt[0]->text, "$5");
  EXPECT_FALSE(cell->redeembtnStatus->interactable);
  Ok("press PopupPaypalCell.OnRedeem 0");
  Ok("wait 0.2");
  EXPECT_FALSE(Shown("PopupPaypalRedeem")) << "549 cents do not cover 550";
  Ok("press PopupPaypal.OnClose");
  Ok("wait 0.5");

  Ok("fixture cash 1");
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  EXPECT_TRUE(cell->redeembtnStatus->interactable);
  Ok("press PopupPaypalCell.OnRedeem 0");
  Ok("wait 0.2");
  ASSERT_TRUE(Shown("PopupPaypalRedeem"));
  EXPECT_EQ(PopupPaypalRedeem::Existing()->paypalTxt->text, "$5");
  Ok("press PopupPaypalRedeem.OnClose");
  Ok("press PopupPaypal.OnClose");
  Ok("wait 0.5");

  Ok("press HomeScene.OnGem");
  Ok("wait 0.5");
  auto* offer = PopupExchange::Existing()->cells[0];
  EXPECT_EQ(offer->balance, 5);
  EXPECT_EQ(offer->gemValue, 2500);
  EXPECT_EQ(offer->gemTxt->text, "2,500");
}

TEST_F(CashOut, ARedeemedOfferIsReviewedPaidOutOnceAndCountsDown) { RedeemActivateAndRestart(); }
TEST_F(CashOutOwnServer, ARedeemedOfferIsReviewedPaidOutOnceAndCountsDown) { RedeemActivateAndRestart(); }

void CashOut::RedeemActivateAndRestart() {
  Ok("fixture cash 1200");
  ASSERT_EQ(State()["cashCents"], 1200);
  Redeem(0, "player@example.com");
  WaitForPopup("PopupCongratulationPaypal");
  ASSERT_TRUE(Shown("PopupCongratulationPaypal")) << State().dump();

  auto reviews = Reviews();
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].email, "player@example.com");
  EXPECT_EQ(reviews[0].item, "g0");
  EXPECT_EQ(reviews[0].value, 1000);
  EXPECT_EQ(reviews[0].amount, 1200) << "the balance the game reported";
  EXPECT_EQ(State()["cashCents"], 200) << "exactly the offer's cents, not one more";

  auto* congratulation = PopupCongratulationPaypal::Existing();
  ASSERT_NE(congratulation, nullptr);
  EXPECT_EQ(congratulation->processTxt->text, "72 : 00 : 00");
  Ok("wait 1");
  EXPECT_EQ(congratulation->processTxt->text, "71 : 59 : 59");

  Ok("press PopupCongratulationPaypal.OnOK");
  Ok("wait 0.5");
  EXPECT_EQ(CellStatus(0), "WatchVideo");
  EXPECT_EQ(CellStatus(1), "OK");
  EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item0", 0), 1);

  // Item g0 asks for 3 videos; a video closed early does not count.
  Ok("ad early");
  Ok("press PopupPaypalCell.OnVideo 0");
  Ok("wait 8");
  EXPECT_EQ(DataGameSave::data->paypalRedeemVideoWatched[0], 0);
  Ok("ad complete");
  for (int watched = 1; watched <= 3; ++watched) {
    EXPECT_EQ(CellStatus(0), "WatchVideo") << watched;
    Ok("press PopupPaypalCell.OnVideo 0");
    for (int i = 0; i < 100 && DataGameSave::data->paypalRedeemVideoWatched[0] < watched; ++i) Ok("wait 0.1");
    EXPECT_EQ(DataGameSave::data->paypalRedeemVideoWatched[0], watched);
    Ok("wait 1.5");  // the next video loads
  }
  EXPECT_TRUE(Alerts().empty()) << Alerts().dump();
  EXPECT_EQ(CellStatus(0), "Congratulation");
  // Its claim control looks the offer over again, and it stays done.
  const auto claimed = Run("offer PopupPaypal g0 claim");
  EXPECT_EQ(claimed["ok"], true) << claimed.dump();
  EXPECT_EQ(claimed["status"], "Congratulation");
  // Done for good: after a crash and a new start it shows so again.
  Restart();
  ReachHome();
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  EXPECT_EQ(CellStatus(0), "Congratulation");
  EXPECT_EQ(State()["cashCents"], 200);
}

TEST_F(CashOut, AGiftVideoCountsForTheFirstWaitingOfferAtItsNextShowing) {
  Ok("fixture cash 1200");
  Redeem(0, "player@example.com");
  WaitForPopup("PopupCongratulationPaypal");
  Ok("press PopupCongratulationPaypal.OnOK");
  Ok("wait 0.5");
  Ok("press PopupPaypal.OnClose");
  Ok("wait 0.5");
  GameManager::Instance()->AddValuesToAdvt();  // what a collected cash gift does
  EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item_video0", 0), 1);
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  EXPECT_EQ(DataGameSave::data->paypalRedeemVideoWatched[0], 1);
  EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item_video0", 0), 0) << "counted once";
  auto* cell = PopupPaypal::Existing()->cells[0];
  EXPECT_EQ(cell->watchVideoTxt->text, "You must watch <color=#EE01FA>2</color> videos to activate order");
  EXPECT_EQ(CellStatus(0), "WatchVideo");
}

TEST_F(CashOut, AddressesThatAreNotPlainMailAddressesAreRefusedBeforeAnyReview) {
  Ok("fixture cash 1200");
  struct Case {
    std::string address, title, message;
  } cases[] = {
      {"", "Warning", "Paypal ID cannot be blank!"},
      {"Name <a@b.co>", "Error", "This email is not valid!"},
      {"a@b.co ", "Error", "This email is not valid!"},
      {"abc", "Error", "This email is not valid!"},
  };
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  Ok("press PopupPaypalCell.OnRedeem 0");
  for (const auto& c : cases) {
    auto* field = engine::TextInput::FindByField("PopupPaypalRedeem.emailInput");
    ASSERT_NE(field, nullptr);
    field->SetText(c.address);  // as typed: the driver's line would lose a trailing blank
    Ok("press PopupPaypalRedeem.OnRedeem");
    Ok("wait 0.5");
    auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << "\"" << c.address << "\"";
    EXPECT_EQ(alerts[0]["title"], c.title) << "\"" << c.address << "\"";
    EXPECT_EQ(alerts[0]["message"], c.message) << "\"" << c.address << "\"";
    Ok("alert ok");
    EXPECT_TRUE(Shown("PopupPaypalRedeem"));
  }
  EXPECT_TRUE(Reviews().empty());
  EXPECT_EQ(State()["cashCents"], 1200);
}

TEST_F(CashOut, WithoutNetworkNothingIsSent) {
  Ok("fixture cash 1200");
  Ok("network off");
  Redeem(0, "player@example.com");
  Ok("wait 1");
  auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["title"], "Internet Needed");
  EXPECT_EQ(alerts[0]["message"], "Make sure you have internet connection to redeem!");
  EXPECT_TRUE(Reviews().empty());
  EXPECT_EQ(State()["cashCents"], 1200);
  EXPECT_TRUE(Shown("PopupPaypalRedeem"));
}

TEST_F(CashOut, ARefusedReviewKeepsThePopupAndTheCash) {
  Ok("fixture cash 1200");
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  // The $20 offer's button stays closed with $12, and a press changes nothing...
  Ok("press PopupPaypalCell.OnRedeem 1");
  Ok("wait 0.2");
  EXPECT_FALSE(Shown("PopupPaypalRedeem"));
  // ...so the server's own check is reached from the redeem popup itself.
  PopupPaypalRedeem::Show(20, 1);
  Ok("type PopupPaypalRedeem.emailInput player@example.com");
  Ok("press PopupPaypalRedeem.OnRedeem");
  for (int i = 0; i < 30 && Alerts().empty(); ++i) Ok("wait 0.1");
  auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["title"], "Error");
  EXPECT_EQ(alerts[0]["message"], "Cannot redeem right now, please try later!");
  EXPECT_TRUE(Shown("PopupPaypalRedeem"));
  EXPECT_FALSE(Shown("PopupCongratulationPaypal"));
  EXPECT_TRUE(Reviews().empty());
  EXPECT_EQ(State()["cashCents"], 1200);
  EXPECT_EQ(engine::Prefs::GetInt("VLX_Paypal_item1", 0), 0);
}

TEST_F(CashOut, TheCountdownResumesAfterAQuitAndTheTimeAway) {
  Ok("fixture cash 1200");
  Redeem(0, "player@example.com");
  WaitForPopup("PopupCongratulationPaypal");
  Ok("press PopupCongratulationPaypal.OnOK");
  Ok("wait 10");
  Ok("app quit");
  skipSeconds = 3600;
  Restart();
  ReachHome();
  const int left = GameManager::Instance()->paypal_duration[0];
  // 72 h less the hour away, less the seconds of play since the order (a few, in either run).
  EXPECT_LE(left, 259200 - 3600 - 10);
  EXPECT_GE(left, 259200 - 3600 - 30);
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  EXPECT_EQ(CellStatus(0), "WatchVideo") << "the order survived the restart";
  EXPECT_EQ(State()["cashCents"], 200);
}

// The exchange's "You have" shows the gems of the moment, also when they change while it is open.
TEST_F(CashOut, TheExchangeTakesExactlyItsGemsAndPaysItsDollars) {
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  ASSERT_NE(bridge, nullptr);
  Ok("fixture gems 4999");
  Ok("press HomeScene.OnGem");
  Ok("wait 0.5");
  const auto youHave = [] { return PopupExchange::Existing()->rateCell->availableTxt->text; };
  EXPECT_EQ(youHave(), "4999");
  Ok("press PopupExchangeRedeemCell.OnRedeem 0");
  Ok("press PopupExchangeRedeem.OnRedeem");
  auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["title"], "Not Enough Diamonds");
  EXPECT_EQ(alerts[0]["message"], "Sorry, you don't have enough diamonds!");
  Ok("alert ok");
  EXPECT_EQ(State()["gems"], 4999);
  EXPECT_EQ(State()["cashCents"], 0);

  Ok("press PopupExchangeRedeem.OnClose");
  Ok("wait 0.5");
  Ok("fixture gems 5000");
  EXPECT_EQ(youHave(), "5000");
  const float fixedBefore = bridge->GetFixCash();
  Ok("press PopupExchangeRedeemCell.OnRedeem 0");
  Ok("press PopupExchangeRedeem.OnRedeem");
  Ok("wait 0.5");
  auto state = State();
  EXPECT_EQ(state["gems"], 0);
  EXPECT_EQ(bridge->GetFixCash() - fixedBefore, 1000) << "$10 for 5,000 gems";
  // The bridge's event grants the rules' exchange bonus on top, as random cash.
  EXPECT_EQ(state["cashCents"].get<float>(), bridge->GetCash());
  EXPECT_GE(state["cashCents"].get<float>(), 1000);
  EXPECT_EQ(bridge->GetAchievement("gem"), 0) << "the engine's gem counter hears the spent gems too";
  EXPECT_FALSE(Shown("PopupExchangeRedeem"));
  EXPECT_TRUE(Shown("PopupExchange"));
  EXPECT_EQ(youHave(), "0") << "the spent gems are gone from the exchange too";
}

// The state's ledger books every cent by where it came from and every cash-out by its item, and
// its sums are the engine's own counters: collected = balance + paid out.
TEST_F(CashOut, TheLedgerBooksEachCentByItsSourceAndEachCashOutByItsItem) {
  Ok("fixture cash 1200");
  Ok("fixture gems 5000");
  Ok("press HomeScene.OnGem");
  Ok("wait 0.5");
  Ok("press PopupExchangeRedeemCell.OnRedeem 0");
  Ok("press PopupExchangeRedeem.OnRedeem");
  Ok("wait 0.5");
  Ok("press PopupExchange.OnClose");
  Ok("wait 0.5");
  const double beforeCashOut = State()["ledger"]["balance"].get<double>();
  Redeem(1, "player@example.com");  // the second offer, $20: two offers are affordable
  WaitForPopup("PopupCongratulationPaypal");
  ASSERT_TRUE(Shown("PopupCongratulationPaypal")) << State().dump();

  const auto ledger = State()["ledger"];
  const auto& collected = ledger["collected"];
  EXPECT_EQ(collected["other"], nlohmann::json::parse(R"({"cents":1200.0,"count":1})"));
  EXPECT_EQ(collected["exchange"], nlohmann::json::parse(R"({"cents":1000.0,"count":1})"));
  EXPECT_EQ(collected["gift"]["count"], 0);
  const double event = collected["event"]["cents"].get<double>();
  EXPECT_EQ(beforeCashOut, 2200 + event) << "the exchange's own verdict is booked apart";
  ASSERT_EQ(ledger["cashOuts"].size(), 1u);
  const auto& cashOut = ledger["cashOuts"][0];
  EXPECT_EQ(cashOut["item"], "g1");
  EXPECT_EQ(cashOut["itemValue"], 2000);
  EXPECT_EQ(cashOut["cents"], 2000);
  EXPECT_EQ(ledger["reviewIds"], nlohmann::json::array({cashOut["reviewId"]}));
  EXPECT_EQ(ledger["balance"], beforeCashOut - 2000);
  EXPECT_EQ(ledger["collections"], 2 + collected["event"]["count"].get<int>());
  const auto reviews = Reviews();
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].item, "g1");
}

// `offer` presses an offer's control by its item: once the first offer is taken its redeem button
// is gone, and counting the visible buttons would land on another offer than the one named.
TEST_F(CashOut, AnOfferIsPressedByItsItemWhateverOtherOffersShow) {
  Ok("fixture cash 3000");
  Ok("press HomeScene.OnPaypal");
  Ok("wait 0.5");
  auto redeem = [&](const std::string& item) {
    const auto answer = Run("offer PopupPaypal " + item + " redeem");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    Ok("wait 0.2");
    ASSERT_TRUE(Shown("PopupPaypalRedeem"));
    Ok("type PopupPaypalRedeem.emailInput player@example.com");
    Ok("press PopupPaypalRedeem.OnRedeem");
    WaitForPopup("PopupCongratulationPaypal");
    Ok("press PopupCongratulationPaypal.OnOK");
    Ok("wait 0.5");
  };
  redeem("g0");
  EXPECT_EQ(CellStatus(0), "WatchVideo");
  redeem("g1");
  const auto reviews = Reviews();
  ASSERT_EQ(reviews.size(), 2u);
  EXPECT_EQ(reviews[0].item, "g0");
  EXPECT_EQ(reviews[1].item, "g1");
  EXPECT_EQ(State()["ledger"]["cashOuts"][1]["item"], "g1");
  EXPECT_EQ(State()["cashCents"], 0);

  struct Case {
    std::string line, error;
  };
  const Case refused[] = {
      {"offer PopupPaypal g0 redeem", "offer: the offer of item \"g0\" shows no redeem control (WatchVideo)"},
      {"offer PopupPaypal g9 redeem", "offer: PopupPaypal has no offer of item \"g9\""},
      {"offer PopupPaypal g0 spin", "offer: the control must be redeem, video or claim, got \"spin\""},
      {"offer PopupExchange g0 redeem", "offer: PopupExchange is not shown"},
      {"offer PopupGiftReward g0 redeem", "offer: no offers in \"PopupGiftReward\""},
      {"offer PopupPaypal g0", "offer: usage: offer PopupPaypal|PopupExchange ITEM redeem|video|claim"},
  };
  for (const Case& c : refused) {
    const auto answer = Run(c.line);
    EXPECT_EQ(answer["ok"], false) << c.line;
    EXPECT_EQ(answer["error"], c.error) << c.line;
  }
  // The video control of the taken offer plays its activation video.
  const auto video = Run("offer PopupPaypal g1 video");
  EXPECT_EQ(video["ok"], true) << video.dump();
  EXPECT_EQ(State()["advert"]["kind"], "rewardedVideo");
}

// The exchange's gem count stays in front of the form opened from it; the form's title ribbon
// lies clearly below it.
TEST_F(CashOut, TheExchangeFormLiesClearOfTheGemCountInFrontOfIt) {
  Ok("press HomeScene.OnGem");
  WaitForPopup("PopupExchange");
  Ok("press PopupExchangeRedeemCell.OnRedeem 0");
  WaitForPopup("PopupExchangeRedeem");
  const engine::Rect gems = PopupExchange::Existing()->headerGem->transform().WorldBounds();
  engine::GameObject* ribbon = PopupExchangeRedeem::Existing()->gameObject()->FindChild("Panel/Ribbon");
  ASSERT_NE(ribbon, nullptr);
  const engine::Rect title = ribbon->transform().WorldBounds();
  EXPECT_GE(gems.y - (title.y + title.h), 24) << "reference pixels between the gem count and the title";
}

TEST_F(CashOut, TheInvitePopupWarnsOfABlankCodeAndCopiesAGivenOne) {
  Ok("press HomeScene.OnSetting");
  Ok("wait 0.5");
  Ok("press PopupSetting.OnInvite");
  Ok("wait 0.5");
  ASSERT_TRUE(Shown("PopupInvite"));
  for (const char* handler : {"PopupInvite.OnCopy", "PopupInvite.OnInvite"}) {
    Ok(std::string("press ") + handler);
    auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << handler;
    EXPECT_EQ(alerts[0]["title"], "Warning") << handler;
    EXPECT_EQ(alerts[0]["message"], "Promo Code cannot be blank") << handler;
    Ok("alert ok");
  }
  EXPECT_EQ(engine::Clipboard::GetText(), "");
  Ok("type PopupInvite.promoCodeInput FRIEND42");
  Ok("press PopupInvite.OnCopy");
  EXPECT_EQ(engine::Clipboard::GetText(), "FRIEND42");
  EXPECT_EQ(Alerts()[0]["title"], "Success");
  EXPECT_EQ(Alerts()[0]["message"], "Promo Code copy to clipboard!");
  Ok("alert ok");

  // Submitted codes, in this order: the SDK answers each after a round trip.
  std::string own;
  AdManager::Instance()->Invite_Create([&own](const std::string& code) { own = code; }, nullptr);
  Ok("wait 0.5");
  ASSERT_FALSE(own.empty());
  const struct {
    std::string code, title, message;
  } cases[] = {
      {"ABC12", "Invite Failed", "Invalid invite code."},
      {"ABCDEFGHJKLMN", "Invite Failed", "Invalid invite code."},
      {"ABC-123", "Invite Failed", "Invalid invite code."},
      {own, "Invite Failed", "You cannot use your own invite code."},
      {"friend2026", "Success", "Invite success!"},
      {"OTHER1", "Invite Failed", "An invite code was already used."},
  };
  for (const auto& c : cases) {
    Ok("type PopupInvite.promoCodeInput " + c.code);
    Ok("press PopupInvite.OnInvite");
    Ok("wait 0.5");
    auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << c.code;
    EXPECT_EQ(alerts[0]["title"], c.title) << c.code;
    EXPECT_EQ(alerts[0]["message"], c.message) << c.code;
    Ok("alert ok");
  }
}

}  // namespace
