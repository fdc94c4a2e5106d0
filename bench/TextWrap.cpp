// Cost of breaking a label's text into lines as a label lays itself out: the wrap measures its
// words again and again with the typesetter, for a plain text and for one whose ticks, stars and
// arrows come from the symbol font.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/Typesetter.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "support/WorkCheck.h"

using namespace engine;

namespace {

void Wrap(benchmark::State& state, const std::string& text) {
  const Typesetter type(44, false);
  if (!bench::Require(state, static_cast<bool>(type), "the label font did not open")) return;
  const std::vector<TextRun> runs = RichText::Parse(text);
  const auto measure = [&type](std::string_view s) { return type.Width(s); };
  const size_t lines = TextLayout::Wrap(runs, 600, measure).size();
  bench::Require(state, lines > 2, "the text did not wrap");
  for (auto _ : state) {
    const auto wrapped = TextLayout::Wrap(runs, 600, measure);
    bench::Require(state, wrapped.size() == lines && wrapped[0].width > 0, "the text was not set as the first time");
  }
}

void BM_WrapPlainText(benchmark::State& state) {
  Wrap(state, "Collect <color=#FFD23C>$2.50</color> after a short video, then spin the wheel for "
              "a chance at the big prize and keep your streak of daily gifts going");
}

void BM_WrapTextWithSymbols(benchmark::State& state) {
  Wrap(state, "\u2714 Collect <color=#FFD23C>$2.50</color> \u2605\u2605\u2605 after a short video \u279C then "
              "spin the wheel \u265B for a chance at the big prize \u2714\u2714 and keep your streak \u2605 going");
}

}  // namespace

BENCHMARK(BM_WrapPlainText);
BENCHMARK(BM_WrapTextWithSymbols);
