// A small unsigned big integer for the exact checks: just the operations
// they need, on a fixed number of 64-bit limbs. Written for clarity, not
// speed; independent of the code under test.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace quelvan::proof {

// Keeps a value as six limbs, least significant first, and works modulo 2^384: a carry out of the
// top limb is dropped without notice, so callers must stay within the range. Multiplication runs
// limb by limb, while shifting and division go bit by bit through BitLength, Bit and SetBit.
class BigInt {
 public:
  static constexpr int kLimbs = 6;  // 384 bits: 2^64 * 10^27 * 2^66 < 2^246

  BigInt() = default;
  explicit BigInt(std::uint64_t v) { limb_[0] = v; }

  static BigInt PowerOfTen(int n) {
    BigInt p(1);
    for (int i = 0; i < n; ++i) p.MulSmall(10);
    return p;
  }

  void MulSmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& l : limb_) {
      const unsigned __int128 t = static_cast<unsigned __int128>(l) * factor + carry;
      l = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
  }

  BigInt operator*(const BigInt& o) const {
    BigInt r;
    for (int i = 0; i < kLimbs; ++i) {
      std::uint64_t carry = 0;
      // Stopping at i + j = kLimbs leaves out the partial products worth 2^384 or more.
      for (int j = 0; i + j < kLimbs; ++j) {
        // Cannot overflow: (2^64-1)^2 + 2 * (2^64-1) is exactly 2^128-1.
        const unsigned __int128 t = static_cast<unsigned __int128>(limb_[At(i)]) * o.limb_[At(j)] +
                                    r.limb_[At(i + j)] + carry;
        r.limb_[At(i + j)] = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
      }
    }
    return r;
  }

  int BitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (limb_[At(i)]) return 64 * i + static_cast<int>(std::bit_width(limb_[At(i)]));
    return 0;
  }
  // A negative index reads as 0, but i must stay below 384.
  bool Bit(int i) const { return i >= 0 && ((limb_[At(i / 64)] >> (i % 64)) & 1); }
  void SetBit(int i) { limb_[At(i / 64)] |= std::uint64_t{1} << (i % 64); }
  bool AnyBitBelow(int i) const {
    for (int b = 0; b < i; ++b)
      if (Bit(b)) return true;
    return false;
  }
  bool IsZero() const { return BitLength() == 0; }

  // BitLength() + n must not exceed 384, as SetBit has no range check.
  BigInt ShiftLeft(int n) const {
    BigInt r;
    for (int b = BitLength() - 1; b >= 0; --b)
      if (Bit(b)) r.SetBit(b + n);
    return r;
  }

  // The bits from `low` up, as many as fit in 64.
  std::uint64_t BitsFrom(int low) const {
    std::uint64_t v = 0;
    for (int b = 63; b >= 0; --b) v = (v << 1) | (Bit(low + b) ? 1 : 0);
    return v;
  }

  friend bool operator>=(const BigInt& a, const BigInt& b) {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (a.limb_[At(i)] != b.limb_[At(i)]) return a.limb_[At(i)] > b.limb_[At(i)];
    return true;
  }
  // Needs *this >= o; otherwise the result wraps modulo 2^384.
  BigInt& operator-=(const BigInt& o) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
      const std::uint64_t a = limb_[At(i)], b = o.limb_[At(i)];
      limb_[At(i)] = a - b - borrow;
      // Equal limbs borrow again only if a borrow came in.
      borrow = (a < b || (a == b && borrow)) ? 1 : 0;
    }
    return *this;
  }

  // Quotient and remainder by schoolbook binary long division.
  static void Divide(const BigInt& n, const BigInt& d, BigInt& q, BigInt& r) {
    // q and r are cleared first, so neither may be the same object as n or d; d must not be zero.
    q = BigInt();
    r = BigInt();
    for (int b = n.BitLength() - 1; b >= 0; --b) {
      r = r.ShiftLeft(1);
      if (n.Bit(b)) r.SetBit(0);
      // r was below d before the shift, so one subtraction is enough. For 13 / 4, r runs 1, 3,
      // 6-4=2, 5-4=1, giving q = 3.
      if (r >= d) {
        r -= d;
        q.SetBit(b);
      }
    }
  }

 private:
  static constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }
  std::array<std::uint64_t, kLimbs> limb_{};
};

}  // namespace quelvan::proof
