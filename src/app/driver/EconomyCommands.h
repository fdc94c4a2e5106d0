#pragma once
// Driver fixtures of the reward economy: cash through the cash-reward engine's collection, and
// the gem balance through a gem meter; and `offer`, which presses a control of the offer of a
// shown cash-out or exchange popup named by its item, whatever other offers show.
class AutomationDriver;
struct DriverLine;

void RegisterEconomyCommands(AutomationDriver& driver);

void FixtureCash(const DriverLine& line);
void FixtureGems(const DriverLine& line);
