/*
 * Walks one cursor, `pos_`, over JSON text that it views but does not own, so the text must
 * outlive the reader. Peek tells the kind of the next value without consuming it, and the Take and
 * Read calls move the cursor past what they accept. The first failure is kept in `error_` and the
 * cursor is not wound back, so a caller should stop there.
 */
#include "persistence/JsonReader.h"

#include <vector>

#include "persistence/Unicode.h"

namespace persistence {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

JsonReader::JsonReader(std::string_view text) : text_(text) {
  // A byte-order mark is tolerated, as other writers of UTF-8 put one.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// Keeps the first reason, since later ones tend to follow from it. Returns false so that a failing
// check can report and return in one statement.
bool JsonReader::Fail(std::string_view what) {
  if (error_.empty()) error_ = "not valid JSON: " + std::string(what) + " at byte " + std::to_string(pos_);
  return false;
}

void JsonReader::SkipSpace() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++pos_;
  }
}

JsonReader::Kind JsonReader::Peek() {
  SkipSpace();
  if (pos_ >= text_.size()) return Kind::End;
  char c = text_[pos_];
  switch (c) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't': return Kind::True;
    case 'f': return Kind::False;
    case 'n': return Kind::Null;
    // Judged by one character: "-x" counts as a Number here and fails in ReadNumber.
    default: return c == '-' || IsDigit(c) ? Kind::Number : Kind::Invalid;
  }
}

bool JsonReader::Take(char c) {
  SkipSpace();
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

bool JsonReader::Expect(char c) { return Take(c) || Fail(std::string("expected '") + c + "'"); }

bool JsonReader::AtEnd() {
  SkipSpace();
  // More than a question: leftover text is recorded as an error.
  return pos_ == text_.size() || Fail("unexpected text after the value");
}

std::optional<uint16_t> JsonReader::ReadHex4() {
  // The comma drops Fail's false, which would otherwise convert into an optional holding 0.
  if (pos_ + 4 > text_.size()) return Fail("short \\u escape"), std::nullopt;
  uint16_t v = 0;
  for (int i = 0; i < 4; ++i) {
    char c = text_[pos_++];
    int d = IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return Fail("bad \\u escape"), std::nullopt;
    // Shifts in four bits per digit: "00e9" goes 0, 0, 14 and then 14 * 16 + 9 = 233.
    v = static_cast<uint16_t>(v * 16 + d);
  }
  return v;
}

// After the backslash; appends the character to buffer_.
bool JsonReader::ReadEscape() {
  if (pos_ >= text_.size()) return Fail("unterminated string");
  char c = text_[pos_++];
  switch (c) {
    case '"': buffer_ += '"'; return true;
    case '\\': buffer_ += '\\'; return true;
    case '/': buffer_ += '/'; return true;
    case 'b': buffer_ += '\b'; return true;
    case 'f': buffer_ += '\f'; return true;
    case 'n': buffer_ += '\n'; return true;
    case 'r': buffer_ += '\r'; return true;
    case 't': buffer_ += '\t'; return true;
    case 'u': break;
    default: return Fail("bad escape");
  }
  auto unit = ReadHex4();
  if (!unit) return false;
  char32_t cp = *unit;
  // A low surrogate is valid only as the second half of a pair, which is read below.
  if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("unpaired surrogate escape");
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    if (text_.substr(pos_, 2) != "\\u") return Fail("unpaired surrogate escape");
    pos_ += 2;
    auto low = ReadHex4();
    if (!low) return false;
    if (*low < 0xDC00 || *low > 0xDFFF) return Fail("unpaired surrogate escape");
    cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
  }
  Unicode::AppendUtf8(buffer_, cp);
  return true;
}

