/*
 * Gathers a JSON snapshot of the game from engine and puzzle statics, its keys kept in insertion
 * order.
 */
#include "app/StateReport.h"

#include <cmath>

#include "engine/NativeAlert.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "puzzle/GameStatics.h"

nlohmann::ordered_json BuildState() {
  nlohmann::ordered_json s;
  s["scene"] = engine::SceneManager::ActiveScene();
  s["alerts"] = nlohmann::ordered_json::array();
  for (const auto& alert : engine::NativeAlert::Queue())
    s["alerts"].push_back({{"title", alert.title}, {"message", alert.message}});
  s["isAnimating"] = GameStatics::IsAnimating;
  // Kept to whole milliseconds: 12.34567 becomes 12346 / 1000, so 12.346.
  s["time"] = std::round(engine::Time::unscaledTime * 1000) / 1000;  // seconds since start
  return s;
}
