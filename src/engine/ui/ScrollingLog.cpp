#include "engine/ui/ScrollingLog.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

void ScrollingLog::Add(std::string line) {
  lines_.push_back(std::move(line));
  if (lines_.size() > MAX_LINES) lines_.erase(lines_.begin());
  if (back_ > 0) back_ = std::min<int>(back_ + 1, static_cast<int>(lines_.size()) - 1);  // the view stays put
  Show();
}

void ScrollingLog::Clear() {
  lines_.clear();
  back_ = 0;
  Show();
}

void ScrollingLog::OnDrag(PointerEvent& e) {
  // As a finger pulls a list: dragging down brings older lines into view, up newer ones.
  dragged_ += e.delta.y;
  const int steps = static_cast<int>(dragged_ / lineHeight);
  if (steps == 0) return;
  dragged_ -= steps * lineHeight;
  const int most = std::max(0, static_cast<int>(lines_.size()) - visibleLines);
  back_ = std::clamp(back_ - steps, 0, most);
  Show();
}

void ScrollingLog::Show() {
  if (!target) return;
  const int end = static_cast<int>(lines_.size()) - back_;
  const int begin = std::max(0, end - visibleLines);
  std::string text;
  for (int i = begin; i < end; ++i) {
    if (!text.empty()) text += '\n';
    text += lines_[i];
  }
  target->text = std::move(text);
}

}  // namespace engine
