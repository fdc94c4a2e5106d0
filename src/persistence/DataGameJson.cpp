/*
 * Converts the player model to and from JSON through one table that pairs member names with
 * pointers to the model's fields. Writing walks the table in order and lets ValueWriter pick the
 * format by field type. Reading goes the other way: ModelReader takes a name from the text, looks
 * it up in the table and calls the ReadField overload for that field's type. Syntax errors stay in
 * the JsonReader and type errors in ModelReader, and the first failure ends the read.
 */
#include "persistence/DataGameJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/Log.h"
#include "persistence/JsonReader.h"
#include "persistence/JsonString.h"

namespace persistence {

namespace {

using M = DataGameModel;
using Field = std::variant<int32_t M::*, bool M::*, float M::*, std::optional<std::string> M::*, OrderedIntMap M::*>;

// Ties a name in the file to a field; the variant's alternative selects the writer and reader
// overload, so a new field type needs one of each.
struct Member {
  std::string_view name;
  Field field;
};

// The member name is the field's own name.
#define MEMBER(f) \
  Member { #f, &M::f }

// The order here is the order written. A field left out is neither saved nor loaded, and renaming
// a field changes its name in the file, so the value in older saves is then skipped as unknown.
const Member MEMBERS[] = {
    MEMBER(point_PlacingOneDice), MEMBER(point_MergeDice_1), MEMBER(point_MergeDice_2), MEMBER(point_MergeDice_3),
    MEMBER(point_MergeDice_4), MEMBER(point_MergeDice_5), MEMBER(point_MergeDice_6), MEMBER(point_MergeDice_Golden),
    MEMBER(point_AnyCombination_1), MEMBER(point_AnyCombination_2), MEMBER(point_AnyCombination_3),
    MEMBER(point_Combo_1), MEMBER(point_Combo_2),
    MEMBER(powerUp_PlacingOneDice), MEMBER(powerUp_MergeDice_1), MEMBER(powerUp_MergeDice_2),
    MEMBER(powerUp_MergeDice_3), MEMBER(powerUp_MergeDice_4), MEMBER(powerUp_MergeDice_5),
    MEMBER(powerUp_MergeDice_6), MEMBER(powerUp_MergeDice_Golden), MEMBER(powerUp_AnyCombination_1),
    MEMBER(powerUp_AnyCombination_2), MEMBER(powerUp_AnyCombination_3), MEMBER(powerUp_Combo_1),
    MEMBER(powerUp_Combo_2),
    MEMBER(gem_MergeDice_1), MEMBER(gem_MergeDice_2), MEMBER(gem_MergeDice_3), MEMBER(gem_MergeDice_4),
    MEMBER(gem_MergeDice_5), MEMBER(gem_MergeDice_6), MEMBER(gem_MergeDice_Golden), MEMBER(gem_AnyCombination_1),
    MEMBER(gem_AnyCombination_2), MEMBER(gem_AnyCombination_3), MEMBER(gem_Combo_1), MEMBER(gem_Combo_2),
    MEMBER(paypalRedeemVideoWatched), MEMBER(paypalCurrentTime), MEMBER(exchangeRedeemVideoWatched),
    MEMBER(exchangeCurrentTime),
    MEMBER(bestScore), MEMBER(isTutorialDone), MEMBER(cash), MEMBER(gem), MEMBER(paypal), MEMBER(amazon),
    MEMBER(paypalId), MEMBER(soundVolume), MEMBER(vibrationVolume), MEMBER(notificationVolume), MEMBER(lastLogin),
    MEMBER(playFabLoginCustomID), MEMBER(playFabToken),
};
#undef MEMBER

// Also serves as Lookup's "not found" result, being one past the last valid index.
constexpr size_t MEMBER_COUNT = std::size(MEMBERS);

// ---- writing ----

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The message can name paypal because that is the one float member in the table.
void AppendFloat(std::string& out, float v) {
  if (!std::isfinite(v)) {
    // JSON has no such numbers; writing one would make the whole file unreadable.
    engine::Log::Error("save: paypal is {}; written as 0.0", v);
    v = 0;
  }
  char buf[32];
  // Without a precision, to_chars gives the shortest text that reads back to the same float.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  out += text;
  // Keeps the number recognisable as a float: 250 is printed as "250" and becomes "250.0", while
  // "0.5" and "1e+20" stay as they are.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Visitor over Field: the overload is chosen by the member pointer's type and appends that field's
// value to the shared output.
struct ValueWriter {
  std::string& out;
  const M& model;
  void operator()(int32_t M::*f) const { AppendInt(out, model.*f); }
  void operator()(bool M::*f) const { out += model.*f ? "true" : "false"; }
  void operator()(float M::*f) const { AppendFloat(out, model.*f); }
  void operator()(std::optional<std::string> M::*f) const {
    if (model.*f)
      JsonString::Append(out, *(model.*f), JsonString::BeyondAscii::Utf8);
    else
      out += "null";
  }
  // Keys are quoted because JSON object names must be strings; being plain decimal integers, they
  // need no escaping. An empty map gives "{}".
  void operator()(OrderedIntMap M::*f) const {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : model.*f) {
      if (!first) out += ',';
      first = false;
      out += '"';
      AppendInt(out, key);
      out += "\":";
      AppendInt(out, value);
    }
    out += '}';
  }
};

// ---- reading ----

using Kind = JsonReader::Kind;

// Fills a model in place from one text. It keeps references, so the model must outlive it, and a
// failed read may leave the model partly filled.
class ModelReader {
 public:
  ModelReader(M& model, std::string_view text) : model_(model), json_(text) {}

  // A type error found here takes precedence; otherwise the reader's syntax error is returned.
  const std::string& Error() const { return error_.empty() ? json_.Error() : error_; }

  bool Read() {
    Kind kind = json_.Peek();
    // Unexpected is false when no JSON value starts here, and its syntax error then stands; the
    // type error is added just for a real value of another kind.
    if (kind != Kind::Object) return Unexpected(kind) && Fail("the text is not a JSON object");
    json_.Take('{');
    // The empty object needs its own exit, since the loop below expects a name at once. It is
    // accepted and leaves the defaults.
    if (json_.Take('}')) return json_.AtEnd();
    do {
      auto name = json_.ReadString();
      if (!name || !json_.Expect(':')) return false;
      size_t k = Lookup(*name);
      // An unknown name has its value skipped, so the file may hold members this table lacks. If a
      // name is repeated, the later scalar replaces the earlier one, while map entries are merged.
      bool ok = k == MEMBER_COUNT ? json_.SkipValue()
                                  : std::visit([&](auto field) { return ReadField(MEMBERS[k].name, field); },
                                               MEMBERS[k].field);
      if (!ok) return false;
    } while (json_.Take(','));
    return json_.Expect('}') && json_.AtEnd();
  }

 private:
  bool ReadField(std::string_view name, int32_t M::*field) {
    // The kind is noted before reading because the reader may have moved past the value by the
    // time WrongType needs it.
    Kind kind = json_.Peek();
    auto v = ReadInt32();
    if (!v) return WrongType(kind, fmt::format("member \"{}\" must be a 32-bit integer", name));
    model_.*field = *v;
    return true;
  }

  bool ReadField(std::string_view name, bool M::*field) {
    Kind kind = json_.Peek();
    if (kind != Kind::True && kind != Kind::False)
      return WrongType(kind, fmt::format("member \"{}\" must be true or false", name));
    model_.*field = kind == Kind::True;
    return json_.ReadLiteral(kind == Kind::True ? "true" : "false");
  }

  bool ReadField(std::string_view name, float M::*field) {
    Kind kind = json_.Peek();
    bool integral;
    auto text = kind == Kind::Number ? json_.ReadNumber(integral) : std::nullopt;
    auto value = text ? ParseFloat(*text) : std::nullopt;
    if (!value) return WrongType(kind, fmt::format("member \"{}\" must be a number within float range", name));
    model_.*field = *value;
    return true;
  }

  bool ReadField(std::string_view name, std::optional<std::string> M::*field) {
    Kind kind = json_.Peek();
    // Null clears the field, which keeps an absent string distinct from an empty one.
    if (kind == Kind::Null) {
      (model_.*field).reset();
      return json_.ReadLiteral("null");
    }
    if (kind != Kind::String) return WrongType(kind, fmt::format("member \"{}\" must be a string or null", name));
    auto text = json_.ReadString();
    if (!text) return false;
    model_.*field = std::string(*text);
    return true;
  }

  // Entries join the map the constructor made; a repeated slot keeps its place.
  bool ReadField(std::string_view name, OrderedIntMap M::*field) {
    Kind kind = json_.Peek();
    if (kind != Kind::Object)
      return WrongType(kind, fmt::format("member \"{}\" must be an object of slot values", name));
    json_.Take('{');
    // An empty object leaves the constructor's entries as they are; it does not clear the map.
    if (json_.Take('}')) return true;
    OrderedIntMap& map = model_.*field;
    do {
      auto key = json_.ReadString();
      if (!key) return false;
      int32_t slot = 0;
      auto r = std::from_chars(key->data(), key->data() + key->size(), slot);
      // The whole key must be consumed: "12" gives slot 12, but "12x" stops at the x and is
      // refused, as are an empty key and one beyond 32 bits.
      if (key->empty() || r.ec != std::errc() || r.ptr != key->data() + key->size())
        return Fail(fmt::format("member \"{}\" has the slot key \"{}\", not a 32-bit decimal integer", name, *key));
      if (!json_.Expect(':')) return false;
      Kind valueKind = json_.Peek();
      auto v = ReadInt32();
      if (!v) return WrongType(valueKind, fmt::format("member \"{}\" must map slots to 32-bit integers", name));
      map[slot] = *v;
    } while (json_.Take(','));
    return json_.Expect('}');
  }

  // Nothing when the next value is not an integer that fits (a syntax error is recorded).
  std::optional<int32_t> ReadInt32() {
    bool integral = false;
    auto text = json_.Peek() == Kind::Number ? json_.ReadNumber(integral) : std::nullopt;
    // A number with integral unset is refused rather than rounded.
    if (!text || !integral) return std::nullopt;
    int32_t v = 0;
    auto r = std::from_chars(text->data(), text->data() + text->size(), v);
    // Catches overflow: 2147483647 fits, 2147483648 does not.
    if (r.ec != std::errc()) return std::nullopt;
    return v;
  }

  // Straight from the text to float: going through double could round twice. Values too
  // large for a float are refused; values too small for one become zero or subnormal.
  static std::optional<float> ParseFloat(std::string_view text) {
    const char* end = text.data() + text.size();
    float value = 0;
    auto r = std::from_chars(text.data(), end, value);
    if (r.ec == std::errc()) return value;
    // from_chars reports the same error for too large and too small, so a second parse as double
    // tells them apart: 1e39 exceeds the float maximum and is refused, 1e-50 narrows to 0.
    double wide = 0;
    if (std::from_chars(text.data(), end, wide).ec != std::errc() || std::fabs(wide) > std::numeric_limits<float>::max())
      return std::nullopt;
    return static_cast<float>(wide);
  }

  // A value of the wrong kind (`seen` is how it began): a type error, unless the text is not
  // JSON there at all.
  bool WrongType(Kind seen, std::string message) {
    // Stops at an earlier syntax error so that it is not hidden by a type error. The result is
    // false either way, which lets callers return it directly.
    return !json_.Failed() && Unexpected(seen) && Fail(std::move(message));
  }

  // False (recording a syntax error) when `kind` starts no JSON value.
  bool Unexpected(Kind kind) {
    if (kind == Kind::End) return json_.Fail("unexpected end");
    if (kind == Kind::Invalid) return json_.Fail("unexpected character");
    return true;
  }

  // Members usually come in file order, so the search starts after the previous one.
  size_t Lookup(std::string_view name) {
    // Tries each index once, wrapping round by the modulo. In file order the first comparison
    // hits; after the last member hint_ equals MEMBER_COUNT and wraps to 0. An unknown name costs
    // a full pass and leaves the hint alone.
    for (size_t i = 0; i < MEMBER_COUNT; ++i) {
      size_t k = (hint_ + i) % MEMBER_COUNT;
      if (MEMBERS[k].name == name) {
        hint_ = k + 1;
        return k;
      }
    }
    return MEMBER_COUNT;
  }

  // Keeps the first message and returns false, so it can end a return expression.
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  M& model_;
  JsonReader json_;
  std::string error_;
  size_t hint_ = 0;
};

}  // namespace

std::string DataGameJson::Write(const DataGameModel& model) {
  std::string out;
  // Room reserved to avoid regrowth, not a limit; longer text still fits.
  out.reserve(1536);
  out += '{';
  for (size_t i = 0; i < MEMBER_COUNT; ++i) {
    if (i) out += ',';
    out += '"';
    // Names are C++ identifiers, so they go out without escaping.
    out += MEMBERS[i].name;
    out += "\":";
    std::visit(ValueWriter{out, model}, MEMBERS[i].field);
  }
  out += '}';
  return out;
}

// Reads into a local model, so a failure drops the half-filled one and the caller gets nothing but
// the error. On success error is left untouched.
std::optional<DataGameModel> DataGameJson::Read(std::string_view text, std::string& error) {
  DataGameModel model;
  ModelReader reader(model, text);
  if (!reader.Read()) {
    error = reader.Error();
    return std::nullopt;
  }
  return model;
}

}  // namespace persistence
