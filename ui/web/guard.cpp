/*
 * Hands a failure to the installed report, or to standard error while none is installed; a report
 * that throws is caught, since leaving the noexcept ReportError would terminate the program.
 */
#include "ui/web/guard.h"

#include <cstdio>

#include "ui/form/report.h"

namespace quelvan::ui {
namespace {

ErrorReport installed_report = nullptr;

void WriteToStandardError(std::optional<form::ControlId>, std::exception_ptr error) {
  form::WriteErrorToStandardError(error);
}

}  // namespace

void SetErrorReport(ErrorReport report) { installed_report = report; }

void ReportError(std::optional<form::ControlId> sender, std::exception_ptr error) noexcept {
  try {
    (installed_report ? installed_report : WriteToStandardError)(sender, error);
  } catch (...) {
    std::fputs("error while reporting an error\n", stderr);
  }
}

}  // namespace quelvan::ui