// Until a backslash turns up nothing is copied, and the result is a slice of the text itself. With
// an escape the result is built in `buffer_`, which the next ReadString clears.
std::optional<std::string_view> JsonReader::ReadString() {
  if (!Expect('"')) return std::nullopt;
  size_t start = pos_;
  bool escaped = false;
  buffer_.clear();
  while (pos_ < text_.size()) {
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      std::string_view plain = text_.substr(start, pos_ - start);
      ++pos_;
      if (!escaped) return plain;
      return std::string_view(buffer_);
    }
    if (c < 0x20) return Fail("control character in string"), std::nullopt;
    if (c == '\\') {
      // The first escape moves the plain part read so far into the buffer; from here on each
      // character is appended there.
      if (!escaped) buffer_.assign(text_.substr(start, pos_ - start));
      escaped = true;
      ++pos_;
      if (!ReadEscape()) return std::nullopt;
      continue;
    }
    size_t from = pos_;
    // A byte below 0x80 is a whole character, so the decoder is needed only for longer sequences.
    if (c < 0x80) {
      ++pos_;
    } else if (!Unicode::NextUtf8(text_, pos_)) {
      return Fail("ill-formed UTF-8"), std::nullopt;
    }
    if (escaped) buffer_.append(text_.substr(from, pos_ - from));
  }
  return Fail("unterminated string"), std::nullopt;
}

// Checks the spelling but not the size; converting the text and catching overflow is left to the
// caller.
std::optional<std::string_view> JsonReader::ReadNumber(bool& integral) {
  SkipSpace();
  size_t start = pos_;
  auto digits = [&] {
    size_t from = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    return pos_ - from;
  };
  if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
  // A leading zero stands alone: "012" yields "0" and leaves "12" for the next read to refuse.
  if (pos_ < text_.size() && text_[pos_] == '0') {
    ++pos_;
  } else if (digits() == 0) {
    return Fail("bad number"), std::nullopt;
  }
  integral = true;
  if (pos_ < text_.size() && text_[pos_] == '.') {
    ++pos_;
    integral = false;
    if (digits() == 0) return Fail("bad number"), std::nullopt;
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    // `integral` goes by spelling, so "1e2" and "1.0" are not integral although their values are
    // whole.
    integral = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (digits() == 0) return Fail("bad number"), std::nullopt;
  }
  return text_.substr(start, pos_ - start);
}

bool JsonReader::ReadLiteral(std::string_view word) {
  SkipSpace();
  if (text_.substr(pos_, word.size()) != word) return Fail("bad literal");
  pos_ += word.size();
  return true;
}

bool JsonReader::SkipMemberName() { return ReadString() && Expect(':'); }

// Keeps the open brackets in a vector in place of recursion. For [1,{"a":2}] it owes ']', finishes
// 1, takes the comma, owes '}' as well, reads the name, finishes 2, then closes both and returns
// with nothing owed.
bool JsonReader::SkipValue() {
  std::vector<char> open;  // the closers still owed, innermost last
  for (;;) {
    bool closed = false;  // a complete value was just read
    switch (Peek()) {
      case Kind::Object:
        ++pos_;
        // An empty object is complete at once. Otherwise its first name is read here, because the
        // next round of the loop expects a value.
        if (Take('}')) {
          closed = true;
        } else {
          open.push_back('}');
          if (!SkipMemberName()) return false;
        }
        break;
      case Kind::Array:
        ++pos_;
        if (Take(']'))
          closed = true;
        else
          open.push_back(']');
        break;
      case Kind::String: closed = ReadString().has_value(); break;
      case Kind::Number: {
        bool integral;
        closed = ReadNumber(integral).has_value();
        break;
      }
      case Kind::True: closed = ReadLiteral("true"); break;
      case Kind::False: closed = ReadLiteral("false"); break;
      case Kind::Null: closed = ReadLiteral("null"); break;
      case Kind::End: return Fail("unexpected end");
      case Kind::Invalid: return Fail("unexpected character");
    }
    // A scalar that failed leaves `closed` false, and without this check the loop would go on
    // reading from a broken position.
    if (Failed()) return false;
    // Closing a bracket completes the container itself, so the loop goes on outward until a comma
    // calls for another value. After that comma a closing bracket is refused, which rules out
    // "[1,]".
    while (closed) {
      if (open.empty()) return true;
      if (Take(',')) {
        if (open.back() == '}' && !SkipMemberName()) return false;
        closed = false;
      } else if (Take(open.back())) {
        open.pop_back();
      } else {
        return Fail("expected ',' or a closing bracket");
      }
    }
  }
}

}  // namespace persistence
