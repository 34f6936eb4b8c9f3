#include "calc/real6.h"

#include "calc/errors.h"

namespace quelvan::real6 {

// Out of line, so that the inlined conversions stay small.
void ThrowOverflow() { throw EOverflow(kOverflowMessage); }

}  // namespace quelvan::real6
