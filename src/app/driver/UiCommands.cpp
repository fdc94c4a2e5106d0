/*
 * Registers the driver commands that press buttons, fill text fields, check the layout and save
 * screenshots. Each handler checks its arguments, finds its target by name and returns an Ok
 * answer, with extra fields where there is something to tell; bad input or a missing target ends
 * in a DriverError. A press goes through PressButton, which sends real pointer events and runs
 * frames, so it meets the same obstacles as a player's click. Typing sets the field's text
 * directly.
 */
#include "app/driver/UiCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "app/driver/AutomationDriver.h"
#include "app/driver/LayoutCheck.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"
#include "shell/GameStatics.h"

using shell::GameStatics;

namespace {
// The N-th (from 0) visible button of `press Class.Method N`, top to bottom, then left to right.
engine::Button* NthInReadingOrder(const DriverLine& l) {
  const std::string& text = l.args[1];
  // Digits only, so "-1" and "2a" are refused, and at most four of them, so stoul below can
  // neither fail nor overflow.
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), ::isdigit))
    throw DriverError("N must be a whole number from 0, got \"" + text + "\"");
  const size_t n = std::stoul(text);
  std::vector<engine::Button*> buttons = engine::Button::FindAllByHandler(l.args[0]);
  std::stable_sort(buttons.begin(), buttons.end(), [](engine::Button* a, engine::Button* b) {
    const engine::Vec2 pa = a->transform().WorldBounds().Center(), pb = b->transform().WorldBounds().Center();
    if (std::fabs(pa.y - pb.y) > 1) return pa.y > pb.y;  // y grows upwards
    return pa.x < pb.x;
  });
  if (n >= buttons.size())
    throw DriverError(fmt::format("{} visible buttons run {}; there is none at {}", buttons.size(), l.args[0], n));
  return buttons[n];
}

// Built at the first screenshot and then reused, so a run that takes none never creates a
// renderer.
engine::Renderer& HeadlessRenderer() {
  static engine::Renderer renderer{engine::Canvas::DrawAll};
  return renderer;
}
}  // namespace

// Climbs the parent chain from `object`. A null object gives false, which lets PressButton pass on
// a raycast that hit nothing.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* root) {
  for (; object; object = object->parent())
    if (object == root) return true;
  return false;
}

bool PressButton(AutomationDriver& d, engine::Button& button, const std::string& what) {
  engine::Vec2 at = button.transform().WorldBounds().Center();
  engine::GameObject* hit = engine::EventSystem::Get().Raycast(at);
  // The ray may hit a child of the button, such as its label, and that counts as hitting the
  // button.
  if (!IsWithin(hit, button.gameObject()))
    throw DriverError("the button of " + what + " is covered by \"" + (hit ? hit->name() : "nothing") + "\"");
  // The counter keeps growing, so only its change during this click matters: 3 before and 4 after
  // means refused.
  const int refused = GameStatics::busyRefusals;
  engine::EventSystem::Get().PointerDown(at);
  // Down and up fall in separate frames. From here on `button` is left alone, since its handler
  // may remove it.
  d.runner().RunFrames(1);
  engine::EventSystem::Get().PointerUp(at);
  d.runner().RunFrames(1);
  return GameStatics::busyRefusals != refused;
}

void RegisterUiCommands(AutomationDriver& d) {
  d.Register("press", [&d](const DriverLine& l) {
    if (l.args.empty() || l.args.size() > 2) throw DriverError("usage: press Class.Method [N]");
    engine::Button* button = l.args.size() == 1 ? engine::Button::FindByHandler(l.args[0]) : NthInReadingOrder(l);
    if (!button) throw DriverError("no visible button runs " + l.args[0]);
    auto answer = AutomationDriver::Ok();
    answer["busy"] = PressButton(d, *button, l.args[0]);
    return answer;
  });
  d.Register("type", [](const DriverLine& l) {
    if (l.args.empty()) throw DriverError("usage: type Class.field TEXT");
    engine::TextInput* input = engine::TextInput::FindByField(l.args[0]);
    if (!input) throw DriverError("no text field " + l.args[0]);
    // Takes the text from the raw line, which keeps its inner spacing. Only the one separating
    // space is dropped, and no text at all clears the field.
    auto after = l.rest.find(l.args[0]) + l.args[0].size();
    std::string text = l.rest.substr(after);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    input->SetText(text);
    return AutomationDriver::Ok();
  });
  d.Register("layout", [](const DriverLine&) {
    auto answer = AutomationDriver::Ok();
    answer["faults"] = LayoutCheck::Faults();
    return answer;
  });
  d.Register("screenshot", [](const DriverLine& l) {
    if (l.rest.empty()) throw DriverError("usage: screenshot FILE");
    if (!HeadlessRenderer().Screenshot(l.rest)) throw DriverError("cannot write \"" + l.rest + "\"");
    return AutomationDriver::Ok();
  });
}
