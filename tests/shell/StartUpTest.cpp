#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "shell/DontDestroy.h"
#include "shell/GameManager.h"
#include "shell/LoadingScene.h"
#include "shell/Scenes.h"
#include "shell/Sounds.h"
#include "support/GameHarness.h"

using shell::DontDestroy;
using shell::GameManager;
using shell::LoadingScene;
using shell::SceneName;
using shell::Scenes;
using shell::Sounds;

namespace {

struct StartUpTest : GameHarness {
  LoadingScene* Loading() {
    engine::GameObject* canvas = engine::GameObject::Find("Loading Canvas");
    return canvas ? canvas->GetComponent<LoadingScene>() : nullptr;
  }
  std::string Label() { return Loading() ? Loading()->loadingProcessingText->text : ""; }
  // Runs single frames until `reached` holds (at most 10 s of them); the driver's clock then.
  double TimeWhen(const std::function<bool()>& reached) {
    for (int frame = 0; frame < 600 && !reached(); ++frame) Ok("frames 1");
    EXPECT_TRUE(reached());
    return State()["time"].get<double>();
  }
  static int GameManagers() {
    int count = 0;
    for (engine::Component* c : engine::World::Get().components())
      if (c && !c->IsDestroyed() && dynamic_cast<GameManager*>(c)) ++count;
    return count;
  }
};

// The loading screen's moments with the default timing, and the managers of the loading scene
// that outlive it.
TEST_F(StartUpTest, LoadingFillsThenHomeFollowsWithThePersistentManagers) {
  Ok("frames 1");
  EXPECT_EQ(State()["scene"], "Loading");
  EXPECT_EQ(Label(), "0%");
  GameManager* manager = GameManager::Instance();
  Sounds* sounds = Sounds::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(engine::Time::targetFrameRate, 60);
  EXPECT_FALSE(engine::Screen::sleepAllowed);

  EXPECT_NEAR(TimeWhen([&] { return Label() == "50%"; }), 3.5, 0.1);
  EXPECT_NEAR(TimeWhen([&] { return Label() == "100%"; }), 6.0, 0.05);
  EXPECT_FLOAT_EQ(Loading()->loadingBar->transform().size().x, LoadingScene::MAX_WIDTH_LOADING_BAR);
  EXPECT_NEAR(TimeWhen([&] { return State()["scene"] == "Home"; }), 7.0, 0.1);

  EXPECT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(Sounds::Instance(), sounds);
  EXPECT_EQ(Scenes::Current, SceneName::Home);
}

// The bar's own delayed call and two requests of the test's: the home screen is asked for once,
// so a player who has moved on by then is not sent back.
TEST_F(StartUpTest, OnLoadingFinishedActsOnceAndOnlyWhenTheBarIsFull) {
  Ok("frames 1");
  Loading()->OnLoadingFinished();
  EXPECT_EQ(Scenes::Current, SceneName::Loading);

  TimeWhen([&] { return Label() == "100%"; });
  Loading()->OnLoadingFinished();
  EXPECT_EQ(Scenes::Current, SceneName::Home);
  Scenes::ChangeSceneForced(SceneName::Play);
  Loading()->OnLoadingFinished();
  EXPECT_EQ(Scenes::Current, SceneName::Play);
  Ok("wait 1.5");
  EXPECT_EQ(State()["scene"], "Play");
}

// Loading the first scene again brings a second persistent game manager: it destroys itself
// and the first one stays registered and keeps its countdowns.
TEST_F(StartUpTest, ASecondPersistentGameManagerIsDestroyed) {
  Ok("frames 1");
  GameManager* first = GameManager::Instance();
  first->StartDuration_Paypal(0, 500);
  Ok("scene Loading");
  Ok("frames 2");
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(GameManagers(), 1);
  EXPECT_EQ(first->paypal_duration.at(0), 500);
  EXPECT_TRUE(first->coroutine_paypal.contains(0));
}

// An object with DontDestroy outlives the scene it started in; its neighbour does not.
TEST_F(StartUpTest, DontDestroyKeepsItsObjectAcrossSceneLoads) {
  engine::GameObject* kept = engine::GameObject::Create("Kept");
  kept->AddComponent<DontDestroy>();
  auto keptHandle = kept->handle();
  auto goneHandle = engine::GameObject::Create("Gone")->handle();
  Ok("frames 1");
  Ok("scene Home");
  Ok("frames 1");
  EXPECT_TRUE(keptHandle);
  EXPECT_FALSE(goneHandle);
}

}  // namespace
