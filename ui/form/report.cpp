/*
 * Rethrows a stored exception to find its type and writes a matching line to standard error.
 */
#include "ui/form/report.h"

#include <cstdio>

#include "calc/errors.h"

namespace quelvan::form {

void WriteErrorToStandardError(std::exception_ptr error) noexcept {
  try {
    // The first matching handler wins, so the more specific types stand first. `error` must not be
    // null.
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

}  // namespace quelvan::form
