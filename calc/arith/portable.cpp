#include "calc/fpenv.h"

namespace quelvan::fp::arith {

thread_local State t_state;

}  // namespace quelvan::fp::arith
