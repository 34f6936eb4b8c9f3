// What the fuzz targets share: the input header, the caller's environment
// they set up and compare, and the checkers of the text forms.
//
// Every input starts with a header of four bytes:
//   0  the decimal mark passed in: 0-127 ".", 128-191 ",", 192-255 the byte at 1
//   1  the process-wide mark (DecimalMark) of the caller's environment
//   2  status flags pending in the caller's environment (bits 0-6)
//   3  the caller's rounding (bits 0-1) and precision (bits 2-3) fields
// Short inputs are padded with zero bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/fpenv.h"
#include "calc/x87_unit.h"
#include "numtext/decimal_mark.h"

namespace quelvan::fuzz {

inline constexpr std::size_t kHeaderSize = 4;

struct Header {
  char mark;         // the one the calls are given
  char caller_mark;  // the one in force around them
  std::uint16_t pending_flags;
  std::uint16_t control_word;
};

inline Header ReadHeader(const std::uint8_t* data, std::size_t size) {
  std::uint8_t h[kHeaderSize] = {};
  for (std::size_t i = 0; i < kHeaderSize && i < size; ++i) h[i] = data[i];
  Header header;
  header.mark = h[0] < 128 ? '.' : h[0] < 192 ? ',' : static_cast<char>(h[1]);
  header.caller_mark = static_cast<char>(h[1]);
  header.pending_flags = h[2] & 0x7F;
  // Rounding any of the four; precision 24, 53 or 64 bits (01 is reserved).
  std::uint16_t precision = (h[3] >> 2) & 3;
  if (precision == 1) precision = 3;
  header.control_word = static_cast<std::uint16_t>(
      (x87::kHardwareControlWord & ~x87::kArithmeticFields) | (h[3] & 3) << 10 | precision << 8);
  return header;
}

inline std::string_view Body(const std::uint8_t* data, std::size_t size) {
  if (size <= kHeaderSize) return {};
  return {reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize};
}

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// The environment the targets must leave as they found it.
struct Environment {
  std::uint16_t control;
  std::uint16_t status;  // flags, stack fault, summary and stack top
  std::uint16_t tags;
  std::uint16_t arith_control;  // the arithmetic's own environment
  std::uint16_t arith_flags;
  char mark;
  friend bool operator==(const Environment&, const Environment&) = default;
};

struct X87Image {
  std::uint16_t control, pad0, status, pad1, tags, pad2;
  std::uint32_t ip, cs_opcode, data_offset, data_segment;
};

inline X87Image StoreImage() {
  X87Image image;
  asm volatile("fnstenv %0" : "=m"(image));
  asm volatile("fldcw %0" : : "m"(image.control));  // fnstenv masks every fault
  return image;
}

// Status-word bits that describe state, not the last instruction's
// condition codes (C0-C3).
inline constexpr std::uint16_t kStateBits = 0x3800 | 0x00FF;

inline Environment CurrentEnvironment() {
  const X87Image image = StoreImage();
  return {image.control, static_cast<std::uint16_t>(image.status & kStateBits), image.tags,
          fp::ControlWord(), fp::StatusFlags(), DecimalMark()};
}

// The program's start-up environment, as ResetFloatingPoint leaves it.
inline Environment StartupEnvironment(char mark) {
  return {x87::kHardwareControlWord, 0, 0xFFFF, x87::kHardwareControlWord, 0, mark};
}

// Starts from the start-up environment, then sets the caller's mark,
// pending flags and control word. Every fault stays masked in hardware.
inline void SetCallerEnvironment(const Header& h, bool keep_startup_control) {
  ResetFloatingPoint();
  detail::SetDecimalMark(h.caller_mark);
  X87Image image = StoreImage();
  image.status = static_cast<std::uint16_t>((image.status & ~0x7F) | h.pending_flags);
  if (!keep_startup_control) image.control = h.control_word;
  asm volatile("fldenv %0" : : "m"(image));
  fp::SetFlags(h.pending_flags);
  if (!keep_startup_control) fp::SetControlWord(h.control_word);
}

inline void ExpectEnvironment(const Environment& want, const char* what) {
  const Environment got = CurrentEnvironment();
  if (!(got == want)) {
    char detail[224];
    std::snprintf(detail, sizeof detail,
                  "control %04X/%04X status %04X/%04X tags %04X/%04X "
                  "arith %04X/%04X %02X/%02X mark %02X/%02X",
                  got.control, want.control, got.status, want.status, got.tags, want.tags,
                  got.arith_control, want.arith_control, got.arith_flags,
                  want.arith_flags, static_cast<unsigned char>(got.mark),
                  static_cast<unsigned char>(want.mark));
    Fail(what, detail);
  }
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number syntax, written out once more: spaces, a sign, digits and the
// mark (at least one of them), an exponent of at most 4999, spaces.
inline bool FollowsNumberSyntax(std::string_view t, char mark) {
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n && t[i] == ' ') ++i;
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  bool body = false;
  while (i < n && IsDigit(t[i])) ++i, body = true;
  if (i < n && t[i] == mark) {
    ++i, body = true;
    while (i < n && IsDigit(t[i])) ++i;
  }
  if (!body) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t start = i;
    while (i < n && t[i] == '0') ++i;
    start = i;
    while (i < n && IsDigit(t[i])) ++i;
    if (i - start > 4 || (i - start == 4 && t.substr(start, 4) > "4999")) return false;
  }
  while (i < n && t[i] == ' ') ++i;
  return i == n;
}

