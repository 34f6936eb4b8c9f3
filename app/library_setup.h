// Step 2 of the start-up order (app/startup_order.h) up to the application
// object, the same on every toolkit: the floating-point start state, the
// error report behind the window layer's guards, then the decimal mark of
// the user's settings. A toolkit with error machinery of its own (Qt's
// handler of fatal messages) adds it after the report, before the mark.
#pragma once

#include <type_traits>

#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"

namespace quelvan::app {

// Contract: ResetFloatingPoint(), install_report(report), more_errors(),
// RefreshDecimalMark(), in that order. `install_report` is the guard's
// SetReport in the program; a test may pass its own to see the report.
template <class Report, class MoreErrorMachinery>
void SetUpLibraryCommon(void (*install_report)(Report), std::type_identity_t<Report> report,
                        MoreErrorMachinery more_errors) {
  ResetFloatingPoint();
  install_report(report);
  more_errors();
  RefreshDecimalMark();
}

template <class Report>
void SetUpLibraryCommon(void (*install_report)(Report), std::type_identity_t<Report> report) {
  SetUpLibraryCommon(install_report, report, [] {});
}

}  // namespace quelvan::app
