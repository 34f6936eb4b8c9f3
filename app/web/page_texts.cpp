// Writes the page's own texts as JSON into FILE, for the page's build (make_page.js):
// the title, and the fallback box's caption and text for a module that
// cannot be loaded or started, with "{kind}" and "{message}" where the
// page puts the browser's error. The texts are the application's own
// (app/error_text.h, app/startup_order.h), so the page never copies them.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/code_address.h"
#include "app/error_text.h"
#include "app/startup_order.h"

namespace {

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// Usage: quelvan_page_texts FILE
int main(int argc, char** argv) {
  using namespace quelvan::app;
  if (argc != 2) return 2;
  const std::string text =
      ComposeFallbackText("{kind}", platform::ProgramFileName(), 0, "{message}");
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) return 1;
  std::fprintf(file, "{\"title\": %s, \"fallbackCaption\": %s, \"fallbackText\": %s}\n",
               Json(kTitle).c_str(), Json(kFallbackCaption).c_str(), Json(text).c_str());
  return std::fclose(file) == 0 ? 0 : 1;
}
