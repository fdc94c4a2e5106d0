/*
 * Stores one unfinished game as JSON and brings it back. Keep and Forget update the in-memory
 * `kept` flag at once and pass the disk work to SaveWriter, so IsKept can answer without waiting
 * for it. Load does wait, then reads the file and has Read check the members one by one. A file
 * that fails is set aside and treated as no game. Write and Read must change together, since Read
 * refuses text that lacks a member it knows.
 */
#include "persistence/KeptGameSave.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"
#include "persistence/FileHelper.h"
#include "persistence/LocalDateTime.h"

namespace persistence {

// game.json, one compact object:
//   "board"   5 rows of 5 levels (0 empty, 1 to 7), top row first
//   "stamps"  5 rows of 5 placement stamps, for the dice of "board"
//   "tray"    {"kind":"none"|"single"|"pair","values":[levels],"turns":0..3}
//   "next"    the preview, the same form without "turns"
//   "slots"   the three power-up slots, left to right: "none", "bomb" (the golden die),
//             "vertical" (a column clear) or "horizontal" (a row clear)
//   "score", "giftPercent", "giftMarks", "highestMergeLevel", "combo", "totalPieces"

namespace {
// Whether a game is kept; read from the disk the first time it is asked.
std::optional<bool> kept;
// A reset of the process asks the disk again, once the writes handed in before are done.
const engine::ResetAction forgetKept{[] {
  // Without the wait, the next IsKept could look at the disk ahead of a pending write or removal
  // and hold on to the wrong answer.
  engine::SaveWriter::Wait();
  kept.reset();
}};

// These spellings must match the ones Reader::Piece compares with, or saved games stop loading.
const char* KindName(KeptPiece::Kind kind) {
  switch (kind) {
    case KeptPiece::Kind::Single: return "single";
    case KeptPiece::Kind::Pair: return "pair";
    case KeptPiece::Kind::None: break;
  }
  return "none";
}

void AppendText(fmt::memory_buffer& out, std::string_view text) { out.append(text.data(), text.data() + text.size()); }

// Every settled move writes the game: numbers are appended one by one, which costs a fraction of
// formatting them.
void AppendNumber(fmt::memory_buffer& out, int value) {
  const fmt::format_int number(value);
  out.append(number.data(), number.data() + number.size());
}

// Writes "name":[[...],...] row by row. The name goes in unescaped, so it must hold nothing that
// JSON would need escaped.
void AppendCells(fmt::memory_buffer& out, const char* name, const KeptGame::Cells& cells) {
  out.push_back('"');
  AppendText(out, name);
  AppendText(out, "\":[");
  for (int r = 0; r < KeptGame::SIDE; ++r) {
    if (r) out.push_back(',');
    out.push_back('[');
    for (int c = 0; c < KeptGame::SIDE; ++c) {
      if (c) out.push_back(',');
      AppendNumber(out, cells[r][c]);
    }
    out.push_back(']');
  }
  out.push_back(']');
}

// A pair of 3 and 5 turned once gives "tray":{"kind":"pair","values":[3,5],"turns":1}.
void AppendPiece(fmt::memory_buffer& out, const char* name, const KeptPiece& piece, bool withTurns) {
  // The number of values follows from the kind, and Reader::Piece insists on the same count. A
  // single die's second value is not saved and loads as 0.
  int count = piece.kind == KeptPiece::Kind::Pair ? 2 : piece.kind == KeptPiece::Kind::Single ? 1 : 0;
  out.push_back('"');
  AppendText(out, name);
  AppendText(out, "\":{\"kind\":\"");
  AppendText(out, KindName(piece.kind));
  AppendText(out, "\",\"values\":[");
  for (int i = 0; i < count; ++i) {
    if (i) out.push_back(',');
    AppendNumber(out, piece.values[i]);
  }
  out.push_back(']');
  if (withTurns) {
    AppendText(out, ",\"turns\":");
    AppendNumber(out, piece.quarterTurns);
  }
  out.push_back('}');
}

// A member's text; "" for any other type, which no check accepts.
std::string StringOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : ""; }

// Reading: every check names the member it refused.
struct Reader {
  // Both members are references: the parsed document must outlive the reader, and the reason for a
  // refusal lands in the caller's string.
  const nlohmann::json& root;
  std::string& problem;

