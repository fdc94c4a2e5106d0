#pragma once
// The canvas groups that rule an object: the first group of each object from it up to the root.
// The walk is kept and made again only when the tree changed (World::treeVersion), so a graphic
// drawn or a button asked every frame does not climb its parents each time. What the groups say
// (alpha, interactable, blocksRaycasts, enabled) is read afresh on every call: those change
// freely without a change to the tree.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class CanvasGroup;
class GameObject;

class CanvasGroupChain {
 public:
  // Product of the enabled groups' alpha.
  float Alpha(const GameObject& from) const;
  // No enabled group is closed to interaction.
  bool Interactable(const GameObject& from) const;
  // No enabled group lets pointers through.
  bool BlocksRaycasts(const GameObject& from) const;

 private:
  const std::vector<Handle<CanvasGroup>>& Groups(const GameObject& from) const;
  // No enabled group has `flag` off.
  bool AllAllow(const GameObject& from, bool CanvasGroup::*flag) const;

  mutable std::vector<Handle<CanvasGroup>> groups_;
  mutable const GameObject* from_ = nullptr;
  mutable uint64_t version_ = 0;
};

}  // namespace engine
