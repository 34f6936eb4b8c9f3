#include "ui/form/report.h"

#include <cstdio>

#include "calc/errors.h"

namespace quelvan::form {

void WriteErrorToStandardError(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // The silent kind.
  } catch (const Exception& e) {
    // Pieces, not a format: the page's module then links no printf.
    std::fputs(e.KindName(), stderr);
    std::fputs(": ", stderr);
    std::fputs(e.Message().c_str(), stderr);
    std::fputc('\n', stderr);
  } catch (const std::exception& e) {
    std::fputs(e.what(), stderr);
    std::fputc('\n', stderr);
  } catch (...) {
    std::fputs("unknown error\n", stderr);
  }
}

}  // namespace quelvan::form
