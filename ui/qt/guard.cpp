#include "ui/qt/guard.h"

#include <cstdio>

#include "calc/errors.h"

namespace quelvan::ui {
namespace {

void WriteToStandardError(QObject*, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // The silent kind.
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s: %s\n", e.KindName(), e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fputs("unknown error\n", stderr);
  }
}

ErrorReport installed_report = nullptr;

}  // namespace

void SetErrorReport(ErrorReport report) { installed_report = report; }

void ReportError(QObject* sender, std::exception_ptr error) noexcept {
  try {
    (installed_report ? installed_report : WriteToStandardError)(sender, error);
  } catch (...) {
    std::fputs("error while reporting an error\n", stderr);
  }
}

}  // namespace quelvan::ui
