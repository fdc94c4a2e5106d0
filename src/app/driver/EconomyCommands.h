#pragma once
// Driver fixtures of the reward economy: cash through the cash-reward engine's collection, and
// the gem balance through a gem meter.
struct DriverLine;

void FixtureCash(const DriverLine& line);
void FixtureGems(const DriverLine& line);