  // The bounds are inclusive. A member of the wrong type is reported as missing too, and so is
  // 12.0, which the parser holds as a floating-point number.
  bool Int(const char* name, int& into, int low, int high) {
    auto it = root.find(name);
    if (it == root.end() || !it->is_number_integer()) return Fail(fmt::format("member \"{}\" is missing", name));
    auto v = it->get<long long>();
    // Compared as long long before narrowing, so 3000000000 is refused and does not wrap into an
    // int.
    if (v < low || v > high) return Fail(fmt::format("member \"{}\" is out of range", name));
    into = static_cast<int>(v);
    return true;
  }

  // Fills `into` as it goes, so after a failure it may be half written; Read then drops the whole
  // game.
  bool Cells(const char* name, KeptGame::Cells& into, int low, int high) {
    auto it = root.find(name);
    if (it == root.end() || !it->is_array() || it->size() != KeptGame::SIDE)
      return Fail(fmt::format("member \"{}\" is not 5 rows", name));
    for (int r = 0; r < KeptGame::SIDE; ++r) {
      const auto& row = (*it)[r];
      if (!row.is_array() || row.size() != KeptGame::SIDE) return Fail(fmt::format("member \"{}\" is not 5 rows", name));
      for (int c = 0; c < KeptGame::SIDE; ++c) {
        // The type is tested first because get throws on a value such as a string.
        if (!row[c].is_number_integer() || row[c].get<long long>() < low || row[c].get<long long>() > high)
          return Fail(fmt::format("member \"{}\" holds a value out of range", name));
        into[r][c] = row[c].get<int>();
      }
    }
    return true;
  }

  // Expects a fresh piece: "none" leaves `into.kind` at its default and does not set it.
  bool Piece(const char* name, KeptPiece& into, bool withTurns) {
    auto it = root.find(name);
    if (it == root.end() || !it->is_object()) return Fail(fmt::format("member \"{}\" is missing", name));
    const auto& piece = *it;
    auto kindMember = piece.find("kind");
    const std::string kind = kindMember == piece.end() ? "" : StringOf(*kindMember);
    size_t count = 0;
    if (kind == "single") {
      into.kind = KeptPiece::Kind::Single;
      count = 1;
    } else if (kind == "pair") {
      into.kind = KeptPiece::Kind::Pair;
      count = 2;
    } else if (kind != "none") {
      return Fail(fmt::format("member \"{}\" has no kind", name));
    }
    auto values = piece.find("values");
    // A piece of kind "none" still needs its "values" member, as an empty array, which is what
    // AppendPiece writes.
    if (values == piece.end() || !values->is_array() || values->size() != count)
      return Fail(fmt::format("member \"{}\" has the wrong number of values", name));
    for (size_t i = 0; i < count; ++i) {
      const auto& v = (*values)[i];
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 7)
        return Fail(fmt::format("member \"{}\" holds a level out of range", name));
      into.values[i] = v.get<int>();
    }
    // With `withTurns` the member is required whatever the kind; without it, a "turns" in the text
    // is ignored.
    if (withTurns) {
      auto turns = piece.find("turns");
      if (turns == piece.end() || !turns->is_number_integer() || turns->get<long long>() < 0 || turns->get<long long>() > 3)
        return Fail(fmt::format("member \"{}\" has no turn", name));
      into.quarterTurns = turns->get<int>();
    }
    return true;
  }

  bool Slots(std::array<KeptSlot, 3>& into) {
    auto it = root.find("slots");
    if (it == root.end() || !it->is_array() || it->size() != into.size())
      return Fail("member \"slots\" is not three slots");
    for (size_t i = 0; i < into.size(); ++i) {
      const std::string name = StringOf((*it)[i]);
      // Compares contents, since `name` is a std::string.
      auto known = std::find(std::begin(KEPT_SLOT_NAMES), std::end(KEPT_SLOT_NAMES), name);
      if (known == std::end(KEPT_SLOT_NAMES)) return Fail("member \"slots\" holds an unknown item");
      // The position in the table is the enum's value, so KEPT_SLOT_NAMES and KeptSlot must keep
      // the same order: "vertical" is found at 2, which is ColumnClear.
      into[i] = static_cast<KeptSlot>(known - std::begin(KEPT_SLOT_NAMES));
    }
    return true;
  }

  bool Fail(std::string why) {
    problem = std::move(why);
    return false;
  }
};
}  // namespace

