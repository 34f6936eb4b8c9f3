#include "app/qt/fatal_message.h"

#include <QtGlobal>
#include <cstdlib>
#include <exception>

#include "app/qt/error_report.h"
#include "app/error_text.h"
#include "calc/errors.h"

namespace quelvan {
// The toolkit cannot get a resource it needs, a window above all.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
  const char* KindName() const noexcept override { return "EOutOfResources"; }
};
}  // namespace quelvan

namespace quelvan::app {
namespace {

QtMessageHandler g_previous_handler = nullptr;
bool g_creating_toolkit = false;

[[noreturn]] void EndWithFallbackText(std::exception_ptr error) {
  WriteFallbackText(FallbackTextFor(error));
  // Nothing of the toolkit can be trusted any more: no shutdown steps, no
  // abort and no core dump, just the exit code.
  std::_Exit(kStartupFailureExitCode);
}

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (g_previous_handler != nullptr) g_previous_handler(type, context, text);
  if (type != QtFatalMsg) return;
  try {
    if (g_creating_toolkit) throw EOutOfResources(kWindowCreationMessage);
    throw Exception(text.toStdString());
  } catch (...) {
    EndWithFallbackText(std::current_exception());
  }
}

}  // namespace

void InstallFatalMessageHandler() { g_previous_handler = qInstallMessageHandler(&HandleMessage); }

CreatingToolkitScope::CreatingToolkitScope() { g_creating_toolkit = true; }
CreatingToolkitScope::~CreatingToolkitScope() { g_creating_toolkit = false; }

}  // namespace quelvan::app
