// The window's face, chosen once by enumeration, and its fonts.
#pragma once

#include <windows.h>

#include <string>

namespace quelvan::ui {

// The face the window asks for: "ＭＳ Ｐゴシック" where it is installed,
// else the first installed of the faces that stand in for it, else
// "ＭＳ Ｐゴシック" all the same (the font mapper then takes the system's
// substitute for it, or its own choice).
// Enumerated on the first call only.
const std::wstring& WindowFace();

// The window's face at `height` pixels of character height.
HFONT CreateWindowFont(int height, bool bold);

// The extent of `text` in `font` on the screen: its advance and the
// font's height.
SIZE TextExtent(HFONT font, const std::wstring& text);

}  // namespace quelvan::ui
