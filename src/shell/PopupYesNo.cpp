#include "shell/PopupYesNo.h"

#include <utility>

namespace shell {

namespace {
void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Button captions are written in capitals, whatever case the caller gives ("No" beside "YES").
std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
}  // namespace

void PopupYesNo::ShowYesNo(const std::string& title, const std::string& content, Action onYes,
                           const std::string& yesBtnTxt, Action onNo, bool changeScene) {
  PopupYesNo* popup = CheckInstance();
  if (!popup) return;
  popup->_onYes = std::move(onYes);
  popup->_onNo = std::move(onNo);
  popup->Show(ConfirmType::YesNo, title, content, yesBtnTxt, changeScene);
}

void PopupYesNo::ShowOK(const std::string& title, const std::string& content, const std::string& okBtnTxt,
                        Action onOK, bool changeScene) {
  PopupYesNo* popup = CheckInstance();
  if (!popup) return;
  popup->_onOK = std::move(onOK);
  popup->Show(ConfirmType::Ok, title, content, okBtnTxt, changeScene);
}

// An OK notice shows its one button only: a yes or close button left on by an earlier question
// would offer actions the notice does not have.
void PopupYesNo::Show(ConfirmType type, const std::string& title, const std::string& content,
                      const std::string& yesTxt, bool changeScene) {
  // Set before Init, which picks the label to fill by this type.
  _type = type;
  _afterClose = nullptr;
  const bool question = type == ConfirmType::YesNo;
  SetShown(yesBtn, question);
  SetShown(closeBtn, question);
  SetShown(OKBtn, !question);
  Init(title, content, yesTxt, "No");
  Appear();
  ChangeScene = changeScene;
}

void PopupYesNo::Init(const std::string& title, const std::string& content, const std::string& yesTxt,
                      const std::string& noTxt) {
  if (titleTxt) titleTxt->text = title;
  if (contentTxt) contentTxt->text = content;
  if (NoBtnTxt) NoBtnTxt->text = Capitals(noTxt);
  engine::Text* yesLabel = _type == ConfirmType::Ok ? okBtnTxt : _type == ConfirmType::YesNo ? yesBtnTxt : nullptr;
  if (yesLabel) yesLabel->text = Capitals(yesTxt);
}

void PopupYesNo::OnYes() {
  if (GameStatics::Busy()) return;
  Action action = _type == ConfirmType::Ok ? _onOK : _onYes;
  if (ChangeScene) {
    if (action) action();
    return;
  }
  CloseThen(action);
}

void PopupYesNo::OnNo() {
  if (GameStatics::Busy()) return;
  CloseThen(_onNo);
}

void PopupYesNo::CloseThen(Action then) {
  _afterClose = std::move(then);
  Disappear();
}

// The answer first, then _onClose, each once.
void PopupYesNo::Closed() {
  // Both are taken out before either runs: an answer that opens this dialog again could otherwise
  // have its new _onClose run by this close.
  Action answer = std::exchange(_afterClose, nullptr);
  Action onClose = std::exchange(_onClose, nullptr);
  if (answer) answer();
  if (onClose) onClose();
}

}  // namespace shell
