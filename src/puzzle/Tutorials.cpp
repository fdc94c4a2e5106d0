#include "puzzle/Tutorials.h"

#include "persistence/DataGameSave.h"

namespace {
bool ModelSaysDone() { return DataGameSave::data && DataGameSave::data->isTutorialDone; }
}  // namespace

TutorialStep Tutorials::Step() {
  if (_step == TutorialStep::NA && ModelSaysDone()) _step = TutorialStep::Done;
  return _step;
}

TutorialStep Tutorials::CurrentStep() {
  if (auto* t = Instance()) return t->Step();
  return ModelSaysDone() ? TutorialStep::Done : TutorialStep::NA;
}

void Tutorials::AdvanceIfRunning() {
  auto* t = Instance();
  if (!t) return;
  TutorialStep s = t->Step();
  if (s != TutorialStep::Done) t->SetStep(static_cast<TutorialStep>(static_cast<int>(s) + 1));
}
