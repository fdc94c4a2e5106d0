/*
 * Parses mail addresses by recursive descent over one string view. Parse first tries the whole
 * text as a bare address, then begins again with a new Reader for an optional name followed by an
 * address in angle brackets. The Reader's rules share the position `pos`, and a rule that fails
 * part way puts it back, so alternatives can be chained with || from the same place. Character
 * predicates decide what each rule may consume, and slices between two positions become the
 * address parts.
 */
#include "services/MailAddress.h"

#include <cstring>

namespace {

bool IsWsp(char c) { return c == ' ' || c == '\t'; }
bool IsVchar(char c) { return c >= 33 && c <= 126; }
// The zero test is needed because strchr also finds the string's terminator, so a NUL byte would
// otherwise count as an atom character.
bool IsAtext(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}
// Leaves out the double quote (34) and the backslash (92), which end the string or start an
// escape.
bool IsQtext(char c) { return c == 33 || (c >= 35 && c <= 91) || (c >= 93 && c <= 126); }
// Leaves out 91 to 93, the brackets and the backslash, so a literal cannot nest or escape.
bool IsDtext(char c) { return (c >= 33 && c <= 90) || (c >= 94 && c <= 126); }
bool IsCtext(char c) { return (c >= 33 && c <= 39) || (c >= 42 && c <= 91) || (c >= 93 && c <= 126); }

// Recursive descent over the text; every Take* either consumes what it names and answers true,
// or leaves the position where it was and answers false.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  size_t pos = 0;
  bool AtEnd() const { return pos == s_.size(); }
  std::string_view Slice(size_t from) const { return s_.substr(from, pos - from); }

  bool Take(char c) {
    if (pos < s_.size() && s_[pos] == c) return ++pos, true;
    return false;
  }

  // Folding white space: blanks, and line breaks only where blanks follow them.
  bool TakeFws() {
    size_t start = pos;
    for (;;) {
      if (pos < s_.size() && IsWsp(s_[pos])) {
        ++pos;
      } else if (s_.substr(pos, 2) == "\r\n" && pos + 2 < s_.size() && IsWsp(s_[pos + 2])) {
        // Takes CR, LF and the first blank together; the loop picks up further blanks. A line
        // break at the very end of the text stays unread.
        pos += 3;
      } else {
        break;
      }
    }
    return pos > start;
  }

  bool TakeQuotedPair() {
    if (pos + 1 < s_.size() && s_[pos] == '\\' && (IsVchar(s_[pos + 1]) || IsWsp(s_[pos + 1]))) return pos += 2, true;
    return false;
  }

  bool TakeComment(int depth = 0) {
    constexpr int MAX_DEPTH = 32;  // nested comments; deeper text is refused, not recursed into
    size_t start = pos;
    // Levels 0 to 31 are read. A 33rd opening parenthesis fails here, and as it is no comment text
    // either, the enclosing comments fail too.
    if (depth >= MAX_DEPTH || !Take('(')) return false;
    for (;;) {
      if (Take(')')) return true;
      if (TakeFws() || TakeQuotedPair() || TakeComment(depth + 1)) continue;
      if (pos < s_.size() && IsCtext(s_[pos])) {
        ++pos;
        continue;
      }
      pos = start;
      return false;
    }
  }

  void SkipCfws() {
    while (TakeFws() || TakeComment()) {
    }
  }

  bool TakeDotAtomText() {
    size_t start = pos;
    for (;;) {
      size_t runStart = pos;
      while (pos < s_.size() && IsAtext(s_[pos])) ++pos;
      if (pos == runStart) {  // empty run: leading, doubled or trailing dot
        pos = start;
        return false;
      }
      // The dot is consumed only with an atom character behind it: "a.b" goes round twice, while
      // "a..b" and "a." reach the next test and are rejected whole.
      if (pos + 1 < s_.size() && s_[pos] == '.' && IsAtext(s_[pos + 1])) {
        ++pos;
        continue;
      }
      if (pos < s_.size() && s_[pos] == '.') {
        pos = start;
        return false;
      }
      return true;
    }
  }

  bool TakeAtomText() {
    size_t start = pos;
    while (pos < s_.size() && IsAtext(s_[pos])) ++pos;
    return pos > start;
  }

  bool TakeDelimited(char open, char close, bool (*isText)(char), bool quotedPairs) {
    size_t start = pos;
    if (!Take(open)) return false;
    for (;;) {
      if (Take(close)) return true;
      // Escapes are tried before the plain text, so the quote in \" is consumed as a pair and does
      // not close the string.
      if (TakeFws() || (quotedPairs && TakeQuotedPair())) continue;
      if (pos < s_.size() && isText(s_[pos])) {
        ++pos;
        continue;
      }
      pos = start;
      return false;
    }
  }
  bool TakeQuotedString() { return TakeDelimited('"', '"', IsQtext, true); }
  bool TakeDomainLiteral() { return TakeDelimited('[', ']', IsDtext, false); }

  // local-part "@" domain, each with the white space and comments the grammar allows around it.
  bool TakeAddrSpec(MailAddress& out) {
    size_t start = pos;
    SkipCfws();
    size_t localStart = pos;
    if (!TakeDotAtomText() && !TakeQuotedString()) return pos = start, false;
    // Must be sliced before the next skip, since a slice ends at the current position and would
    // otherwise include trailing blanks and comments.
    out.localPart = Slice(localStart);
    SkipCfws();
    if (!Take('@')) return pos = start, false;
    SkipCfws();
    size_t domainStart = pos;
    if (!TakeDotAtomText() && !TakeDomainLiteral()) return pos = start, false;
    out.domain = Slice(domainStart);
    SkipCfws();
    return true;
  }

  // A display name: words (atoms or quoted strings), with the obsolete form's dots allowed.
  bool TakePhrase() {
    size_t start = pos;
    bool any = false;
    for (;;) {
      size_t before = pos;
      SkipCfws();
      // A dot counts only after a first word: "John Q. Public" reads as John, Q, dot, Public.
      if (TakeAtomText() || TakeQuotedString() || (any && Take('.'))) {
        any = true;
        continue;
      }
      // Gives back blanks and comments read after the last word, so they stay out of the name.
      pos = before;
      break;
    }
    if (!any) pos = start;
    return any;
  }

 private:
  std::string_view s_;
};

std::string TrimBlanks(std::string_view v) {
  while (!v.empty() && (IsWsp(v.front()) || v.front() == '\r' || v.front() == '\n')) v.remove_prefix(1);
  while (!v.empty() && (IsWsp(v.back()) || v.back() == '\r' || v.back() == '\n')) v.remove_suffix(1);
  return std::string(v);
}

}  // namespace

std::optional<MailAddress> MailAddress::Parse(std::string_view text) {
  MailAddress out;
  {
    Reader r(text);
    if (r.TakeAddrSpec(out) && r.AtEnd()) return out;
  }
  Reader r(text);
  size_t nameStart = r.pos;
  r.TakePhrase();
  std::string name = TrimBlanks(r.Slice(nameStart));
  r.SkipCfws();
  if (!r.Take('<') || !r.TakeAddrSpec(out) || !r.Take('>')) return std::nullopt;
  r.SkipCfws();
  if (!r.AtEnd()) return std::nullopt;
  out.displayName = std::move(name);
  return out;
}
