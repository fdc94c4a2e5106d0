#pragma once
// A fresh data directory per test, under the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Files.h"

inline std::string FreshDataDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::path(PIPMERGE_BINARY_DIR) / "test-data" / info->test_suite_name() / info->name();
  std::filesystem::remove_all(dir);
  engine::DataDir::Set(dir.string());
  return dir.string();
}
