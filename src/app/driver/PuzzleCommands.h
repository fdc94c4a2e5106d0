#pragma once
// Driver commands of the board: drags and taps through real pointer events, and fixtures.
class AutomationDriver;

void RegisterPuzzleCommands(AutomationDriver& driver);
