#include "calc/fpenv.h"

namespace quelvan::fp::arith {
namespace {

// The x87 environment image of fnstenv/fldenv in 32-bit protected-mode form.
struct X87Environment {
  std::uint16_t control, pad0;
  std::uint16_t status, pad1;
  std::uint16_t tags, pad2;
  std::uint32_t ip, cs_opcode, data_offset, data_segment;
};
static_assert(sizeof(X87Environment) == 28);

}  // namespace

void SetFlags(std::uint16_t flags) {
  X87Environment env;
  asm volatile("fnstenv %0" : "=m"(env));
  env.status = static_cast<std::uint16_t>((env.status & ~kFlagBits) | (flags & kFlagBits));
  asm volatile("fldenv %0" : : "m"(env));
}

}  // namespace quelvan::fp::arith
