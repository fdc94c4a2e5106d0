/*
 * Drives an SDL window on the dummy video driver and checks what its events and frames do to the
 * engine. Tests push made-up events into SDL's queue and PumpEvents hands them on; where notices,
 * drawing or dialogs are checked, Engine::Frame runs before the result is read. Mouse events use
 * window pixels while the scene uses reference units, so positions are converted between the two.
 * The window must be open and its queue drained before a test pushes events of its own.
 */
#include <SDL.h>

#include <cstdlib>

#include "UiTestSupport.h"
#include "engine/platform/NativeAlert.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/backend/WindowBackend.h"

using namespace engine;
using namespace uitest;

namespace {
// Keeps notices in the order they arrive, so a test can compare a whole sequence and catch a
// repeated or missing one.
struct NoticeLog : Component {
  std::vector<std::string> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

class Window : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Must come before Open, since SDL reads the variable when its video part starts. The final 1
    // replaces a value that is already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display needed
    // A skip leaves SetUp at once and the test body does not run, but TearDown still does, so
    // Close is also called on a window that failed to open.
    if (!window.Open(0.5f, "test")) GTEST_SKIP() << "no video driver";
    // Drained here because the tests compare exact sequences, and a leftover focus event would add
    // an entry.
    window.PumpEvents();  // whatever the driver raised on opening
    log = GameObject::Create("log")->AddComponent<NoticeLog>();
  }
  void TearDown() override {
    // Closes the window before the base class resets the engine, the reverse of the order in
    // SetUp.
    window.Close();
    RenderFixture::TearDown();
  }
  // SDL copies the event into its queue, so passing the address of a local is enough.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void PushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }
  static void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array of 32 bytes in SDL 2. Longer text is cut but still terminated;
    // the 31 characters of the longest text pushed here just fit.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    Push(e);
  }
  static void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  WindowBackend window;
  NoticeLog* log = nullptr;
};
}  // namespace

TEST_F(Window, OpensPortraitAtItsScaleAndSetsTheScreenSize) {
  // Scale 0.5 halves a 540 × 960 window. One pixel then covers four units of the 1080 × 1920
  // reference, which the pixel positions in the tests below rely on.
  EXPECT_EQ(Screen::width, 270);
  EXPECT_EQ(Screen::height, 480);
  EXPECT_TRUE(window.isOpen());
}

TEST_F(Window, WindowEventsBecomeApplicationNotices) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);  // not minimised before: nothing to resume
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(window.PumpEvents());
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));

  log->seen.clear();
  // SDL follows the close of its last window with a quit event, so the test queues both together
  // and expects a single notice.
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(window.PumpEvents()) << "closed";
  EXPECT_FALSE(window.PumpEvents()) << "and stays closed";
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"quit"})) << "one quit for the close and its quit event";
  EXPECT_TRUE(Engine::QuitDelivered());
}

TEST_F(Window, KeyboardGoesToTheFocusedFieldAndAPressElsewhereBlursIt) {
  auto* o = GameObject::Create("field");
  // At a quarter pixel per unit the field covers about x 60 to 210 and y 228 to 252 in the window,
  // so (135, 240) hits it and (135, 20) lies far above.
  o->transform().Place({0.5f, 0.5f}, {0, 0}, {600, 100});
  auto* field = o->AddComponent<TextInput>();
  std::string submitted;
  field->onSubmit = [&](const std::string& t) { submitted = t; };
  PushText("ignored while nothing has focus");
  window.PumpEvents();
  EXPECT_EQ(field->text(), "");

  field->Focus();
  PushText("ab");
  PushText("c");
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_RETURN);
  window.PumpEvents();
  EXPECT_EQ(submitted, "ab");

  // Submitting with Return gave up the focus, so it is taken again for the mouse part.
  field->Focus();
  PushMouse(SDL_MOUSEBUTTONDOWN, 135, 240);  // the window's centre: on the field
  PushMouse(SDL_MOUSEBUTTONUP, 135, 240);
  window.PumpEvents();
  EXPECT_EQ(TextInput::Focused(), field);
  // No release follows: the press alone must take the focus away.
  PushMouse(SDL_MOUSEBUTTONDOWN, 135, 20);
  window.PumpEvents();
  EXPECT_EQ(TextInput::Focused(), nullptr);
}

