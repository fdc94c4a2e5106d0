/*
 * Splits a canvas at a given child index and moves the later children, in their old order, under a
 * new stretched node scaled by one minus the banner's share of the reference height.
 */
#include "app/scenes/BannerRoom.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "services/PublisherSdk.h"

engine::GameObject* BannerRoom::Leave(engine::GameObject* canvas, size_t backdropParts) {
  std::vector<engine::GameObject*> moved;
  // Gathered before the node is made and parts are moved, since reparenting changes this list and
  // the node must not be moved into itself.
  for (size_t i = backdropParts; i < canvas->children().size(); ++i) moved.push_back(canvas->children()[i].get());
  engine::GameObject* room = engine::GameObject::Create("Above Banner", canvas);
  auto& t = room->transform();
  t.Stretch();
  t.pivot = {0.5f, 1};
  const float scale = 1 - PublisherSdk::BANNER_HEIGHT / engine::Screen::kReferenceHeight;
  t.localScale = {scale, scale};
  // As wide as the screen once shrunk, so what sits at a side edge stays there.
  t.sizeDelta.x = engine::Screen::kReferenceWidth / scale - engine::Screen::kReferenceWidth;
  for (engine::GameObject* part : moved) part->SetParent(room);
  return room;
}
