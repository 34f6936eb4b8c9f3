// The state lives in calc/arith/portable.h (an inline thread variable); the
// integer operations in calc/portable.cpp.
#include "calc/fpenv.h"
