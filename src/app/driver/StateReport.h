#pragma once
// The driver's `state` line: what a player would see, as one JSON object.
#include <nlohmann/json.hpp>

nlohmann::ordered_json BuildState();
