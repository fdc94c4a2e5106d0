#include "app/driver/UiCommands.h"

#include "app/driver/AutomationDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"

namespace {
bool IsWithin(const engine::GameObject* hit, const engine::GameObject* root) {
  for (; hit; hit = hit->parent())
    if (hit == root) return true;
  return false;
}

engine::Renderer& HeadlessRenderer() {
  static engine::Renderer renderer{engine::Canvas::DrawAll};
  return renderer;
}
}  // namespace

void RegisterUiCommands(AutomationDriver& d) {
  d.Register("press", [&d](const DriverLine& l) {
    if (l.args.size() != 1) throw DriverError("usage: press Class.Method");
    engine::Button* button = engine::Button::FindByHandler(l.args[0]);
    if (!button) throw DriverError("no visible button runs " + l.args[0]);
    engine::Vec2 at = button->transform().WorldBounds().Center();
    engine::GameObject* hit = engine::EventSystem::Get().Raycast(at);
    if (!IsWithin(hit, button->gameObject()))
      throw DriverError("the button of " + l.args[0] + " is covered by \"" + (hit ? hit->name() : "nothing") + "\"");
    engine::EventSystem::Get().PointerDown(at);
    d.runner().RunFrames(1);
    engine::EventSystem::Get().PointerUp(at);
    d.runner().RunFrames(1);
    return AutomationDriver::Ok();
  });
  d.Register("type", [](const DriverLine& l) {
    if (l.args.empty()) throw DriverError("usage: type Class.field TEXT");
    engine::TextInput* input = engine::TextInput::FindByField(l.args[0]);
    if (!input) throw DriverError("no text field " + l.args[0]);
    auto after = l.rest.find(l.args[0]) + l.args[0].size();
    std::string text = l.rest.substr(after);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    input->SetText(text);
    return AutomationDriver::Ok();
  });
  d.Register("screenshot", [](const DriverLine& l) {
    if (l.rest.empty()) throw DriverError("usage: screenshot FILE");
    if (!HeadlessRenderer().Screenshot(l.rest)) throw DriverError("cannot write \"" + l.rest + "\"");
    return AutomationDriver::Ok();
  });
}
