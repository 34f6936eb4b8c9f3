/*
 * Converts text between a mark's UTF-8 spelling and its single byte. ToCore searches for the
 * spelling directly, while FromCore steps over whole UTF-8 sequences, since the mark's byte may
 * also occur inside a character. Converted text lives in the caller's storage.
 */
#include "numtext/mark_text.h"

#include <algorithm>

namespace quelvan {
namespace {

// The size of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t SequenceSize(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t size = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  // Four leads narrow the second byte's range: E0 and F0 to exclude overlong forms, ED surrogates,
  // F4 values above U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) size = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) size = 3, low = lead == 0xE0 ? 0xA0 : 0x80,
                                         high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) size = 4, low = lead == 0xF0 ? 0x90 : 0x80,
                                         high = lead == 0xF4 ? 0x8F : 0xBF;
  if (size == 0 || at + size > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = at + 2; i < at + size; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return size;
}

}  // namespace

MarkSpelling::MarkSpelling(char mark, std::string_view spelling) noexcept : MarkSpelling(mark) {
  // The delegated constructor has already stored the one-byte spelling, so returning here leaves a
  // complete object.
  if (spelling.empty() || spelling.size() > kMaxSize) return;
  size_ = static_cast<unsigned char>(spelling.size());
  std::copy(spelling.begin(), spelling.end(), spelling_);
}

std::string_view MarkSpelling::ToCore(std::string_view utf8, std::string& storage) const {
  if (IsItsOwnSpelling()) return utf8;
  const std::string_view spelling = Spelling();
  storage.clear();
  storage.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t found = utf8.find(spelling, at);
    // After the last match found is npos, and substr clamps the huge count to the rest of the
    // text.
    storage.append(utf8.substr(at, found - at));
    if (found == std::string_view::npos) break;
    storage += mark_;
    at = found + spelling.size();
  }
  return storage;
}

std::string_view MarkSpelling::FromCore(std::string_view core, std::string& storage) const {
  if (IsItsOwnSpelling()) return core;
  storage.clear();
  storage.reserve(core.size() + 8);
  for (std::size_t at = 0; at < core.size();) {
    const std::size_t size = SequenceSize(core, at);
    // With mark 0xB7, a lone B7 cannot start a sequence, so size is 0 and it is replaced; the pair
    // C2 B7 has size 2 and is copied whole.
    if (size == 0 && core[at] == mark_) {
      storage += Spelling();
      ++at;
      continue;
    }
    const std::size_t take = size == 0 ? 1 : size;  // another stray byte stays
    storage.append(core.substr(at, take));
    at += take;
  }
  return storage;
}

}  // namespace quelvan
