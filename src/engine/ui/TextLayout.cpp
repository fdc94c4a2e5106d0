/*
 * Wrap cuts the runs into words, spaces and line breaks and feeds them in order to a Breaker,
 * which fills one line at a time. Spaces wait apart from the line until the next word decides
 * whether they are kept or vanish at a wrap. Done must come last, since it closes the line still
 * being filled.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

namespace engine {

namespace {
using Pieces = std::vector<TextRun>;

void Add(Pieces& pieces, const Pieces& more) {
  for (auto& p : more) RichText::Append(pieces, p.text, p.color);
}

class Breaker {
 public:
  Breaker(float maxWidth, const TextLayout::Measure& measure) : max_(maxWidth), measure_(measure) {}

  void Space(std::string_view text, const std::optional<Color>& color) { RichText::Append(spaces_, text, color); }

  // At 10 units a character and a limit of 50, "ab cd ef" gives "ab cd" (exactly 50, which fits)
  // and then "ef". The waiting spaces are cleared even when the word does not fit, so a wrapped
  // line neither ends nor begins with them.
  void Word(const Pieces& word) {
    if (word.empty()) return;
    Pieces candidate = line_;
    if (!line_.empty() || !wrapped_) Add(candidate, spaces_);
    Add(candidate, word);
    spaces_.clear();
    if (Fits(candidate)) {
      line_ = std::move(candidate);
      return;
    }
    if (!line_.empty()) {
      Finish(true);
      if (Fits(word)) {
        line_ = word;
        return;
      }
    }
    // Also reached when only leading spaces made the word too wide for an empty line; the word is
    // then placed whole, without them.
    BreakLongWord(word);
  }

  void LineBreak() {
    Add(line_, spaces_);
    spaces_.clear();
    Finish(false);
  }

  // Adds a line even when nothing is pending, so empty text gives one empty line and text ending
  // in a line break gives an empty last one. Trailing spaces are kept and may pass the limit.
  std::vector<TextLine> Done() {
    Add(line_, spaces_);
    spaces_.clear();
    Finish(false);
    return std::move(lines_);
  }

 private:
  float Width(const Pieces& pieces) const {
    float w = 0;
    for (auto& p : pieces) w += measure_(p.text);
    return w;
  }
  bool Fits(const Pieces& pieces) const { return max_ <= 0 || Width(pieces) <= max_; }

  // Character by character: as many as fit on each line, at least one.
  void BreakLongWord(const Pieces& word) {
    // With room for three characters, "abcdefg" gives "abc" and "def", while "g" stays in line_ so
    // that following words can join it.
    for (auto& piece : word) {
      std::string_view rest = piece.text;
      while (!rest.empty()) {
        size_t take = Utf8::Next(rest, 0);
        Pieces trial = line_;
        RichText::Append(trial, rest.substr(0, take), piece.color);
        for (size_t next = Utf8::Next(rest, take); take < rest.size(); next = Utf8::Next(rest, next)) {
          Pieces longer = line_;
          RichText::Append(longer, rest.substr(0, next), piece.color);
          if (!Fits(longer)) break;
          trial = std::move(longer);
          take = next;
        }
        // Not even one character fits after what the line holds, so the same piece is retried on
        // an empty line. There one character is accepted at any width, which keeps the loop
        // advancing.
        if (!Fits(trial) && !line_.empty()) {
          Finish(true);
          continue;
        }
        line_ = std::move(trial);
        rest.remove_prefix(take);
        if (!rest.empty()) Finish(true);
      }
    }
  }

  void Finish(bool wrapped) {
    TextLine line;
    for (auto& p : line_) {
      float w = measure_(p.text);
      line.segments.push_back({p.text, p.color, line.width, w});
      line.width += w;
    }
    lines_.push_back(std::move(line));
    line_.clear();
    wrapped_ = wrapped;
  }

  float max_;
  // A reference, so the measuring function must outlive the Breaker.
  const TextLayout::Measure& measure_;
  Pieces line_, spaces_;
  bool wrapped_ = false;  // the current line began at a wrap, so leading spaces are dropped
  std::vector<TextLine> lines_;
};
}  // namespace

std::string TextLine::Plain() const {
  std::string out;
  for (auto& s : segments) out += s.text;
  return out;
}

std::vector<TextLine> TextLayout::Wrap(const std::vector<TextRun>& runs, float maxWidth, const Measure& measure) {
  Breaker breaker(maxWidth, measure);
  // Kept across runs, so a colour change inside a word is no place to break it.
  Pieces word;
  for (auto& run : runs) {
    std::string_view s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == ' ' || c == '\n') {
        breaker.Word(word);
        word.clear();
        if (c == ' ') breaker.Space(" ", run.color);
        else breaker.LineBreak();
        ++i;
        continue;
      }
      size_t next = Utf8::Next(s, i);
      RichText::Append(word, s.substr(i, next - i), run.color);
      i = next;
    }
  }
  breaker.Word(word);
  return breaker.Done();
}

}  // namespace engine
