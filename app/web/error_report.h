// The application's error report in a web page: the error box, modal over
// the page, for every error that a handler lets through; the fallback text
// in place of the window for an error that ends the start-up.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "ui/form/form.h"

namespace quelvan::app {

void ReportError(std::optional<form::ControlId> sender, std::exception_ptr error);

// The fallback text, shown in place of the window.
void ShowFallbackText(const std::string& text);

}  // namespace quelvan::app
