/*
 * Groups sprites into records on one scene component and hands each record out through a static,
 * so callers need no reference to the holder.
 */
#pragma once
// The pictures shared by the screens.
#include <memory>

#include "engine/render/Sprite.h"
#include "shell/AssetHolder.h"

namespace shell {

struct DataTextureSliced {
  std::shared_ptr<engine::Sprite> circleLight, circleWhite;
};
struct DataTextureIcon {
  std::shared_ptr<engine::Sprite> gameIcon;
};
struct DataTexturePlay {};

class DataTexture : public AssetHolder<DataTexture> {
 public:
  DataTextureSliced sliced;
  DataTextureIcon icon;
  DataTexturePlay play;
  // While no holder exists the record's sprite pointers are null, so check them before use.
  static const DataTextureSliced& Sliced() { return From(&DataTexture::sliced); }
  static const DataTextureIcon& Icon() { return From(&DataTexture::icon); }
  static const DataTexturePlay& Play() { return From(&DataTexture::play); }
};

}  // namespace shell
