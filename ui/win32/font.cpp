/*
 * Picks the window's typeface from the installed ones, creates fonts in it and measures text with
 * them. WindowFace keeps the result of ChooseFace in a static, so the enumeration runs once and
 * CreateWindowFont reuses it. The caller owns each font created and deletes it.
 */
#include "ui/win32/font.h"

#include <set>

#include "ui/form/form.h"
#include "ui/win32/text.h"

namespace quelvan::ui {
namespace {

// A nonzero return keeps the enumeration going; the set absorbs a face reported once per character
// set.
int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  reinterpret_cast<std::set<std::wstring>*>(faces)->insert(font->lfFaceName);
  return 1;
}

std::wstring ChooseFace() {
  std::set<std::wstring> installed;
  HDC screen = GetDC(nullptr);
  LOGFONTW query{};
  // With the face name left empty, this asks for the faces of all character sets.
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(screen, &query, &CollectFace, reinterpret_cast<LPARAM>(&installed), 0);
  ReleaseDC(nullptr, screen);
  const std::wstring preferred = Widen(form::kFaceName);
  if (installed.contains(preferred)) return preferred;
  for (const char* face : form::kFallbackFaces)
    if (installed.contains(Widen(face))) return Widen(face);
  return preferred;
}

}  // namespace

const std::wstring& WindowFace() {
  static const std::wstring face = ChooseFace();
  return face;
}

HFONT CreateWindowFont(int height, bool bold) {
  LOGFONTW font{};
  font.lfHeight = -height;  // character height, without internal leading
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  const std::wstring& face = WindowFace();
  // Copies at most 31 characters; the zeroed structure supplies the terminating null.
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
  SIZE size{};
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(screen, &metrics)) size.cy = metrics.tmHeight;  // also for ""
  // The font must be out of the device context before the caller deletes it.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size;
}

}  // namespace quelvan::ui
