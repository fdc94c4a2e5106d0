#include "services/ZelConstants.h"

#include <memory>

#include "engine/platform/Http.h"

namespace {
struct Download {
  bool done = false;
  engine::HttpResponse response;
};
}  // namespace

engine::Routine ZelConstants::AsyncGetDataFromUrl(std::string url, std::optional<std::string> textAssetDefault,
                                                  std::function<void(const std::string&)> callBack) {
  std::string text;
  if (!url.empty()) {
    // Shared with the HTTP callback, which may come after this routine was stopped and freed.
    auto download = std::make_shared<Download>();
    engine::HttpRequest request;
    request.url = url;
    engine::Http::Send(std::move(request), [download](const engine::HttpResponse& r) {
      download->response = r;
      download->done = true;
    });
    // A named awaiter: g++ 12 mishandles a temporary awaiter that owns captures (destroys it twice).
    engine::WaitUntil answered{[download] { return download->done; }};
    co_await answered;
    if (download->response.ok()) text = download->response.body;
  }
  if (text.empty() && textAssetDefault) text = *textAssetDefault;
  if (callBack) callBack(text);
  co_await engine::NextFrame{};
}
