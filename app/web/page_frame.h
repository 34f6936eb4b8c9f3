// The frame's page functions (app/web/page_frame.js), as the web frame
// calls them: the title, the error box, the fallback text, the ended page,
// the quit message and the browser's settings change. The boxes themselves
// are the page's (app/web/page/page.js builds them, also where the module
// never starts). Texts are UTF-8; the callbacks are the kinds of
// ui/web/dom.h, the one declaration of what the scripts call back.
#pragma once

#include "ui/web/dom.h"

extern "C" {
// The document's title.
void quelvan_page_set_title(const char* title);
// The error box, modal over the page, its caption, text and one button with
// the focus; it returns at once, the box closes by itself.
void quelvan_page_show_box(const char* caption, const char* text, const char* button);
// The fallback text in place of the window.
void quelvan_page_show_fallback(const char* caption, const char* text);
// The program has ended: `text`, and a button `again` that starts it anew.
void quelvan_page_show_ended(const char* text, const char* again);
// The quit message: `callback` runs once the current event has been handled.
void quelvan_page_post_quit(quelvan_event_callback callback, void* user_data);
// The browser's settings change (its preferred language); null: no more.
void quelvan_page_on_settings_change(quelvan_event_callback callback, void* user_data);
}
