#pragma once
// A log panel: lines added at the bottom, the newest in view; dragging the panel up or down
// scrolls back through older lines, and once back at the bottom it follows new lines again.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Text;

class ScrollingLog : public Component {
 public:
  static constexpr size_t MAX_LINES = 500;  // older lines are dropped

  Text* target = nullptr;
  int visibleLines = 16;
  float lineHeight = 40;  // reference pixels a drag moves per line

  ScrollingLog() { ListenPointer(kPointerDrag); }
  void Add(std::string line);
  void Clear();
  const std::vector<std::string>& lines() const { return lines_; }
  int scrolledBack() const { return back_; }  // lines between the view's bottom and the newest

  void OnBeginDrag(PointerEvent&) override { dragged_ = 0; }
  void OnDrag(PointerEvent& e) override;

 private:
  void Show();

  std::vector<std::string> lines_;
  int back_ = 0;
  float dragged_ = 0;
};

}  // namespace engine
