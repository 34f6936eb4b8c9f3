// Whether the exhaustive checks run in full: built with QUELVAN_PROOF_FULL=ON,
// or QUELVAN_PROOF_FULL=1 in the environment of the run. The one switch of
// the full run for every program that has one (.ci/steps/20-proof.sh).
#pragma once

#include <cstdlib>
#include <string_view>

#ifndef QUELVAN_PROOF_FULL
#error "QUELVAN_PROOF_FULL (0 or 1) comes from the build (tests/CMakeLists.txt)"
#endif

namespace quelvan::test {

inline bool ProofFull() {
  const char* full = std::getenv("QUELVAN_PROOF_FULL");
  return QUELVAN_PROOF_FULL || (full != nullptr && std::string_view(full) == "1");
}

}  // namespace quelvan::test
