// The application's error report: every error that an event handler lets
// through ends here, on the user-interface thread, while it is in flight.
#pragma once

#include <exception>
#include <string>

#include <QString>

class QObject;

namespace quelvan::app {

// Cancels any mouse capture, then shows the error: the fallback box for an
// error outside the Exception family, nothing for EAbort, else the error box
// with the message and a full stop, captioned with the title. Returns when
// the box is closed; the program goes on. Never throws.
void ReportError(QObject* sender, std::exception_ptr error) noexcept;

// The error box's caption: the application title read back, at most its
// first 255 bytes.
QString ErrorBoxCaption();

// Shows the error box with `text` (UTF-8), modal to the application, owned
// by the active window. Afterwards that window is active again.
void ShowErrorBox(const std::string& text);

// Shows the fallback box with `text` (UTF-8), modal to the application and
// without owner. Without a window system, the text goes to standard error.
void ShowFallbackBox(const std::string& text);

// Writes the fallback box's caption and `text` to standard error.
void WriteFallbackText(const std::string& text) noexcept;

}  // namespace quelvan::app
