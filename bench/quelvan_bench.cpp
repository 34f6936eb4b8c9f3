// The numeric core against the C library on the same inputs: reading entry
// texts, writing results, and the whole work of one click. bench/ratios
// prints the ratios of their medians.
#include <benchmark/benchmark.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_lines.h"
#include "calc/duct.h"
#include "calc/fpenv.h"
#include "calc/real6.h"
#include "numtext/format.h"
#include "numtext/parse.h"

namespace {

using quelvan::FormatNumber;
using quelvan::kMaxFormattedLength;

// Typical entry texts, a 15-digit result copied back among them.
const std::vector<std::string> kEntryTexts = {
    "30", "  12.5 ", "0.0825", "2.5E2", "1000", "25.4163690552232",
};

struct Entry {
  std::string volume, area, frequency;
};

// Enclosures as users type them: litres, cm², Hz.
const std::vector<Entry> kEntries = {
    {"30", "50", "40"},     {"20", "20", "50"},   {"50", "100", "35"},  {"100", "80", "30"},
    {"45.5", "78.5", "32.5"}, {"2.5E1", "19.6", "55"}, {"12.5", "28.3", "48"}, {"150", "113", "27"},
};

// The duct lengths of kEntries, widened from their six-byte reals.
std::vector<quelvan::Extended> DuctLengths() {
  std::vector<quelvan::Extended> lengths;
  for (const Entry& e : kEntries)
    lengths.push_back(quelvan::FromReal6(*quelvan::CalculateDuctLength(e.volume, e.area, e.frequency)));
  return lengths;
}

constexpr std::size_t kLibcBuffer = 32;
static_assert(kLibcBuffer > kMaxFormattedLength);

void BM_ParseNumber(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : kEntryTexts) benchmark::DoNotOptimize(quelvan::ParseNumber(text));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kEntryTexts.size()));
}
BENCHMARK(BM_ParseNumber);

void BM_strtold(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : kEntryTexts)
      benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kEntryTexts.size()));
}
BENCHMARK(BM_strtold);

// Into a caller's buffer, as batch mode writes; BM_FormatNumber_string below
// shows the std::string form.
void BM_FormatNumber(benchmark::State& state) {
  const std::vector<quelvan::Extended> values = DuctLengths();
  char text[kMaxFormattedLength];
  for (auto _ : state)
    for (quelvan::Extended v : values) {
      benchmark::DoNotOptimize(FormatNumber(v, text));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumber);

void BM_FormatNumber_string(benchmark::State& state) {
  const std::vector<quelvan::Extended> values = DuctLengths();
  for (auto _ : state)
    for (quelvan::Extended v : values) benchmark::DoNotOptimize(FormatNumber(v));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumber_string);

void BM_snprintf_15Lg(benchmark::State& state) {
  const std::vector<quelvan::Extended> values = DuctLengths();
  char text[kLibcBuffer];
  for (auto _ : state)
    for (quelvan::Extended v : values) {
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", quelvan::ToLongDouble(v)));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_snprintf_15Lg);

// The duct text-to-text over `entries`: three texts in, the result box's
// text out.
void DuctText(benchmark::State& state, const std::vector<Entry>& entries) {
  char text[kMaxFormattedLength];
  for (auto _ : state)
    for (const Entry& e : entries) {
      const auto length = quelvan::CalculateDuctLength(e.volume, e.area, e.frequency);
      benchmark::DoNotOptimize(FormatNumber(quelvan::FromReal6(*length), text));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}

// The naive program over `entries`: strtold, the formula in long double,
// snprintf.
void DuctTextLibc(benchmark::State& state, const std::vector<Entry>& entries) {
  char text[kLibcBuffer];
  for (auto _ : state)
    for (const Entry& e : entries) {
      const long double v = std::strtold(e.volume.c_str(), nullptr);
      const long double s = std::strtold(e.area.c_str(), nullptr);
      const long double f = std::strtold(e.frequency.c_str(), nullptr);
      const long double length = 30000.0L * s / (v * f * f) - 0.825L * std::sqrt(s);
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", length));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}

// One click, for the eight enclosures over and over.
void BM_DuctText(benchmark::State& state) { DuctText(state, kEntries); }
BENCHMARK(BM_DuctText);
void BM_DuctText_libc(benchmark::State& state) { DuctTextLibc(state, kEntries); }
BENCHMARK(BM_DuctText_libc);

// Enclosures that differ from one to the next, as a batch meets them: the
// batch benchmark's ordinary lines. The eight of kEntries repeat, so that
// every branch of their work is learnt by the processor; these are too many
// to learn, so a branch on the data costs what it costs in a batch.
const std::vector<Entry> kVariedEntries = [] {
  constexpr int kCount = 4096;
  quelvan::bench::BatchLines lines(quelvan::bench::BatchLines::Mix::kOrdinary);
  std::vector<Entry> entries;
  for (int i = 0; i < kCount; ++i) {
    std::string line;
    lines.Next(line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    entries.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  return entries;
}();

void BM_DuctTextVaried(benchmark::State& state) { DuctText(state, kVariedEntries); }
BENCHMARK(BM_DuctTextVaried);
void BM_DuctTextVaried_libc(benchmark::State& state) { DuctTextLibc(state, kVariedEntries); }
BENCHMARK(BM_DuctTextVaried_libc);

}  // namespace

int main(int argc, char** argv) {
  // The program's start-up environment; the C library reads numbers under
  // the "C" locale.
  quelvan::ResetFloatingPoint();
  std::setlocale(LC_ALL, "C");
  benchmark::AddCustomContext("arithmetic", quelvan::fp::kArithmeticName);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
