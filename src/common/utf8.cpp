// Windows-1252 to and from UTF-8 and Unicode characters.
#include "common/utf8.h"

#include <array>
#include <utility>

namespace pregao {

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page defines nothing.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F a Windows-1252 byte has the same number as its Unicode character. A 0 in
// the table makes the byte stand for itself, so 0x81 becomes U+0081, and UnicodeTo1252 turns it
// back.
char32_t ToUnicode(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) {
    char16_t u = kHigh[b - 0x80];
    return u != 0 ? u : b;
  }
  return b;
}

// Three bytes are enough here, since the highest character ToUnicode yields is U+2122. The euro
// sign, U+20AC, comes out as E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // Leaves room for a quarter more bytes, as characters beyond ASCII take two or three; the string
  // still grows if that is too little.
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

std::optional<char> UnicodeTo1252(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
  // U+0000 has already been answered above, so the 0 entries of the table cannot match here.
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<char>(0x80 + i);
  }
  // The undefined positions stand for themselves.
  if (ch == 0x81 || ch == 0x8D || ch == 0x8F || ch == 0x90 || ch == 0x9D)
    return static_cast<char>(ch);
  return std::nullopt;
}

Utf8Check CheckUtf8(std::string_view s) {
  Utf8Check check;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Set before the character is checked, so it can be true together with valid being false.
    check.multiByte = true;
    // The second byte's range depends on the first (shortest forms, no surrogates, up to
    // U+10FFFF); the others are 0x80..0xBF.
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII characters. They fall to the last branch,
    // as do continuation bytes without a first byte and F5 upwards.
    if (b >= 0xC2 && b <= 0xDF) {
      n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 3;
      // E0 80 AF, for instance, would spell "/" in three bytes; a second byte of at least A0
      // excludes such forms.
      if (b == 0xE0) low = 0xA0;
      // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 9F.
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      check.valid = false;
      return check;
    }
    // The text ends in the middle of a character. Checking this first keeps the loop below inside
    // the text.
    if (i + n > s.size()) {
      check.valid = false;
      return check;
    }
    for (std::size_t k = 1; k < n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if (cb < (k == 1 ? low : 0x80) || cb > (k == 1 ? high : 0xBF)) {
        check.valid = false;
        return check;
      }
    }
    i += n;
  }
  return check;
}

std::optional<std::string> Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = 0;
    std::size_t n = 0;
    if (b < 0x80)
      c = b, n = 1;
    else if ((b & 0xE0) == 0xC0)
      c = b & 0x1F, n = 2;
    else if ((b & 0xF0) == 0xE0)
      c = b & 0x0F, n = 3;
    else if ((b & 0xF8) == 0xF0)
      c = b & 0x07, n = 4;
    else
      return std::nullopt;
    if (i + n > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: C3 A3 starts with 3, and 3 * 64 + 0x23 gives 0xE3.
      c = (c << 6) | (cb & 0x3F);
    }
    i += n;
    std::optional<char> byte = UnicodeTo1252(c);
    // One character without a Windows-1252 byte refuses the whole text; the part already converted
    // is dropped.
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::string Utf8ShownIn1252(std::string_view utf8) {
  if (std::optional<std::string> text = Utf8ToCp1252(utf8)) return *std::move(text);
  std::string text;
  // Continuation bytes add nothing, so a character of several bytes leaves a single "?".
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else if ((byte & 0xC0) != 0x80) {
      text += '?';  // the first byte of a character beyond ASCII
    }
  }
  return text;
}

}  // namespace pregao
