#pragma once
// A test with an empty folder of its own under the system's temporary folder, and a fresh engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/backend/Engine.h"

class TestWithDir : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs that share the machine out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("pipmerge-server-tests-" + std::to_string(::getpid())) /
          (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    engine::Engine::ResetAll();
  }

  std::filesystem::path dir;
};
