#include "engine/core/ProcessReset.h"

namespace engine {

namespace {
struct Registry {
  std::vector<std::function<void()>> resets;  // values' and actions' alike, in registration order
  std::vector<ProcessReset::Value> values;
};
// Made on first use: values register during static initialisation, in any order of files.
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

void ProcessReset::Add(std::function<void()> reset) { R().resets.push_back(std::move(reset)); }

void ProcessReset::AddValue(Value value) {
  R().resets.push_back(value.reset);
  R().values.push_back(std::move(value));
}

void ProcessReset::RunAll() {
  for (auto& reset : R().resets) reset();
}

std::vector<std::string> ProcessReset::Unreset() {
  std::vector<std::string> names;
  for (const auto& v : R().values)
    if (!v.atFirstState()) names.push_back(v.name);
  return names;
}

}  // namespace engine
