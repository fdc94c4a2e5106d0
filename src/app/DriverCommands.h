#pragma once
// The automation driver's commands, grouped by the subject they drive.
class AutomationDriver;

void RegisterCoreCommands(AutomationDriver& driver);
