// Generated input for quelvan-calc's batch mode: a fixed, repeatable mix of
// what users and scripts feed it. Texts are built from integers only.
#pragma once

#include <cstdint>
#include <string>

namespace quelvan::bench {

class BatchLines {
 public:
  // The mixes: every kind of line; with `kMalformed` also lines that lack
  // or add a field (their output line starts with "!" and the exit status
  // becomes 2); `kOrdinary`: only ordinary enclosures, the value lines.
  enum class Mix { kAll, kMalformed, kOrdinary };
  explicit BatchLines(bool malformed) : mix_(malformed ? Mix::kMalformed : Mix::kAll) {}
  explicit BatchLines(Mix mix) : mix_(mix) {}

  // Appends the next line, its line end included.
  void Next(std::string& out) {
    const std::uint32_t kind = mix_ == Mix::kOrdinary ? 0 : Draw(1000);
    if (kind < 800) {  // an ordinary enclosure
      Append(out, Number(5, 300));
      out += '\t';
      Append(out, Number(5, 500));
      out += '\t';
      Append(out, Number(15, 120));
    } else if (kind < 850) {  // an empty field or a zero: "Error"
      static const char* const kCases[] = {"\t50\t40", "30\t\t40", "30\t50\t", "0\t50\t40",
                                           "30\t-0\t40", "1E-40\t50\t40", ".\t50\t40"};
      out += kCases[Draw(std::size(kCases))];
    } else if (kind < 900) {  // not a number
      static const char* const kCases[] = {"abc\t50\t40", "30\t5O\t40", "30\t50\t   ",
                                           "1,5\t50\t40", "30\t50\t4 0", "  x  \t1\t1",
                                           "100%\t50\t40", "30\t\xEF\xBC\x95\x30\t40"};
      out += kCases[Draw(std::size(kCases))];
    } else if (kind < 940) {  // a negative area: EInvalidOp
      Append(out, Number(5, 300));
      out += "\t-" + std::to_string(5 + Draw(496));
      out += '\t';
      Append(out, Number(15, 120));
    } else if (kind < 970) {  // beyond the six-byte range: EOverflow
      static const char* const kCases[] = {"1E39\t50\t40", "1E-30\t1\t1E-5", "30\t1E4000\t40",
                                           "30\t50\t2E38"};
      out += kCases[Draw(std::size(kCases))];
    } else if (kind < 990) {  // the other number forms
      static const char* const kCases[] = {"  30  \t+50\t40.", "3E1\t5e1\t4E+1",
                                           "-30\t50\t-40", "30.000\t050\t40e0",
                                           "0.03E3\t.5E2\t400E-1"};
      out += kCases[Draw(std::size(kCases))];
    } else if (mix_ == Mix::kMalformed && kind < 995) {
      out += Draw(2) ? "30\t50" : "30\t50\t40\t1";
    } else {  // a long text: the message-too-long message
      out.append(4100 + Draw(64), '7');
      out += "x\t50\t40";
    }
    out += Draw(10) == 0 ? "\r\n" : "\n";
  }

 private:
  // A deterministic linear congruential sequence; the same lines every run.
  std::uint32_t Draw(std::size_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>((state_ >> 33) % bound);
  }

  // A number from `low` to `high`, with up to two decimals and now and then
  // an exponent or blanks, as typed.
  std::string Number(std::uint32_t low, std::uint32_t high) {
    std::string s = std::to_string(low + Draw(high - low + 1));
    switch (Draw(8)) {
      case 0: s += "." + std::to_string(Draw(10)); break;
      case 1: s += "." + std::to_string(10 + Draw(90)); break;
      case 2: s += "E0"; break;
      case 3: s = " " + s + " "; break;
      default: break;
    }
    return s;
  }

  static void Append(std::string& out, const std::string& s) { out += s; }

  Mix mix_;
  std::uint64_t state_ = 0x5175656C76616E;
};

}  // namespace quelvan::bench