// Does not check ranges: a value outside the limits in Read is written all the same and makes the
// file unusable on loading.
std::string KeptGameSave::Write(const KeptGame& game) {
  fmt::memory_buffer out;
  out.push_back('{');
  AppendCells(out, "board", game.levels);
  out.push_back(',');
  AppendCells(out, "stamps", game.stamps);
  out.push_back(',');
  AppendPiece(out, "tray", game.tray, true);
  out.push_back(',');
  AppendPiece(out, "next", game.next, false);
  AppendText(out, ",\"slots\":[");
  for (size_t i = 0; i < game.slots.size(); ++i) {
    AppendText(out, i ? ",\"" : "\"");
    AppendText(out, KeptSlotName(game.slots[i]));
    out.push_back('"');
  }
  out.push_back(']');
  // The first entry names std::pair so that the list's element type can be deduced; the others
  // take it over.
  for (auto [member, value] : {std::pair{"score", game.score}, {"giftPercent", game.giftPercent},
                                {"giftMarks", game.giftMarks}, {"highestMergeLevel", game.highestMergeLevel},
                                {"combo", game.combo}, {"totalPieces", game.totalPieces}}) {
    AppendText(out, ",\"");
    AppendText(out, member);
    AppendText(out, "\":");
    AppendNumber(out, value);
  }
  out.push_back('}');
  return fmt::to_string(out);
}

std::optional<KeptGame> KeptGameSave::Read(std::string_view text, std::string& problem) {
  // The false turns exceptions off, so bad text comes back as a discarded value, tested next.
  auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    problem = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  constexpr int MAX = 2147483647;
  KeptGame game;
  Reader read{root, problem};
  // The chain stops at the first refusal, so `problem` names the first bad member in this order.
  if (!read.Cells("board", game.levels, 0, 7) || !read.Cells("stamps", game.stamps, 0, MAX) ||
      !read.Piece("tray", game.tray, true) || !read.Piece("next", game.next, false) || !read.Slots(game.slots) ||
      !read.Int("score", game.score, 0, MAX) || !read.Int("giftPercent", game.giftPercent, 0, 100) ||
      !read.Int("giftMarks", game.giftMarks, 0, 3) || !read.Int("highestMergeLevel", game.highestMergeLevel, 1, 7) ||
      !read.Int("combo", game.combo, 0, MAX) || !read.Int("totalPieces", game.totalPieces, 0, MAX))
    return std::nullopt;
  // Can run only once "totalPieces" has been read. With 12 pieces made, a stamp of 12 passes and
  // 13 is refused, because the next placement's stamp has to come after those on the board.
  for (const auto& row : game.stamps)
    for (int stamp : row)
      if (stamp > game.totalPieces) {
        problem = "a die's stamp is later than \"totalPieces\"";
        return std::nullopt;
      }
  return game;
}

std::string KeptGameSave::Path() { return FileHelper::GetWritablePath(FILE_NAME); }

bool KeptGameSave::IsKept() {
  // Asks the disk once; after that Keep, Forget and Load maintain the flag, so a change made to
  // the file by other means goes unnoticed until the reset.
  if (!kept) kept = engine::Files::Exists(Path());
  return *kept;
}

// The game is turned into text during this call, so later changes to it do not reach this save.
void KeptGameSave::Keep(const KeptGame& game) {
  kept = true;
  engine::SaveWriter::Write(Path(), Write(game));
}

void KeptGameSave::Forget() {
  // With no game kept there is nothing to remove, and the writer is left alone.
  if (!IsKept()) return;
  kept = false;
  engine::SaveWriter::Remove(Path());
}

// A successful load leaves both the file and the flag in place, so the game stays kept until
// Forget or the next Keep.
std::optional<KeptGame> KeptGameSave::Load() {
  if (!IsKept()) return std::nullopt;
  // What is still waiting for the writer is the newest kept game.
  engine::SaveWriter::Wait();
  // This reason stands if the file cannot be read at all; Read replaces it when the contents are
  // refused.
  std::string problem = "it cannot be read";
  std::optional<KeptGame> game;
  if (auto text = engine::Files::Read(Path())) game = Read(*text, problem);
  if (game) return game;
  // The unusable file is preserved under another name, so that the next Keep does not overwrite
  // the contents.
  std::string aside = engine::Files::KeepAside(Path(), LocalDateTime::FileStamp());
  engine::Log::Error("kept game \"{}\" is unusable ({}); kept as \"{}\", starting a new game", FILE_NAME, problem,
                     std::filesystem::path(aside).filename().string());
  // Later calls then find no game and do not run into the same failure again.
  kept = false;
  return std::nullopt;
}

}  // namespace persistence
