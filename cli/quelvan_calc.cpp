// quelvan-calc: the duct length on the command line, exactly as the
// window's result box shows it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/fpenv.h"
#include "cli/batch.h"
#include "cli/stdio.h"
#include "numtext/decimal_mark.h"
#include "numtext/mark_text.h"
#include "numtext/result_text.h"

namespace {

// Statuses 0 and 1 separate a printed length from a printed "Error"; batch mode gives only 0 or 2,
// since an "Error" line there is an ordinary result.
constexpr int kExitLength = 0;
constexpr int kExitError = 1;
constexpr int kExitTrouble = 2;
// 3 and 4, a lost write or read: cli/batch.h.

constexpr const char kUsage[] =
    "Usage: quelvan-calc VOLUME AREA FREQUENCY\n"
    "       quelvan-calc [-]            (batch mode, from standard input)\n"
    "\n"
    "Computes the duct (port) length of a bass-reflex enclosure:\n"
    "  length [cm] = 30000 * S / (V * Fo^2) - 0.825 * sqrt(S)\n"
    "  VOLUME     V, inner volume of the enclosure, litres\n"
    "  AREA       S, opening area of the duct, square centimetres\n"
    "  FREQUENCY  Fo, tuning frequency, hertz\n"
    "Numbers use the locale's decimal separator; the result has at most 15\n"
    "significant digits.\n"
    "\n"
    "Prints the length in cm and exits 0, or prints \"Error\" (an empty or zero\n"
    "value) and exits 1. A text that is not a number, a value out of range or a\n"
    "negative area is reported on standard error; the exit status is then 2.\n"
    "\n"
    "Batch mode reads lines VOLUME<TAB>AREA<TAB>FREQUENCY and writes one line\n"
    "for each: the length, \"Error\", or the error's kind, a TAB and its message.\n"
    "A line without exactly three fields gets a line starting with \"!\" and\n"
    "makes the exit status 2.\n"
    "\n"
    "Exit status 3: standard output could not be written (a full disk, a closed\n"
    "output, a reader that has gone); 4: standard input could not be read. Both\n"
    "are told in one line on standard error, in every mode.\n"
    "\n"
    "Options: --help, --version\n";

// Writes the core's text as UTF-8 (a decimal mark outside ASCII spelled out).
void Write(std::FILE* stream, std::string_view text) {
  std::string storage;
  const std::string_view utf8 = quelvan::MarkSpelling::Current().FromCore(text, storage);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

// The exit status once standard output is flushed: `status`, or that of a
// lost write, reported. The stream's error stays set after a failed write,
// so a write lost before the flush counts too.
int Finish(int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  return quelvan::cli::ReportStreamFailure(quelvan::cli::Stream::kOutput, errno);
}

// The arguments are in the ANSI code page on Windows, in which the decimal
// mark is its one byte: the core's text as it stands.
int Calculate(const char* volume, const char* area, const char* frequency) {
  // The text is complete before anything is written, so a raised error leaves standard output
  // empty.
  try {
    std::string text;
    // False means the appended text is "Error"; it is printed all the same and only the exit
    // status differs.
    const bool length = quelvan::AppendDuctLengthText(text, volume, area, frequency);
    Write(stdout, text + '\n');
    return length ? kExitLength : kExitError;
  } catch (const quelvan::Exception& e) {
    Write(stderr, quelvan::ErrorBoxText(e.Message()) + '\n');
    return kExitTrouble;
  }
}

}  // namespace

int main(int argc, char** argv) {
  quelvan::ResetFloatingPoint();
  quelvan::RefreshDecimalMark();
  quelvan::cli::UseBinaryStdio();

  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    Write(stdout, kUsage);
    return Finish(0);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    Write(stdout, "quelvan-calc " QUELVAN_VERSION "\n");
    return Finish(0);
  }
  if (argc == 1 || (argc == 2 && std::strcmp(argv[1], "-") == 0))
    return quelvan::cli::RunBatch(stdin, stdout);
  if (argc == 4) return Finish(Calculate(argv[1], argv[2], argv[3]));
  if (argc == 5 && std::strcmp(argv[1], "--") == 0) return Finish(Calculate(argv[2], argv[3], argv[4]));
  Write(stderr, kUsage);
  return kExitTrouble;
}
