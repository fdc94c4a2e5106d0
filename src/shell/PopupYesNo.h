#pragma once
// The generic confirmation dialog, on the top layer: an OK notice or a yes/no question.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/ConfirmType.h"
#include "shell/PopupOf.h"

namespace shell {

class PopupYesNo : public PopupOf<PopupYesNo> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Yes No/Popup Yes No";
  static constexpr const char* CLASS_NAME = "PopupYesNo";
  static engine::GameObject* Layer() { return CanvasPopup3(); }
  using Action = std::function<void()>;

  engine::Text* titleTxt = nullptr;
  engine::Text* contentTxt = nullptr;
  engine::Text* okBtnTxt = nullptr;
  engine::Text* yesBtnTxt = nullptr;
  engine::Text* NoBtnTxt = nullptr;
  engine::GameObject* closeBtn = nullptr;
  engine::GameObject* OKBtn = nullptr;
  engine::GameObject* yesBtn = nullptr;
  // The action of yes (or OK) changes the scene: it runs at once and the dialog stays, as the
  // scene change removes it.
  bool ChangeScene = false;

  static void ShowYesNo(const std::string& title, const std::string& content, Action onYes,
                        const std::string& yesBtnTxt, Action onNo, bool changeScene = false);
  static void ShowOK(const std::string& title, const std::string& content, const std::string& okBtnTxt,
                     Action onOK, bool changeScene = false);

  void Init(const std::string& title, const std::string& content, const std::string& yesTxt,
            const std::string& noTxt);
  void OnYes();
  void OnNo();
  void Closed() override;
  ConfirmType GetConfirmType() const { return _type; }

 private:
  ConfirmType _type = ConfirmType::Ok;
  Action _onYes, _onNo, _onOK;
  Action _afterClose;  // the answer's action, run when the close completes
  // Sets the buttons for `type`, fills the texts and shows the dialog.
  void Show(ConfirmType type, const std::string& title, const std::string& content, const std::string& yesTxt,
            bool changeScene);
  // Closes, then runs `then` once the close has completed.
  void CloseThen(Action then);
};

}  // namespace shell
