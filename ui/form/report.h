// The default error report of every front end, before the application
// installs its own: the error's kind and message on standard error.
#pragma once

#include <exception>

namespace quelvan::form {

// Writes "Kind: message" for an error of the family, the text of any other
// standard exception, nothing for EAbort. Never throws.
void WriteErrorToStandardError(std::exception_ptr error) noexcept;

}  // namespace quelvan::form
