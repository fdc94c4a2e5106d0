/*
 * Fills a redeem cell's tile with its background, its amount and three views stacked on the same
 * area: the offer, the video progress and the finished stamp. The objects are stored in the
 * RedeemCell's fields, through which the cell later switches views and updates texts, while
 * captions, handler names and callbacks come from the RedeemCellLook. The tile has to be placed
 * before the views are made, because they take their size from it.
 */
#include "app/scenes/RedeemCellPrefab.h"

#include "app/art/PopupArt.h"

using engine::Color;
using engine::GameObject;
using engine::ImageType;
using engine::Vec2;
using economy::RedeemCell;
namespace c = ui::colors;

namespace {
constexpr Color kTileTop = Color::Rgb(255, 255, 255);
constexpr Color kTileBottom = Color::Rgb(243, 236, 255);
constexpr Color kPink = Color::Rgb(238, 1, 250);

// A view covers the whole tile and draws nothing itself, so switching it on or off shows or hides
// its contents as one.
GameObject* View(GameObject* tile, const std::string& name) {
  GameObject* view = ui::Node(tile, name, ui::kCentre, {0, 0}, tile->transform().size());
  view->transform().Stretch();
  return view;
}

// The activation view: how many videos are left, the bar, the processing time and the button.
void VideoView(GameObject* tile, RedeemCell* cell, const RedeemCellLook& look, Vec2 size) {
  GameObject* view = cell->videoGo = View(tile, "Video");
  cell->watchVideoTxt = ui::Label(view, "Watch", "", 30, ui::kCentre, {0, -12}, {size.x - 40, 80}, c::kInk, false);
  // Rich text is on, so the message may style part of itself with markup.
  cell->watchVideoTxt->richText = true;

  const float trackWidth = size.x - 80;
  GameObject* track = ui::Node(view, "Track", ui::kCentre, {0, -76}, {trackWidth, 34});
  ui::Fill(track, "Back", ui::Rounded(64, 34, 17, Color(0.32f, 0.2f, 0.62f, 0.18f)))->type = ImageType::Sliced;
  // The bar hangs from the middle of the track's left edge and starts with no width, so it fills
  // to the right.
  GameObject* bar = ui::Node(track, "Bar", {0, 0.5f}, {0, 0}, {0, 34});
  ui::Fill(bar, "Fill", ui::Gradient(64, 34, Color::Rgb(255, 120, 255), kPink, 17))->type = ImageType::Sliced;
  cell->progressImg = bar;
  // The full bar width, in the same units as the tile: a tile 400 wide gives a track and a limit
  // of 320.
  cell->max_progress = trackWidth;

  // The time sits in a node of its own, so the cell can hide the line without touching the rest of
  // the view.
  GameObject* delivery = cell->orderDeveliveryTextGo =
      ui::Node(view, "Delivery", ui::kCentre, {0, -122}, {size.x - 40, 46});
  cell->orderDeliveryTimeTxt = ui::Label(delivery, "Time", "", 36, ui::kCentre, {0, 0}, {300, 46}, c::kDusk);

  PopupArt::BigButton(view, "Watch", "WATCH", look.cls + ".OnVideo", look.onVideo, {0, -205}, {320, 100},
                      Color::Rgb(255, 120, 255), Color::Rgb(190, 20, 200));
}

void DoneView(GameObject* tile, RedeemCell* cell, const RedeemCellLook& look) {
  GameObject* view = cell->congratulationGo = View(tile, "Congratulation");
  GameObject* stamp = ui::Node(view, "Stamp", ui::kCentre, {0, -70}, {300, 96});
  stamp->transform().localRotation = -8;
  // The fill is fully transparent, which leaves just the green border of 6 and lets the tile show
  // through the stamp.
  ui::Fill(stamp, "Ring", ui::Rounded(128, 64, 30, Color(0, 0, 0, 0), 6, Color::Rgb(46, 160, 67)))->type =
      ImageType::Sliced;
  ui::Label(stamp, "Text", "\u2714 " + look.doneLabel, 38, ui::kCentre, {0, 0}, {290, 90}, Color::Rgb(46, 160, 67));
  PopupArt::BigButton(view, "Done", "OK", look.cls + ".OnCongratulation", look.onCongratulation, {0, -200},
                      {240, 96}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
}
}  // namespace

// Returns the redeem button so that the caller can go on working with it; the other parts are
// reached through the cell. Call it once per cell: a second call would stack another set of parts
// on the tile and add a second label to paypalBalanceTxt.
engine::Button* BuildRedeemCell(RedeemCell* cell, const RedeemCellLook& look, Vec2 position, Vec2 size) {
  GameObject* tile = cell->gameObject();
  tile->transform().Place(ui::kCentre, position, size);
  ui::Picture(tile, "Shadow", ui::Rounded(128, 128, 40, Color(0.2f, 0.1f, 0.4f, 0.18f)), ui::kCentre, {0, -8}, size)
      ->type = ImageType::Sliced;
  ui::Fill(tile, "Face", ui::Gradient(128, 128, kTileTop, kTileBottom, 40))->type = ImageType::Sliced;
  // A transparent plate with a border of 4, laid over the face to draw its outline.
  ui::Fill(tile, "Edge", ui::Rounded(128, 128, 40, Color(0, 0, 0, 0), 4, c::kCellEdge))->type = ImageType::Sliced;

  PopupArt::CoinIcon(tile, "Coin", {0, 205}, 100);
  auto* amount = PopupArt::Ink(tile, "Amount", "$0", 84, {0, 110}, {size.x - 30, 106});
  amount->outlineColor = Color(1, 1, 1, 0.9f);
  amount->outlineWidth = 4;
  cell->paypalBalanceTxt.push_back(amount);

  GameObject* processing = cell->processingGo = ui::Node(tile, "Processing", ui::kTop, {0, 22}, {250, 52});
  ui::Fill(processing, "Back", ui::Rounded(96, 52, 26, kPink))->type = ImageType::Sliced;
  ui::Label(processing, "Text", "PROCESSING", 30, ui::kCentre, {0, 0}, {240, 50});

  cell->okGo = View(tile, "Ok");
  engine::Button* redeem = PopupArt::BigButton(cell->okGo, "Redeem", look.redeemLabel, look.cls + ".OnRedeem",
                                               look.onRedeem, {0, -170}, {size.x - 70, 120});
  // Both calls fill the view fields that are switched off below, so they have to come first.
  VideoView(tile, cell, look, size);
  DoneView(tile, cell, look);
  // The cell opens on its offer; the other views show only when its state asks for them (an
  // offer without videos to watch never sets a state of its own).
  cell->videoGo->SetActive(false);
  cell->congratulationGo->SetActive(false);
  return redeem;
}
