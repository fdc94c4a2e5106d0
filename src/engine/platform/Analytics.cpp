#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// One write of a whole line to a file opened for appending: lines never interleave, and a
// crash can cut off at most the last one.
// Answers 0 or the errno of the failure.
int AppendLine(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ssize_t written = ::write(fd, line.data(), line.size());
  int error = written < 0 ? errno : written == static_cast<ssize_t>(line.size()) ? 0 : EIO;
  ::close(fd);
  return error;
}
}  // namespace

void Analytics::Start() {
  Event("start", {{"model", Device::Model()},
                  {"os", Device::OperatingSystem()},
                  {"language", Device::Language()},
                  {"region", Device::Region()}});
}

void Analytics::Event(const std::string& name, const std::map<std::string, std::string>& params) {
  nlohmann::ordered_json line = {{"time", WallClock::NowUnixSeconds()}, {"event", name}, {"params", params}};
  std::string path = DataDir::File("analytics.jsonl");
  if (int error = AppendLine(path, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
    Log::Warning("analytics: could not append to {}: {}", path, std::strerror(error));
}

}  // namespace engine
