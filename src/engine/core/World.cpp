/*
 * Keeps the root objects and a creation-ordered list of components, and runs the components'
 * lifecycle callbacks. Activate runs Awake and OnEnable and queues the component for RunStarts,
 * which runs Start and adds it to the list RunUpdates walks. FlushDestroyed empties the destroy
 * queues. A component that leaves a list meanwhile leaves a null slot, so positions hold until a
 * later compaction closes the gaps and renumbers the stored indices.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {

World& World::Get() {
  static World world;
  return world;
}

void World::LogFailure(const char* step, const char* what) {
  if (what)
    Log::Error("{} failed: {}", step, what);
  else
    Log::Error("{} failed", step);
}

void World::AddRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Hands ownership to the caller; null when the object is not a root.
std::unique_ptr<GameObject> World::TakeRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

// The stored index is both the component's slot, for removal without a search, and its creation
// rank, by which starts and updates are ordered.
void World::Register(Component* c) {
  ++treeVersion_;
  c->worldIndex_ = components_.size();
  components_.push_back(c);
}

void World::CompactUpdaters() {
  if (!compactUpdatersNeeded_) return;
  std::erase(updaters_, nullptr);
  for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updaterIndex_ = i;
  compactUpdatersNeeded_ = false;
}

void World::AddUpdater(Component* c) {
  // Null slots must go first: the search below dereferences the entries it compares.
  CompactUpdaters();
  // Creation order, as the components list has it.
  auto at = std::lower_bound(updaters_.begin(), updaters_.end(), c,
                             [](const Component* a, const Component* b) { return a->worldIndex_ < b->worldIndex_; });
  at = updaters_.insert(at, c);
  // The insertion moved everything behind it one place on, so those indices are renewed.
  for (auto it = at; it != updaters_.end(); ++it) (*it)->updaterIndex_ = static_cast<size_t>(it - updaters_.begin());
}

// The slot is compared with c because an index can be stale: RunUpdates may have dropped c from
// the updaters, and another component may hold that place now.
void World::Unregister(Component* c) {
  ++treeVersion_;
  if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) {
    components_[c->worldIndex_] = nullptr;
    compactNeeded_ = true;
  }
  if (c->updaterIndex_ < updaters_.size() && updaters_[c->updaterIndex_] == c) {
    updaters_[c->updaterIndex_] = nullptr;
    compactUpdatersNeeded_ = true;
  }
}

// During construction this only queues a handle; EndConstruction calls again once the whole tree
// is built. Flags are set before their callbacks, so a nested call does not run the same one
// twice.
void World::Activate(Component* c) {
  if (constructionDepth_ > 0) {
    pendingActivation_.push_back(c->handle());
    return;
  }
  if (c->destroyRequested_ || !c->gameObject_->activeInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard("Awake", [c] { c->Awake(); });
  }
  // Awake may have deactivated or destroyed the object.
  if (c->enabled_ && !c->enabledNotified_ && !c->destroyRequested_ && c->gameObject_->activeInHierarchy()) {
    c->enabledNotified_ = true;
    if (!c->started_) unstarted_.push_back(c->handle());
    Guard("OnEnable", [c] { c->OnEnable(); });
  }
}

void World::Deactivate(Component* c) {
  if (!c->enabledNotified_) return;
  c->enabledNotified_ = false;
  Routines::StopAll(c);
  Guard("OnDisable", [c] { c->OnDisable(); });
}

void World::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  // Moved aside because an Awake may build objects itself and fill the list again.
  auto pending = std::move(pendingActivation_);
  pendingActivation_.clear();
  for (auto& h : pending)
    if (Component* c = h.get()) Activate(c);
}

void World::RunStarts() {
  // Starts what a scan of every component in creation order would: one enabled since the last
  // pass (or by a Start earlier in this pass, if the scan has not gone past it yet) and live.
  auto awaitsStart = [](const Component* c) { return c && !c->started_ && c->enabledNotified_ && !c->destroyRequested_; };
  std::vector<Handle<Component>> queue, later;
  size_t next = 0;
  auto takeNewlyEnabled = [&] {
    // Drops the entries already handled, so the sort covers just what is still to come.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
    next = 0;
    for (auto& h : unstarted_)
      if (awaitsStart(h.get())) queue.push_back(std::move(h));
    unstarted_.clear();
    std::sort(queue.begin(), queue.end(),
              [](const Handle<Component>& a, const Handle<Component>& b) { return a->worldIndex_ < b->worldIndex_; });
  };
  takeNewlyEnabled();
  size_t scanned = 0;  // the scan has passed every index below this
  while (next < queue.size()) {
    Component* c = queue[next++].get();
    // A component switched off and on before its Start is queued twice; the second entry fails
    // here because started_ is set.
    if (!awaitsStart(c)) continue;
    // Say index 3 starts (scanned becomes 4) and enables 1 and 5 while 7 waits. The queue becomes
    // 1, 5, 7: 1 is put off, 5 and 7 still start in this pass.
    if (c->worldIndex_ < scanned) {
      later.push_back(c->handle());  // enabled behind the scan: next frame
      continue;
    }
    scanned = c->worldIndex_ + 1;
    c->started_ = true;
    AddUpdater(c);
    Guard("Start", [c] { c->Start(); });
    if (!unstarted_.empty()) takeNewlyEnabled();
  }
  unstarted_.insert(unstarted_.end(), later.begin(), later.end());
}

void World::RunUpdates() {
  CompactUpdaters();
  size_t n = updaters_.size();  // components created during Update start next frame
  for (size_t i = 0; i < n && i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (!c || !c->started_ || !c->enabledNotified_ || c->destroyRequested_) continue;
    Guard("Update", [c] { c->Update(); });
    if (i < updaters_.size() && updaters_[i] == c && !c->updates_) {  // no Update of its own: not again
      // Nulled rather than erased, so the loop's remaining positions do not shift.
      updaters_[i] = nullptr;
      compactUpdatersNeeded_ = true;
    }
  }
}

// Disabled components on active objects are visited too, as enabled_ is not tested. Going by index
// up to the starting size lets fn add components, which are not visited.
void World::ForEachActiveComponent(const std::function<void(Component*)>& fn) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroyRequested_ && c->gameObject_->activeInHierarchy()) fn(c);
  }
}

void World::TearDown(GameObject* o) {
  for (auto& c : o->components_) {
    Component* raw = c.get();
    if (raw->enabledNotified_) {
      raw->enabledNotified_ = false;
      Routines::StopAll(raw);
      Guard("OnDisable", [raw] { raw->OnDisable(); });
    }
    // Repeated outside the condition for components that were not enabled, and for routines
    // OnDisable may have started.
    Routines::StopAll(raw);
    if (raw->awoken_) Guard("OnDestroy", [raw] { raw->OnDestroy(); });
    raw->life_.reset();
  }
  for (auto& child : o->children_) TearDown(child.get());
  o->life_.reset();
}

// Erasing the owning pointer frees the object and its subtree, so o must not be used afterwards.
void World::Release(GameObject* o) {
  if (o->parent_) {
    auto& siblings = o->parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == o; });
    if (it != siblings.end()) siblings.erase(it);
  } else {
    TakeRoot(o);
  }
}

void World::FlushDestroyed() {
  // Loops because OnDisable and OnDestroy may request more destruction, which lands in the emptied
  // queues.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components) {
      Component* c = h.get();
      if (!c) continue;
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
      }
      Routines::StopAll(c);
      if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
      c->life_.reset();
      auto& list = c->gameObject_->components_;
      // Must precede the erase, which frees c while Unregister still reads its indices.
      Unregister(c);
      list.erase(std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; }));
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects) {
      GameObject* o = h.get();
      if (!o) continue;  // already gone with an ancestor
      TearDown(o);
      Release(o);
    }
  }
  // Closing gaps keeps the relative order, so the updaters stay sorted: A, null, C becomes A, C,
  // and C's index goes from 2 to 1.
  if (compactNeeded_) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    compactNeeded_ = false;
  }
}

// Only the root's own flag counts; a persistent child goes with its root.
void World::DestroyScene() {
  for (auto& r : roots_)
    if (!r->persistent_) GameObject::Destroy(r.get());
  FlushDestroyed();
}

void World::DestroyAll() {
  for (auto& r : roots_) GameObject::Destroy(r.get());
  FlushDestroyed();
  roots_.clear();
  components_.clear();
  updaters_.clear();
  compactUpdatersNeeded_ = false;
  unstarted_.clear();
  pendingActivation_.clear();
  // A construction left open would otherwise hold back later activations.
  constructionDepth_ = 0;
}

}  // namespace engine
