/*
 * Converts text between UTF-8 and UTF-16LE bytes by way of single code points. Utf16LeFromUtf8
 * draws them from NextUtf8 and writes units with PutUnit; Utf8FromUtf16Le joins surrogate pairs
 * and writes through AppendUtf8. Either direction gives up on the first malformed sequence and
 * returns nothing, not a partial result.
 */
#include "persistence/Unicode.h"

#include <cstdint>

namespace persistence {

namespace {

// Low byte first: 0x20AC is stored as AC 20.
void PutUnit(std::string& out, uint16_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

std::optional<char32_t> Unicode::NextUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra;
  char32_t cp;
  // The smallest code point that needs this many bytes; a lower result means an overlong form.
  char32_t min;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // `i + extra` is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is refused before it is read.
  if (i + extra >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 80 decodes to 0, below its minimum of 0x80, and is refused here.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += extra + 1;
  return cp;
}

void Unicode::AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::optional<std::string> Unicode::Utf16LeFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  size_t i = 0;
  while (i < utf8.size()) {
    auto cp = NextUtf8(utf8, i);
    if (!cp) return std::nullopt;
    if (*cp < 0x10000) {
      PutUnit(out, static_cast<uint16_t>(*cp));
    } else {
      // Twenty bits remain, split ten and ten: U+1F600 leaves 0xF600, giving the units D83D and
      // DE00.
      char32_t v = *cp - 0x10000;
      PutUnit(out, static_cast<uint16_t>(0xD800 | (v >> 10)));
      PutUnit(out, static_cast<uint16_t>(0xDC00 | (v & 0x3FF)));
    }
  }
  return out;
}

std::optional<std::string> Unicode::Utf8FromUtf16Le(std::string_view utf16le) {
  if (utf16le.size() % 2 != 0) return std::nullopt;
  // The bytes pass through uint8_t because a signed char of 0x80 or more would spread its sign
  // into the high bits.
  auto unit = [&](size_t k) {
    return static_cast<uint16_t>(static_cast<uint8_t>(utf16le[k]) | (static_cast<uint8_t>(utf16le[k + 1]) << 8));
  };
  std::string out;
  out.reserve(utf16le.size());
  for (size_t i = 0; i < utf16le.size(); i += 2) {
    uint16_t u = unit(i);
    // A low half is only valid right after a high half, which the branch below consumes together
    // with it.
    if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 2 >= utf16le.size()) return std::nullopt;
      uint16_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (low - 0xDC00)));
      // Skips the low half; the loop's own step skips the high one.
      i += 2;
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace persistence
