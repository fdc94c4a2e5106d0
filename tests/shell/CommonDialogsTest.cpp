// The common dialogs in a running game, pressed through the driver.
#include <string>
#include <vector>

#include "persistence/DataGameSave.h"
#include "shell/PopupSetting.h"
#include "shell/PopupYesNo.h"
#include "shell/Scenes.h"
#include "shell/popupnointernet.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;
using shell::ConfirmType;
using shell::PopupSetting;
using shell::PopupYesNo;
using shell::Popups;
using shell::SceneName;
using shell::Scenes;
using shell::popupnointernet;

namespace {

// Each case shows a dialog through its static Show call, waits for it to open, presses a handler
// by name with Ok, waits for it to close, then checks the callbacks, flags and list of open
// popups. The waits are tied to the animation lengths: at the popups' speeds a show lasts about
// 0.43 s and a close about 0.15 s, hence 0.6 and 0.3.
class CommonDialogsTest : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    DataGameSave::data->isTutorialDone = true;
    Ok("scene Play");  // a scene with the popup layers
    Ok("frames 2");
  }
};

TEST_F(CommonDialogsTest, YesRunsTheActionOfTheDialogsType) {
  std::vector<std::string> ran;
  auto record = [&](const char* what) { return [&ran, what] { ran.push_back(what); }; };
  PopupYesNo::ShowYesNo("Quit?", "Leave the game?", record("yes"), "Leave", record("no"));
  Ok("wait 0.6");
  PopupYesNo* dialog = PopupYesNo::_Instance.get();
  EXPECT_EQ(dialog->GetConfirmType(), ConfirmType::YesNo);
  // Button captions in capitals, as every button writes them, whatever case the caller gives.
  EXPECT_EQ(dialog->yesBtnTxt->text, "LEAVE");
  EXPECT_EQ(dialog->NoBtnTxt->text, "NO");
  EXPECT_FALSE(dialog->OKBtn->activeSelf());
  Ok("press PopupYesNo.OnYes");
  EXPECT_TRUE(ran.empty()) << "the action waits for the close";
  Ok("wait 0.3");
  EXPECT_EQ(ran, std::vector<std::string>{"yes"});
  EXPECT_EQ(Popups(), nlohmann::json::array());

  PopupYesNo::ShowOK("Done", "Saved.", "Great", record("ok"));
  Ok("wait 0.6");
  EXPECT_EQ(PopupYesNo::_Instance.get(), dialog);
  EXPECT_EQ(dialog->okBtnTxt->text, "GREAT");
  EXPECT_FALSE(dialog->yesBtn->activeSelf());
  Ok("press PopupYesNo.OnYes");
  Ok("wait 0.3");
  EXPECT_EQ(ran, (std::vector<std::string>{"yes", "ok"}));

  // With ChangeScene the action runs at once and the dialog stays for the scene change.
  PopupYesNo::ShowOK("Go", "Off we go.", "OK", record("scene"), true);
  Ok("wait 0.6");
  Ok("press PopupYesNo.OnYes");
  EXPECT_EQ(ran.back(), "scene");
  EXPECT_EQ(Popups(), nlohmann::json::array({"PopupYesNo"}));
}

TEST_F(CommonDialogsTest, NoClosesThenRunsNo) {
  int no = 0, closed = 0;
  PopupYesNo::ShowYesNo("Quit?", "Leave?", [] {}, "Yes", [&] { ++no; });
  PopupYesNo::_Instance->_onClose = [&] { ++closed; };
  Ok("wait 0.6");
  Ok("press PopupYesNo.OnNo");
  Ok("wait 0.3");
  EXPECT_EQ(no, 1);
  EXPECT_EQ(closed, 1);
  // This second round sets no _onClose, so a callback left over from the first would raise
  // `closed` to 2.
  PopupYesNo::ShowYesNo("Again?", "", [] {}, "Yes", [] {});
  Ok("wait 0.6");
  Ok("press PopupYesNo.OnNo");
  Ok("wait 0.3");
  EXPECT_EQ(closed, 1) << "_onClose runs once";
}

// A settings popup shown again is the same object; the no-connection notice under it comes
// back when it closes, and shows only once however often it is asked for.
TEST_F(CommonDialogsTest, ReuseStackingAndShowOnce) {
  popupnointernet::Show();
  Ok("wait 0.6");
  popupnointernet::Show();
  EXPECT_EQ(Popups(), nlohmann::json::array({"popupnointernet"}));
  PopupSetting::Show();
  Ok("wait 0.6");
  PopupSetting* first = PopupSetting::_Instance.get();
  EXPECT_EQ(Popups(), nlohmann::json::array({"popupnointernet", "PopupSetting"}));
  Ok("press PopupSetting.OnClose");
  Ok("wait 0.3");
  EXPECT_EQ(Popups(), nlohmann::json::array({"popupnointernet"}));
  // The returning notice needs its time to open again before its button is pressed.
  Ok("wait 0.6");
  Ok("press popupnointernet.OnGotIt");
  Ok("wait 0.3");
  EXPECT_EQ(Popups(), nlohmann::json::array());
  EXPECT_FALSE(popupnointernet::_Instance->isShown);
  PopupSetting::Show();
  EXPECT_EQ(PopupSetting::_Instance.get(), first);
}

TEST_F(CommonDialogsTest, SettingsTutorialButtonRestartsTheTutorial) {
  PopupSetting::Show();
  Ok("wait 0.6");
  // SetUp left isTutorialDone true, so the false below can only come from this press.
  Ok("press PopupSetting.OnTutorial");
  EXPECT_FALSE(DataGameSave::data->isTutorialDone);
  EXPECT_EQ(Scenes::Current, SceneName::Tutorial);
}

}  // namespace
