/*
 * Turns pointer events on a tray die, pair or power-up into a drag, a drop or a quarter turn.
 * OnBeginDrag chooses the object to move and records its position and parent, OnDrag keeps it with
 * the pointer, and OnEndDrag offers it to a tile and then compares parents to tell a placement
 * from a return to the tray. A set objectToMove marks a drag in progress: the later handlers do
 * nothing without it. The tutorial can hold back both drags and clicks.
 */
#include "puzzle/DragHandler.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Tween.h"
#include "puzzle/GamePiece.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/Powerup.h"
#include "puzzle/Tile.h"
#include "puzzle/Tutorials.h"
#include "puzzle/TwoPiece.h"
#include "shell/Sounds.h"
#include "shell/UIManager.h"

using engine::GameObject;
using shell::Sounds;
using shell::UIManager;

namespace puzzle {

namespace {
void EnableCollider(GameObject* o, bool on) {
  if (!o) return;
  if (auto* c = o->GetComponent<engine::Collider2D>()) c->SetEnabled(on);
}

// fmod keeps the sign of its input, so -90 stays -90 and needs the extra 360 to become 270.
float Normalised(float degrees) {
  float d = std::fmod(degrees, 360.f);
  return d < 0 ? d + 360.f : d;
}
}  // namespace

DragHandler::DragHandler() { ListenPointer(engine::kPointerClick | engine::kPointerDrag); }

void DragHandler::Start() {
  if (auto* bg = GameObject::FindWithTag("Play Background")) backgroundPanelRectTransform = &bg->transform();
  tutorial = Tutorials::Instance();
}

engine::Vec2 DragHandler::FloatOffset() const { return engine::Screen::WorldToReference(position_added); }

// Only a touch lifts the piece off the pointer; other sources keep it right there.
engine::Vec2 DragHandler::Lift(const engine::PointerEvent& e) const {
  return e.source == engine::PointerSource::Touch ? FloatOffset() : engine::Vec2{0, 0};
}

bool DragHandler::DragAllowed() const {
  if (Tutorials::CurrentStep() == TutorialStep::Done) return true;
  auto* t = Tutorials::Instance();
  return !t || t->isAllowDragPiece;
}

// True means the event is to be ignored. Power-ups skip the die's own draggable check, and so does
// an object without a GamePiece.
bool DragHandler::Guarded() const {
  if (!DragAllowed() || !objectToMove) return true;
  auto* die = GetComponent<GamePiece>();
  return die && !gameObject()->CompareTag("Powerup") && !die->isGamePieceDraggable();
}

void DragHandler::SetHitTest(GameObject* o, bool on) {
  if (!o) return;
  auto* group = o->GetComponent<engine::CanvasGroup>();
  if (!group) group = o->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = on;
}

// A pair is represented by its first die, anything else by the handler's own object.
GameObject* DragHandler::HeldObject() {
  auto* pair = GetComponent<TwoPiece>();
  return pair && pair->piece1 ? pair->piece1 : gameObject();
}

void DragHandler::OnBeginDrag(engine::PointerEvent& e) {
  if (Tutorials::CurrentStep() != TutorialStep::Done) {
    auto* t = Tutorials::Instance();
    if (t && !t->isAllowDragPiece) return;
    if (t) {
      t->StopImmediate();
      if (t->hand) t->hand->SetActive(false);
    }
  }
  objectBeingDragged = HeldObject()->handle();
  // For a pair the whole container moves, so its position and parent are the ones recorded, not
  // those of the die that was grabbed.
  if (TwoPiece* pair = TwoPiece::Of(gameObject())) {
    GameObject* container = pair->gameObject();
    startPosition = container->transform().position();
    startParent = container->parent() ? container->parent()->handle() : engine::Handle<GameObject>();
    objectToMove = container->handle();
    // A die's centre follows the pointer; held by the gap, the pair's middle does.
    grip_ = transform().position() - startPosition;
    EnableCollider(pair->piece1, true);
    EnableCollider(pair->piece2, false);
    // The dragged object must not block raycasts, or it would hide what lies under the pointer.
    // OnEndDrag turns this back on.
    SetHitTest(container, false);
    Sounds::Play(&Sounds::Pick);
    return;
  }
  auto* die = GetComponent<GamePiece>();
  if (!gameObject()->CompareTag("Powerup") && (!die || !die->isGamePieceDraggable())) return;
  // Recorded before the lift below, so that a refused piece returns to its resting place and not
  // to the lifted one.
  startPosition = transform().position();
  startParent = gameObject()->parent() ? gameObject()->parent()->handle() : engine::Handle<GameObject>();
  objectToMove = gameObject()->handle();
  grip_ = {0, 0};
  transform().SetPosition(startPosition + Lift(e));
  SetHitTest(gameObject(), false);
  Sounds::Play(&Sounds::Pick);
}

void DragHandler::OnDrag(engine::PointerEvent& e) {
  if (Guarded()) return;
  // With a pair's middle at (100,50) and the grabbed die at (130,50), the grip is (30,0); a
  // pointer at (200,80) puts the middle at (170,80) and the die under the pointer, before any
  // lift.
  objectToMove->transform().SetPosition(e.position - grip_ + Lift(e));
}

void DragHandler::OnEndDrag(engine::PointerEvent&) {
  if (Guarded()) return;
  GameObject* held = HeldObject();
  if (!Tile::currentTile.empty()) {
    // The first tile is the fallback; the last later one without a piece replaces it. For
    // occupied, free, free the third is chosen.
    Tile* drop = Tile::currentTile.front().get();
    for (size_t i = 1; i < Tile::currentTile.size(); ++i)
      if (Tile* t = Tile::currentTile[i].get(); t && !t->gamePiece()) drop = t;
    if (drop) drop->Proceed();
    engine::Log::Info("TILE PLACED");
    if (gameObject()->CompareTag("Powerup")) {
      // Only a power-up that a cell took plays its beam: one refused goes back to its slot.
      auto* powerup = GetComponent<Powerup>();
      if (powerup && gameObject()->parent() != startParent.get()) powerup->PowerUPParticlePlay();
    } else if (!dropParticle.empty() && engine::Prefabs::Exists(dropParticle)) {
      engine::Vec2 at = held->transform().position();
      if (GameObject* effect = engine::Prefabs::Instantiate(dropParticle, held->parent())) {
        effect->transform().SetPosition(at);
        // Captures a handle and not the pointer, since the effect may be gone before the half
        // second is up.
        engine::Tweens::DelayedCall(0.5f, [h = effect->handle()] { GameObject::Destroy(h.get()); });
      }
    }
  }
  objectBeingDragged.reset();
  // The drag state is cleared before the outcome is decided; this local keeps the object for the
  // steps below. It is null if the object went away during the drop, and then there is nothing to
  // return and no sound.
  GameObject* moved = objectToMove.get();
  objectToMove.reset();
  if (!moved) return;
  SetHitTest(moved, true);
  // An unchanged parent means that no tile took the object.
  if (moved->parent() == startParent.get() && !moved->IsDestroyed()) {
    auto& t = moved->transform();
    t.pivot = t.anchorMin = t.anchorMax = centerPivot;
    t.SetPosition(startPosition);
    Sounds::Play(&Sounds::Wrong);  // nowhere to go: back to the tray
    if (Tutorials::CurrentStep() != TutorialStep::Done)
      if (auto* guide = Tutorials::Instance()) guide->ReplayHint();
  } else {
    Sounds::Play(&Sounds::Drop);  // it has left the tray: placed
  }
}

void DragHandler::OnPointerClick(engine::PointerEvent&) {
  // During the tutorial only the step that asks for a tap turns the pair: a turn in a drag step
  // would advance the tutorial past a move the player never made and leave the next step's pair
  // on top of this one.
  if (Tutorials::CurrentStep() != TutorialStep::Done) {
    auto* t = Tutorials::Instance();
    if (t) {
      if (!t->isAllowClick) return;
      if (t->hand) t->hand->SetActive(false);
    }
  }
  objectBeingDragged = HeldObject()->handle();
  Rotate(gameObject());
}

void DragHandler::TapTrayPair() {
  GeneratePieces* generator = GeneratePieces::Instance();
  GameObject* piece = generator ? generator->currentPiece.get() : nullptr;
  // A pair is not turned while a drag is running, and a lone piece has nothing to turn.
  if (!piece || !piece->GetComponent<TwoPiece>() || engine::EventSystem::Get().IsDragging()) return;
  if (auto* handler = piece->GetComponent<DragHandler>()) {
    // An empty event is enough because OnPointerClick ignores its argument. Going through it makes
    // the tutorial's click rule apply here as well.
    engine::PointerEvent tap;
    handler->OnPointerClick(tap);
  }
}

void DragHandler::Rotate(GameObject* piece) {
  TwoPiece* pair = TwoPiece::Of(piece);
  if (!pair) return;
  auto& t = pair->transform();
  // The container turns by -90 and each die by +90, so the dice change places while their faces
  // keep their orientation: from 0, the pair goes to 270 and a die to 90, which add up to a full
  // circle.
  t.localRotation = Normalised(t.localRotation - 90.f);
  for (GameObject* die : {pair->piece1, pair->piece2})
    if (die) die->transform().localRotation = Normalised(die->transform().localRotation + 90.f);
  if (auto* ui = UIManager::Instance()) ui->RotateBoxes();
  Sounds::Play(&Sounds::Swap);
}

}  // namespace puzzle
