// What Button1Click puts into Edit4: the result text of the core
// (numtext/result_text.h), the same as quelvan-calc writes.
#pragma once

#include "numtext/result_text.h"

namespace quelvan::form {

using quelvan::DuctLengthText;

}  // namespace quelvan::form
