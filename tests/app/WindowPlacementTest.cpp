// The window's size and position kept from one run to the next, in a real X window: an X server
// of the test's own (Xvfb, no window manager), the game program shown in it, moved and resized
// with xdotool as a player's window manager would, closed, and started again.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/CommandOutput.h"
#include "support/XvfbServer.h"

namespace {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class RememberedWindow : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1600, kScreenHeight = 1200;

  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(CommandOutput::Of("command -v xdotool >/dev/null").ok()) << "xdotool (Debian's xdotool) is needed";
    xvfb_.emplace(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(xvfb_->Display().empty()) << "Xvfb did not start";
    display_ = xvfb_->Display();
    dataDir_ = std::filesystem::temp_directory_path() / ("pipmerge-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  // The game in a window on the test's display; killed when the pointer goes. Stop() asks it to
  // end as a closed window would (SDL turns SIGTERM into a quit) and gives its exit status.
  std::unique_ptr<ChildProcess> StartGame() {
    auto game = std::make_unique<ChildProcess>();
    EXPECT_TRUE(game->Start({std::string(PIPMERGE_BINARY_DIR) + "/pipmerge", "--data-dir", dataDir_.string()}, {},
                            {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"}));
    return game;
  }
  std::string X(const std::string& args) const { return "DISPLAY=" + display_ + " timeout 30 xdotool " + args; }
  // The game's window, once it shows.
  std::string WindowId() const {
    const CommandOutput found = CommandOutput::Of(X("search --sync --onlyvisible --name '^Pipmerge$' 2>/dev/null | head -n 1"));
    std::string id = found.text.substr(0, found.text.find('\n'));
    EXPECT_FALSE(id.empty()) << "no game window showed";
    return id;
  }
  Geometry GeometryOf(const std::string& id) const {
    const std::string text = CommandOutput::Of(X("getwindowgeometry " + id)).text;
    std::smatch m;
    Geometry g;
    if (std::regex_search(text, m, std::regex(R"(Position: (-?\d+),(-?\d+))"))) {
      g.x = std::stoi(m[1]);
      g.y = std::stoi(m[2]);
    }
    if (std::regex_search(text, m, std::regex(R"(Geometry: (\d+)x(\d+))"))) {
      g.width = std::stoi(m[1]);
      g.height = std::stoi(m[2]);
    }
    return g;
  }
  nlohmann::json Prefs() const {
    std::ifstream in(dataDir_ / "prefs.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::optional<XvfbServer> xvfb_;
  std::string display_;
  std::filesystem::path dataDir_;
};

TEST_F(RememberedWindow, OpensWhereThePlayerLeftItAndCentredWhenThatIsOffTheScreen) {
  {
    auto game = StartGame();
    const std::string id = WindowId();
    ASSERT_FALSE(id.empty());
    const Geometry first = GeometryOf(id);
    EXPECT_EQ(first.width, 540);
    EXPECT_EQ(first.height, 960);
    EXPECT_EQ(first.x, (kScreenWidth - 540) / 2) << "the first start is centred";
    ASSERT_TRUE(CommandOutput::Of(X("windowmove " + id + " 310 150")).ok());
    ASSERT_TRUE(CommandOutput::Of(X("windowsize " + id + " 450 800")).ok());
    // The server has carried both out (and told the game) once it reports them.
    const Geometry moved = GeometryOf(id);
    EXPECT_EQ(moved.x, 310);
    EXPECT_EQ(moved.width, 450);
    EXPECT_EQ(game->Stop(), 0);
  }
  const nlohmann::json kept = Prefs();
  EXPECT_EQ(kept.value("WindowX", -1), 310);
  EXPECT_EQ(kept.value("WindowY", -1), 150);
  EXPECT_EQ(kept.value("WindowWidth", -1), 450);
  EXPECT_EQ(kept.value("WindowHeight", -1), 800);
  {
    auto game = StartGame();
    const Geometry again = GeometryOf(WindowId());
    EXPECT_EQ(again.x, 310);
    EXPECT_EQ(again.y, 150);
    EXPECT_EQ(again.width, 450);
    EXPECT_EQ(again.height, 800);
    EXPECT_EQ(game->Stop(), 0);
  }
  // A place on a display that is no longer there.
  nlohmann::json prefs = Prefs();
  prefs["WindowX"] = 4000;
  std::ofstream(dataDir_ / "prefs.json") << prefs.dump();
  {
    auto game = StartGame();
    const Geometry centred = GeometryOf(WindowId());
    EXPECT_EQ(centred.x, (kScreenWidth - 450) / 2);
    EXPECT_EQ(centred.y, (kScreenHeight - 800) / 2);
    EXPECT_EQ(centred.width, 450) << "the kept size still holds";
    EXPECT_EQ(game->Stop(), 0);
  }
}

}  // namespace
