#pragma once
// A whole file's bytes as a test reads them back ("" when it cannot be read): read apart from
// the game's own file code, which the tests check.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
