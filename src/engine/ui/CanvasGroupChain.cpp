/*
 * Answers what the canvas groups above an object allow, from a kept list of handles. Groups makes
 * the list again when the object or the tree version differs, and the public questions loop over
 * it. One chain remembers one object, so sharing it between several would repeat the walk at each
 * switch.
 */
#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

const std::vector<Handle<CanvasGroup>>& CanvasGroupChain::Groups(const GameObject& from) const {
  const uint64_t version = World::Get().treeVersion();
  if (from_ != &from || version_ != version) {
    groups_.clear();
    for (const GameObject* o = &from; o; o = o->parent())
      if (auto* g = o->GetComponent<CanvasGroup>()) groups_.push_back(g->handleAs<CanvasGroup>());
    from_ = &from;
    version_ = version;
  }
  return groups_;
}

// Groups at 0.5 and 0.4 give 0.2; with no enabled group the result is 1.
float CanvasGroupChain::Alpha(const GameObject& from) const {
  float a = 1;
  for (const auto& handle : Groups(from))
    if (const CanvasGroup* g = handle.get(); g && g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroupChain::Interactable(const GameObject& from) const { return AllAllow(from, &CanvasGroup::interactable); }

bool CanvasGroupChain::BlocksRaycasts(const GameObject& from) const { return AllAllow(from, &CanvasGroup::blocksRaycasts); }

// True when there are no groups at all.
bool CanvasGroupChain::AllAllow(const GameObject& from, bool CanvasGroup::*flag) const {
  for (const auto& handle : Groups(from))
    if (const CanvasGroup* g = handle.get(); g && g->enabled() && !(g->*flag)) return false;
  return true;
}

}  // namespace engine
