/*
 * Switches the three standard streams, standard error included, to bytes without line-ending
 * translation.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "cli/stdio.h"

namespace quelvan::cli {

void UseBinaryStdio() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace quelvan::cli
