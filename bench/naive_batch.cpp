// quelvan_naive_batch: the naive program that batch mode is measured
// against. Reads VOLUME<TAB>AREA<TAB>FREQUENCY lines from standard input with
// getline, each field with strtod, computes the formula in doubles and
// writes printf("%.15g"). No checks beyond counting the fields: a baseline,
// not a calculator.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
  std::setlocale(LC_ALL, "C");
  char* line = nullptr;
  std::size_t room = 0;
  while (getline(&line, &room, stdin) >= 0) {
    char* tab1 = std::strchr(line, '\t');
    char* tab2 = tab1 ? std::strchr(tab1 + 1, '\t') : nullptr;
    if (!tab2) {
      std::fputs("!\n", stdout);
      continue;
    }
    const double v = std::strtod(line, nullptr);
    const double s = std::strtod(tab1 + 1, nullptr);
    const double f = std::strtod(tab2 + 1, nullptr);
    std::printf("%.15g\n", 30000.0 * s / (v * f * f) - 0.825 * std::sqrt(s));
  }
  std::free(line);
  return 0;
}
