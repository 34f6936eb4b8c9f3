// The guard of ui/form/guard.h for the Win32 API: the sender is the window
// handle of the control, or of the window whose procedure failed.
#pragma once

#include <windows.h>

#include "ui/form/guard.h"

namespace quelvan::ui {

using Guard = form::Guard<HWND>;
using ErrorReport = Guard::Report;

}  // namespace quelvan::ui
