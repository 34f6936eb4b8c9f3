// The page's window toolkit (ui/web/dom.js), as the C++ window calls it.
// Controls are named by their index in the window's field order; texts are
// UTF-8.
#pragma once

extern "C" {
void quelvan_dom_create_window(const char* title, int width, int height, int font_height,
                               const char* font_family);
void quelvan_dom_create_control(int index, int kind, const char* name, int parent, int left,
                                int top, int width, int height, const char* caption,
                                bool align_right, bool bold, int colour, int background,
                                bool tab_stop, bool read_only, int labelled_by);
void quelvan_dom_size_client(int width, int height, int font_height);
void quelvan_dom_describe(int index, int label);
void quelvan_dom_set_font(int index, int height);
void quelvan_dom_place(int index, int left, int top, int width, int height);
int quelvan_dom_zero_height(int font_height);
int quelvan_dom_text_width(const char* text, int font_height, bool bold);
// A new string (malloc) that the caller frees.
char* quelvan_dom_text(int index);
void quelvan_dom_set_text(int index, const char* text);
void quelvan_dom_focus(int index, bool select_all);
int quelvan_dom_focused();  // -1: no control
void quelvan_dom_set_default_button(int index);
void quelvan_dom_show_window();
void quelvan_dom_destroy_window();
void quelvan_dom_show_box(const char* caption, const char* text, const char* button);
void quelvan_dom_show_fallback(const char* caption, const char* text);
void quelvan_dom_show_ended(const char* text, const char* again);
void quelvan_dom_post_quit();
void quelvan_dom_listen_settings();
}
