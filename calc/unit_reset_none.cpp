#include "calc/unit_reset.h"

namespace quelvan {

// No x87 unit on this processor: the environment is the program's own.
void ResetUnit() {}

}  // namespace quelvan
