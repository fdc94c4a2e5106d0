#pragma once
// The in-house native plug-in: asked whether another app is installed. A phone build installs
// its own; the desktop answers from its installed desktop entries and the programs on the PATH.
#include <memory>
#include <string>

class AppPlugin {
 public:
  virtual ~AppPlugin() = default;
  virtual bool IsAppInstalled(const std::string& packageName) = 0;
};

class DesktopAppPlugin : public AppPlugin {
 public:
  // `applicationDirs`: where desktop entries lie ("NAME.desktop"); `path`: a PATH-style list.
  DesktopAppPlugin(std::string applicationDirs, std::string path);
  // The XDG data folders' "applications" folders and the process's PATH.
  DesktopAppPlugin();

  bool IsAppInstalled(const std::string& packageName) override;

 private:
  std::string applicationDirs_;
  std::string path_;
};
