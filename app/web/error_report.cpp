/*
 * Turns an exception into text on the page: a box over it for a handler's error, or a replacement
 * for the window when the start-up fails.
 */
#include "app/web/error_report.h"

#include "app/error_text.h"
#include "app/frame.h"
#include "app/startup_order.h"
#include "app/web/application.h"
#include "app/web/page_frame.h"
#include "ui/web/dom.h"

namespace quelvan::app {
namespace {

constexpr char kOkCaption[] = "OK";

}  // namespace

void ReportError(std::optional<form::ControlId>, std::exception_ptr error) {
  ReportErrorBy(
      {{},
       [](const std::string& text) {
         // Null before the application object is constructed and after it is destroyed; the
         // caption then comes from kTitle.
         const Application* application = Application::Instance();
         const std::string caption(TruncateUtf8(
             application ? application->Title() : std::string(kTitle), kCaptionRoom));
         quelvan_page_show_box(caption.c_str(), text.c_str(), kOkCaption);
       },
       [](const std::string& text) {
         // Uses constants only, so it needs no application object.
         quelvan_page_show_box(kFallbackCaption, text.c_str(), kOkCaption);
       }},
      error);
}

void ShowFallbackText(const std::string& text) {
  quelvan_dom_destroy_window();  // no half-built window stays
  quelvan_page_show_fallback(kFallbackCaption, text.c_str());
}

}  // namespace quelvan::app