// Without a GPU (SDL's dummy driver) the window draws in software, into the pixels it shows.
TEST_F(Window, EachChangedFrameIsDrawnIntoTheWindowAndOnlyThose) {
  // Reads one pixel back from the window's renderer; the 4 is the length in bytes of that
  // one-pixel row. In ARGB8888 red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
  // 0xFFFF0000 gives (255, 0, 0).
  auto shown = [&](int x, int y) {
    Uint32 pixel = 0;
    SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(window.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    return Color::Rgb((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255);
  };
  window.renderer().backgroundColor = blue;
  // 400 units make 100 pixels, so the box covers x 85 to 185 and y 190 to 290. The centre pixel
  // shows the box and (5, 5) the background.
  Image* box = Box("red", nullptr, {0, 0}, {400, 400}, red);
  Engine::Frame(1 / 60.f);  // the render step presents
  EXPECT_TRUE(ColorNear(shown(135, 240), red));
  EXPECT_TRUE(ColorNear(shown(5, 5), blue));
  EXPECT_EQ(window.renderer().presentedFrames(), 1);
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(window.renderer().presentedFrames(), 1) << "an unchanged frame is not drawn again";
  box->color = green;
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(window.renderer().presentedFrames(), 2);
  EXPECT_TRUE(ColorNear(shown(135, 240), green));
  window.Close();
  Engine::Frame(1 / 60.f);  // no window, no drawing, no crash
}

// Alerts show in the window one at a time, in order, above everything; the button, Enter and
// Esc each answer the open one, and nothing under the dialog hears a press.
TEST_F(Window, AlertsShowAsAModalDialogAnsweredByMouseAndKeys) {
  // An advert-like layer high above the game, with a button right under the dialog's.
  GameObject* top = GameObject::Create("top");
  top->transform().Stretch();
  top->AddComponent<Canvas>()->sortingOrder = 1000;
  // Spans the full width from y = -480 to 120, so a press that the dialog's button let through
  // would be counted.
  GameObject* under = Box("under", top, {0, -180}, {1080, 600}, red)->gameObject();
  int underPresses = 0;
  under->AddComponent<Button>()->AddListener("Test.Under", [&] { ++underPresses; });

  std::vector<std::string> answered;
  // All three are requested before a frame runs, so the later ones have to wait for the earlier
  // answers.
  NativeAlert::Show("No Internet", "Connect to the internet and try again", "OK", [&] { answered.push_back("first"); });
  NativeAlert::Show("NO VIDEOS", "There are no videos right now", "FINE", [&] { answered.push_back("second"); });
  NativeAlert::Show("Success", "Copied", "OK", [&] { answered.push_back("third"); });
  Engine::Frame(1 / 60.f);
  AlertDialog* dialog = AlertDialog::Instance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->shown());
  // Looks the text up on each call, so the same lambda reads whichever alert is open at that
  // moment.
  auto text = [&](const char* name) { return dialog->gameObject()->FindChild(name)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("Title"), "No Internet");
  EXPECT_EQ(text("Message"), "Connect to the internet and try again");
  EXPECT_EQ(text("Label"), "OK");

  // Presses and releases at a reference point, with a pump and a frame after each half so the
  // engine handles them separately. In this window (0, 700) becomes pixel (135, 240 - 175) = (135,
  // 65).
  auto click = [&](Vec2 reference) {
    Vec2 at = Screen::ReferenceToDevice(reference);
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
    window.PumpEvents();
    Engine::Frame(1 / 60.f);
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
    window.PumpEvents();
    Engine::Frame(1 / 60.f);
  };
  click({0, 700});  // the dimmed screen beside the card: nothing happens
  EXPECT_TRUE(answered.empty());
  // The position is taken from the dialog itself, so the test does not depend on where its layout
  // puts the button.
  click(dialog->gameObject()->FindChild("Button")->transform().WorldBounds().Center());
  EXPECT_EQ(answered, std::vector<std::string>{"first"});
  EXPECT_EQ(underPresses, 0) << "the press went to the dialog, not the layer under it";
  EXPECT_EQ(text("Title"), "NO VIDEOS") << "the next alert opens";
  EXPECT_EQ(text("Label"), "FINE");

  PushKey(SDLK_RETURN);
  window.PumpEvents();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(text("Title"), "Success");
  PushKey(SDLK_ESCAPE);
  window.PumpEvents();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(answered, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(dialog->shown());
  PushKey(SDLK_ESCAPE);  // no alert: the key does nothing
  window.PumpEvents();
  click({0, -180});
  EXPECT_EQ(underPresses, 1) << "with the dialog gone the layer under it is pressable again";
}
