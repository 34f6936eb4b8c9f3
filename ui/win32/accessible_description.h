// An accessible description for a standard control: what a screen reader
// reads after the control's name (Narrator and NVDA: a text box's unit).
#pragma once

#include <windows.h>

#include <string>

namespace quelvan::ui {

// From now on the client object of `control`, as screen readers get it
// (WM_GETOBJECT), is the system's standard object for it with `description`
// added; everything else, name and value included, stays the standard
// object's. Subclasses the control until it is destroyed. Returns false,
// changing nothing, where the control cannot be subclassed.
bool SetAccessibleDescription(HWND control, std::wstring description);

}  // namespace quelvan::ui
