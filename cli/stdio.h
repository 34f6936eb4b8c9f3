// Standard streams as byte streams, one implementation file per platform.
#pragma once

namespace quelvan::cli {

// Puts standard input and output into binary mode, so that line endings pass
// unchanged and the output is the same bytes on every platform.
void UseBinaryStdio();

}  // namespace quelvan::cli
