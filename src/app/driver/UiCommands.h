#pragma once
// Driver commands of the interface: buttons pressed through the event system, text typed into
// fields, and screenshots.
class AutomationDriver;

void RegisterUiCommands(AutomationDriver& driver);
