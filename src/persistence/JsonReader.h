#pragma once
// A strict pull reader over JSON text (RFC 8259, UTF-8): the caller asks for the value it
// expects next. It validates everything it reads or skips, never recurses (any nesting depth
// is safe) and allocates only for strings that hold escapes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace persistence {

class JsonReader {
 public:
  enum class Kind { Object, Array, String, Number, True, False, Null, End, Invalid };

  explicit JsonReader(std::string_view text);

  // What the next value is, judged by its first character (white space skipped).
  Kind Peek();
  // The next character after white space is `c`; consumes it.
  bool Take(char c);
  // Consumes `c` or records "expected `c`".
  bool Expect(char c);

  // A string value; the view stays valid until the next call.
  std::optional<std::string_view> ReadString();
  // A number's text, checked against the JSON grammar; `integral` when it has no fraction or
  // exponent.
  std::optional<std::string_view> ReadNumber(bool& integral);
  // `true`, `false` or `null`.
  bool ReadLiteral(std::string_view word);
  // Any one value, however deeply nested.
  bool SkipValue();
  // Only white space is left.
  bool AtEnd();

  bool Failed() const { return !error_.empty(); }
  // "not valid JSON: … at byte N" once something failed.
  const std::string& Error() const { return error_; }
  bool Fail(std::string_view what);

 private:
  void SkipSpace();
  bool SkipMemberName();  // a name and its ':' inside a skipped object
  bool ReadEscape();
  std::optional<uint16_t> ReadHex4();

  std::string_view text_;
  size_t pos_ = 0;
  std::string buffer_;
  std::string error_;
};

}  // namespace persistence
