// The one guard between the toolkit and the window's handlers. Qt's own
// libraries are built without exception support, so no exception may unwind
// through them: every handler runs inside Guarded(), which catches whatever it
// throws at the connection and hands it, with the sender, to the installed
// error report. The report runs while the handler's signal is still being
// delivered; the event loop goes on afterwards.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <utility>

namespace quelvan::ui {

// Shows (or records) an error that a handler let through. `sender` is the
// control whose handler failed, or the window for its creation handler.
using ErrorReport = void (*)(QObject* sender, std::exception_ptr error);

// Installs the report; nullptr restores the default, which writes the
// error's message to standard error.
void SetErrorReport(ErrorReport report);

// Calls the installed report. Never throws: an error escaping the report
// itself goes to standard error.
void ReportError(QObject* sender, std::exception_ptr error) noexcept;

// Runs `handler` and reports whatever it throws.
template <typename Handler>
void Guarded(QObject* sender, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportError(sender, std::current_exception());
  }
}

// Connects `signal` of `sender` to the parameterless member `handler` of
// `receiver` through the guard. Arguments of the signal are dropped.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
  return QObject::connect(sender, signal, receiver, [sender, receiver, handler] {
    Guarded(sender, [receiver, handler] { (receiver->*handler)(); });
  });
}

}  // namespace quelvan::ui
