#pragma once
// A picture on the interface: a sprite (none draws a flat rectangle of the colour) tinted by the
// colour. Simple stretches the sprite over the rectangle; Sliced keeps the sprite's nine-slice
// corners at their size; Filled shows only `fillAmount` of it, for progress bars and timers.
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/render/Painter.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Left or Right for horizontal fills, Bottom or Top for vertical ones, and
// the side a radial fill sweeps from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;  // 0..1
  bool fillClockwise = true;

  void Draw(Painter& painter, float alpha) override;
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  // The rectangle the picture covers (rect space): the whole rectangle, or with
  // `preserveAspect` the largest centred part of the sprite's shape.
  Rect DrawnRect() const;
  // A horizontal or vertical fill: the part of the drawn rectangle shown and the matching part
  // of the sprite.
  struct Piece {
    Rect local;
    SpriteRegion region;
  };
  Piece LinearFill() const;

 private:
  const std::shared_ptr<Sprite>& Source() const;
  std::vector<Piece> SlicedPieces() const;
  void DrawSliced(Painter& painter, const Affine& toWorld, Color color);
  // A turned or mirrored sliced image is drawn as one picture, so its nine parts show no seams.
  const std::shared_ptr<Sprite>& BakedSlices(float scale);
  const std::shared_ptr<Sprite>& RadialSprite();

  struct RadialKey {
    uint64_t sprite = 0;
    int amount = -1;
    FillOrigin origin = FillOrigin::Bottom;
    bool clockwise = true;
    bool operator==(const RadialKey&) const = default;
  };
  RadialKey radialKey_;
  std::shared_ptr<Sprite> radial_;
  struct BakeKey {
    uint64_t sprite = 0;
    int width = 0, height = 0;
    bool operator==(const BakeKey&) const = default;
  };
  BakeKey bakeKey_;
  std::shared_ptr<Sprite> baked_;
};

}  // namespace engine
