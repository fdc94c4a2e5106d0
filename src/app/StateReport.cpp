#include "app/StateReport.h"

#include <cmath>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "puzzle/GameStatics.h"

nlohmann::ordered_json BuildState() {
  nlohmann::ordered_json s;
  s["scene"] = engine::SceneManager::ActiveScene();
  s["alerts"] = nlohmann::ordered_json::array();
  s["isAnimating"] = GameStatics::IsAnimating;
  s["time"] = std::round(engine::Time::unscaledTime * 1000) / 1000;  // seconds since start
  return s;
}
