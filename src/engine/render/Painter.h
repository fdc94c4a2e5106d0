#pragma once
// What a Graphic draws with: each sprite draw of the frame goes, in the order drawn, into the
// frame's DrawList, which a Rasterizer then plays onto the output. The output's size sets the
// scale (output pixels per reference pixel) that text is laid out at.
#include <memory>

#include "engine/render/DrawList.h"

namespace engine {

class Painter {
 public:
  // Starts a frame of `outputWidth` × `outputHeight` pixels.
  void Begin(int outputWidth, int outputHeight, Color background, Color letterbox);

  float scale() const { return scale_; }  // output pixels per reference pixel
  // The reference surface (1080 × 1920) fitted into an output of that size.
  static float ScaleFor(int outputWidth, int outputHeight);

  // Draws `region` of the sprite into `local` (a rectangle in rect space, y up) mapped to the
  // reference surface by `toWorld` (a transform's localToWorld), tinted by `color`. Draws that
  // show nothing are left out.
  void Draw(const std::shared_ptr<Sprite>& sprite, const Affine& toWorld, Rect local, SpriteRegion region,
            Color color);

  DrawList& list() { return list_; }

 private:
  DrawList list_;
  float scale_ = 1;
};

}  // namespace engine
