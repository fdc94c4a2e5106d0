#pragma once
// Driver commands of the interface: buttons pressed through the event system, text typed into
// fields, and screenshots.
#include <string>

class AutomationDriver;
namespace engine {
class Button;
class GameObject;
}

void RegisterUiCommands(AutomationDriver& driver);
// Whether `object` is `root` or lies below it.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* root);
// Clicks `button` as a pointer does (down, a frame, up, a frame); throws DriverError naming
// `what` when something else lies over its centre. True when the game's busy flag made a
// handler ignore the click.
bool PressButton(AutomationDriver& driver, engine::Button& button, const std::string& what);
