#include "app/frame.h"

#include "app/error_text.h"

namespace quelvan::app {
namespace {

// The lower-case letter of a capital, or the character itself.
char32_t LowerCase(char32_t c) {
  const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  if (in(U'A', U'Z') || in(U'Ａ', U'Ｚ') || (in(U'À', U'Þ') && c != U'×') ||
      (in(U'Α', U'Ω') && c != 0x3A2) || in(U'А', U'Я'))
    return c + 0x20;
  if (in(U'Ѐ', U'Џ')) return c + 0x50;
  return c;
}

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte
// that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string ProvisionalTitle(std::string_view program_file_name) {
  const std::string_view name = program_file_name.substr(0, program_file_name.find('.'));
  std::string title;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(name[i]));
    if (i + length > name.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0u) != 0x80u) length = 1;
    const std::string_view sequence = name.substr(i, length);
    // A byte that is neither ASCII nor part of a sequence stands for no
    // character. Only characters below U+10000 have a case here.
    const auto byte = [&sequence](std::size_t k) -> char32_t {
      return static_cast<unsigned char>(sequence[k]);
    };
    const char32_t lead = byte(0);
    char32_t c = length == 1 && lead < 0x80 ? lead : 0;
    if (length == 2) c = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    if (length == 3) c = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    const char32_t lower = i == 0 || length == 4 ? c : LowerCase(c);
    if (length < 4 && lower != c)
      AppendUtf8(title, lower);
    else
      title += sequence;
    i += length;
  }
  return title;
}

void ReportErrorBy(const ReportSteps& steps, std::exception_ptr error) noexcept {
  try {
    if (steps.cancel_mouse_capture) steps.cancel_mouse_capture();
    const ReportedBox box = BoxForReport(error);
    if (box.kind == ReportedBox::Kind::kFallbackBox) steps.show_fallback_box(box.text);
    if (box.kind == ReportedBox::Kind::kErrorBox) steps.show_error_box(box.text);
  } catch (...) {
    // The report must not fail in turn; an error it cannot show is dropped.
  }
}

}  // namespace quelvan::app