// The invalid-number message, built here from its parts.
inline std::string ExpectedInvalidMessage(std::string_view text) {
  std::string m = "'";
  m += text;
  m += "' は浮動小数点数ではありません";
  return m.size() >= 4097 ? std::string("結果が 4096 文字以上あります") : m;
}

// The result grammar: "0", "INF", "NAN", or an optional "-" and then
//   plain, K >= 1:  D{0..14 digits}[mark digits]   at most 15 digits
//   plain, K <= 0:  "0" mark {0..3 "0"} digits
//   scientific:     D[mark digits] "E" ["-"] exponent, no leading zero
// where the digits end in a nonzero digit after the mark, at most 15
// significant digits, and scientific notation only where plain is not used
// (exponent >= 15 or <= -5). Returns the reason when it is broken.
inline const char* BreaksResultGrammar(std::string_view t, char mark) {
  if (t == "0" || t == "INF" || t == "NAN") return nullptr;
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  const std::size_t start = i;
  std::size_t e_at = t.find('E', start);
  const std::string_view mantissa = t.substr(start, e_at == std::string_view::npos ? t.npos : e_at - start);
  const std::size_t mark_at = mantissa.find(mark);
  const std::string_view whole = mantissa.substr(0, mark_at);
  const std::string_view fraction =
      mark_at == std::string_view::npos ? std::string_view{} : mantissa.substr(mark_at + 1);
  if (whole.empty()) return "no digit before the mark";
  for (char c : whole)
    if (!IsDigit(c)) return "stray byte before the mark";
  for (char c : fraction)
    if (!IsDigit(c)) return "stray byte after the mark";
  if (mark_at != std::string_view::npos && (fraction.empty() || fraction.back() == '0'))
    return "fraction empty or ending in 0";
  std::size_t significant;
  if (e_at != std::string_view::npos) {
    if (whole.size() != 1 || whole[0] == '0') return "scientific needs one nonzero leading digit";
    std::string_view exponent = t.substr(e_at + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (negative) exponent.remove_prefix(1);
    if (exponent.empty() || exponent[0] == '0' || exponent.size() > 4) return "bad exponent";
    for (char c : exponent)
      if (!IsDigit(c)) return "stray byte in the exponent";
    const int value = std::atoi(std::string(exponent).c_str());
    if (negative ? value < 5 : value < 15) return "scientific where plain belongs";
    if (whole.size() + fraction.size() > 15) return "more than 15 digits";
    if (mark_at == std::string_view::npos && whole.back() == '0') return "trailing zero";
    return nullptr;
  }
  if (whole == "0") {
    if (fraction.empty()) return "zero with a sign";
    std::size_t zeros = 0;
    while (zeros < fraction.size() && fraction[zeros] == '0') ++zeros;
    if (zeros > 3) return "plain below 0.0001";
    significant = fraction.size() - zeros;
  } else {
    if (whole[0] == '0') return "leading zero";
    if (whole.size() > 15) return "plain at or above 10^15";
    significant = whole.size() + fraction.size();
  }
  if (significant > 15) return "more than 15 significant digits";
  return nullptr;
}

}  // namespace quelvan::fuzz
