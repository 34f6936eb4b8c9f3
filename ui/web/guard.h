// The guard of the page's handlers (ui/form/guard.h): no C++ exception may
// leave a handler that the page's events call. The sender is the control
// whose handler failed, none for the window's own steps.
#pragma once

#include <optional>

#include "ui/form/form.h"
#include "ui/form/guard.h"

namespace quelvan::ui {

using Guard = form::Guard<std::optional<form::ControlId>>;

}  // namespace quelvan::ui
