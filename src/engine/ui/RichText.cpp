/*
 * Splits marked-up text into runs of one colour. Parse scans once, keeping the open colours on a
 * stack whose top colours the text being read, and hands each stretch between tags to Append;
 * Plain joins the runs again and drops the colours.
 */
#include "engine/ui/RichText.h"

namespace engine {

namespace {
constexpr std::string_view OPEN = "<color=";
constexpr std::string_view CLOSE = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void RichText::Append(std::vector<TextRun>& runs, std::string_view text, const std::optional<Color>& color) {
  // Adjacent tags produce empty stretches; dropping them keeps every run added here non-empty.
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text += text;
    return;
  }
  runs.push_back({std::string(text), color});
}

std::optional<Color> RichText::ParseHexColor(std::string_view hex) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
  // Alpha starts opaque for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1, b = 0; i < hex.size(); i += 2, ++b) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[b] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color::Rgb(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view s) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  auto current = [&]() -> std::optional<Color> {
    if (stack.empty()) return std::nullopt;
    return stack.back();
  };
  size_t textStart = 0, i = 0;
  while (i < s.size()) {
    // Stays 0 unless a whole valid tag starts at `i`; a bad colour or a close with nothing open is
    // then passed over as ordinary text.
    size_t tagEnd = 0;
    std::optional<Color> opened;
    bool closes = false;
    if (s.substr(i, OPEN.size()) == OPEN) {
      size_t end = s.find('>', i);
      if (end != std::string_view::npos) {
        opened = ParseHexColor(s.substr(i + OPEN.size(), end - i - OPEN.size()));
        if (opened) tagEnd = end + 1;
      }
    } else if (s.substr(i, CLOSE.size()) == CLOSE && !stack.empty()) {
      closes = true;
      tagEnd = i + CLOSE.size();
    }
    if (!tagEnd) {
      ++i;
      continue;
    }
    // Must come before the stack changes, since this text still has the colour in force before the
    // tag.
    Append(runs, s.substr(textStart, i - textStart), current());
    if (opened) stack.push_back(*opened);
    if (closes) stack.pop_back();
    i = textStart = tagEnd;
  }
  // The rest after the last tag; a colour left open runs to the end.
  Append(runs, s.substr(textStart), current());
  return runs;
}

std::string RichText::Plain(std::string_view markup) {
  std::string out;
  for (auto& run : Parse(markup)) out += run.text;
  return out;
}

}  // namespace engine
