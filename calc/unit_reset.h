// The processor's own floating-point unit, where the program must put it
// into its start-up state: on x86 the x87 unit (register stack emptied,
// flags cleared, start-up control word), whichever arithmetic computes.
#pragma once

namespace quelvan {
void ResetUnit();
}  // namespace quelvan
