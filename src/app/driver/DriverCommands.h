#pragma once
// The automation driver's commands, grouped by the subject they drive.
class AutomationDriver;

void RegisterCoreCommands(AutomationDriver& driver);
// Every command of the driver: the core ones, the interface's and the board's.
void RegisterAllCommands(AutomationDriver& driver);
