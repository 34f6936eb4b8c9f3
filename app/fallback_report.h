// The top-level failure handler of every toolkit, and the start-up failure
// report of a toolkit whose fallback box can be shown at any moment: `Show`
// shows a composed fallback text, or, where no box can be shown from
// std::terminate (Qt), writes it to the standard error stream. Qt's start-up
// failure report tries its box first and has its own.
#pragma once

#include <cstdlib>
#include <exception>
#include <string>

#include "app/code_address.h"
#include "app/error_text.h"

namespace quelvan::app {

using ShowFallbackFn = void (*)(const std::string& text);

// For std::set_terminate: the fallback box for the error in flight (with
// none, for an error outside the family, with no message), then the end
// with kStartupFailureExitCode.
template <ShowFallbackFn Show>
[[noreturn]] void ShowFallbackAndEnd() noexcept {
  const std::exception_ptr error = std::current_exception();
  try {
    Show(error ? FallbackTextFor(error)
               : ComposeFallbackText("", platform::ProgramFileName(), 0, {}));
  } catch (...) {
  }
  std::_Exit(kStartupFailureExitCode);
}

// An error that escaped the start-up: its fallback box. A box that cannot
// be shown leaves nothing more to do.
template <ShowFallbackFn Show>
void ShowStartupFailure(std::exception_ptr error) noexcept {
  try {
    Show(FallbackTextFor(error));
  } catch (...) {
  }
}

}  // namespace quelvan::app
