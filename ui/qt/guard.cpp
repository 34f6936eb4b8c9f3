/*
 * Keeps one error report for the whole process, with standard error as the fallback while none is
 * installed.
 */
#include "ui/qt/guard.h"

#include <cstdio>

#include "ui/form/report.h"

namespace quelvan::ui {
namespace {

void WriteToStandardError(QObject*, std::exception_ptr error) {
  form::WriteErrorToStandardError(error);
}

ErrorReport installed_report = nullptr;

}  // namespace

void SetErrorReport(ErrorReport report) { installed_report = report; }

void ReportError(QObject* sender, std::exception_ptr error) noexcept {
  // An exception leaving this noexcept function would end the program, so a failing report is
  // caught here.
  try {
    (installed_report ? installed_report : WriteToStandardError)(sender, error);
  } catch (...) {
    std::fputs("error while reporting an error\n", stderr);
  }
}

}  // namespace quelvan::ui
