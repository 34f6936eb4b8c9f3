#include "cli/stdio.h"

namespace quelvan::cli {

void UseBinaryStdio() {}  // POSIX streams do not translate line endings

}  // namespace quelvan::cli
