/*
 * Answers whether a program is installed by searching two colon-separated folder lists:
 * NAME.desktop in the application folders first, then an executable called NAME on the path. The
 * lists are fixed at construction, so later changes to the environment go unnoticed, while the
 * folders are looked at anew on each call.
 */
#include "services/AppPlugin.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> parts;
  std::stringstream in(list);
  // Empty entries are dropped: joined to a name, one would give a relative path and search the
  // current directory.
  for (std::string part; std::getline(in, part, ':');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string Env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the fallback applies.
  return value && *value ? value : fallback;
}

std::string ApplicationDirs() {
  const char* home = std::getenv("HOME");
  std::string dirs = Env("XDG_DATA_HOME", home ? (std::string(home) + "/.local/share").c_str() : "");
  dirs += ":" + Env("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  std::string out;
  for (const std::string& dir : Split(dirs)) out += (out.empty() ? "" : ":") + dir + "/applications";
  return out;
}

// A plain name only: "../x" or "a/b" could reach files outside the folders searched.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}
}  // namespace

DesktopAppPlugin::DesktopAppPlugin(std::string applicationDirs, std::string path)
    : applicationDirs_(std::move(applicationDirs)), path_(std::move(path)) {}

DesktopAppPlugin::DesktopAppPlugin() : DesktopAppPlugin(ApplicationDirs(), Env("PATH", "")) {}

bool DesktopAppPlugin::IsAppInstalled(const std::string& packageName) {
  if (!IsPlainName(packageName)) return false;
  // With an error code, a missing or unreadable folder counts as no match instead of throwing.
  std::error_code ec;
  for (const std::string& dir : Split(applicationDirs_))
    if (fs::is_regular_file(fs::path(dir) / (packageName + ".desktop"), ec)) return true;
  for (const std::string& dir : Split(path_)) {
    const fs::path program = fs::path(dir) / packageName;
    // access alone would accept a folder, whose execute bit means it may be entered.
    if (fs::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0) return true;
  }
  return false;
}
