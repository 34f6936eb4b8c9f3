// The boundary between the C++ program and the page's scripts, both ways.
//
// C++ calls the page's window toolkit (ui/web/dom.js) as the functions
// below, and the frame's page functions (app/web/page_frame.js) as
// app/web/page_frame.h declares them. The scripts call into C++ only
// through the callbacks that C++
// registers with them, each with its user data, as emscripten's html5.h
// does; no C++ function is exported to them by name. Texts are UTF-8;
// controls are named by their index in the window's field order. What the
// scripts need to know of C++ (the key codes, the modifier bits) is handed
// over once, in quelvan_dom_set_up; a call with more than a few values
// takes them as one JSON object.
#pragma once

extern "C" {

// The callbacks' kinds.
typedef void (*quelvan_event_callback)(void* user_data);
typedef void (*quelvan_control_callback)(void* user_data, int control);
// A key pressed on `control`: `key` one of the codes of the set-up's key
// table, `modifiers` the set-up's bits; returns non-zero when C++ handled
// the key (the browser's own handling is then prevented).
typedef int (*quelvan_key_callback)(void* user_data, int control, int key, int modifiers);

// The modifier bits of a key event.
enum quelvan_dom_modifier { QUELVAN_DOM_SHIFT = 1, QUELVAN_DOM_CTRL = 2, QUELVAN_DOM_ALT = 4 };

// The toolkit's vocabulary, once before the window: {"keys": {DOM key
// name: code}, "modifiers": {"shift": bit, "ctrl": bit, "alt": bit}}.
void quelvan_dom_set_up(const char* vocabulary_json);

void quelvan_dom_create_window(const char* title, int width, int height, int font_height,
                               const char* font_family);
// {"index", "kind": "label" | "edit" | "button" | "panel", "name",
//  "parent": index or null, "left", "top", "width", "height", "caption",
//  "alignRight", "bold", "colour": 0xRRGGBB or null, "background": the
//  same, "tabStop", "readOnly", "labelledBy": index or null}
void quelvan_dom_create_control(const char* control_json);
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
void quelvan_dom_hide_window();
void quelvan_dom_destroy_window();

// The window's events; a null callback stops them.
void quelvan_dom_on_key(quelvan_key_callback callback, void* user_data);
void quelvan_dom_on_click(quelvan_control_callback callback, void* user_data);
void quelvan_dom_on_focus(quelvan_control_callback callback, void* user_data);  // -1: none
void quelvan_dom_on_close(quelvan_event_callback callback, void* user_data);  // the close box
}
