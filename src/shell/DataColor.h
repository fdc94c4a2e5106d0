/*
 * Keeps one set of gauge colours on a scene component and hands it out through a static, which
 * answers a default-built set while no holder exists.
 */
#pragma once
// The gauge colours shared by the screens.
#include "engine/core/Math.h"
#include "shell/AssetHolder.h"

namespace shell {

struct DataColorGauge {
  engine::Color pipTie, pipTieOutline, pipWin, pipWinOutline, pipBlueDefault, pipBlueDefaultOutline, pipRedDefault,
      pipRedDefaultOutline, pipBustDefault, pipBustDefaultOutline;
};

class DataColor : public AssetHolder<DataColor> {
 public:
  DataColorGauge gauge;
  static const DataColorGauge& Gauge() { return From(&DataColor::gauge); }
};

}  // namespace shell
