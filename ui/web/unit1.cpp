/*
 * Drives the page's toolkit from C++: the constructor creates the window and its controls through
 * the quelvan_dom calls, scales them and empties the boxes. Texts and focus stay in the page and
 * are read back on demand. Page events enter through the extern "C" functions, which do nothing
 * while Form1 is null. A key goes to KeyDown, which carries out what form::DecideKey decides; a
 * click, by pointer or by key, ends in Click, which runs the handler under the guard. Controls
 * cross the boundary as integer indices, with -1 for none.
 */
#include "ui/web/unit1.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ui/form/keyboard.h"
#include "ui/form/layout.h"
#include "ui/form/result.h"
#include "ui/web/dom.h"
#include "ui/web/guard.h"

TForm1* Form1 = nullptr;

namespace {

using quelvan::form::ControlId;
namespace form = quelvan::form;

// The window's face: the preferred face, the faces that stand in for it on
// Windows, then Mona, the Japanese Gothic face of Debian; the page takes the
// first installed.
std::string FontFamily() {
  // Face names are quoted because they may contain spaces; sans-serif stays bare, since CSS reads
  // a quoted one as the name of a family and not as the generic face.
  std::string family = std::string("\"") + form::kFaceName + "\"";
  for (const char* face : form::kFallbackFaces) family += std::string(", \"") + face + "\"";
  return family + ", Mona, sans-serif";
}

// Packs components of 0 to 255 as 0xRRGGBB: (0, 128, 128) gives 0x008080, or 32896. The result is
// never negative, which leaves -1 free to mean no colour.
int Colour(form::Rgb rgb) { return rgb.red << 16 | rgb.green << 8 | rgb.blue; }

// The codes are written out so that reordering form::Kind does not change what the page receives.
int KindCode(form::Kind kind) {
  switch (kind) {
    case form::Kind::kLabel:
      return 0;
    case form::Kind::kEdit:
      return 1;
    case form::Kind::kButton:
      return 2;
    case form::Kind::kPanel:
      return 3;
  }
  return 0;
}

// The toolkit's key codes are the window's.
static_assert(static_cast<int>(form::Key::kTab) == 0 && static_cast<int>(form::Key::kEnter) == 1 &&
              static_cast<int>(form::Key::kEscape) == 2 &&
              static_cast<int>(form::Key::kLeft) == 3 && static_cast<int>(form::Key::kRight) == 4 &&
              static_cast<int>(form::Key::kUp) == 5 && static_cast<int>(form::Key::kDown) == 6);

// Focused and the exported functions go back from index to ControlId by a plain cast, so Index
// must equal the enumerator's value.
int DomIndex(ControlId id) { return static_cast<int>(form::Index(id)); }

bool CanFocus(ControlId) { return true; }  // every control is enabled and visible

}  // namespace

TForm1::TForm1() {
  const form::Layout design = form::DesignLayout();
  quelvan_dom_create_window(form::kCaption, design.client.width, design.client.height,
                            design.font_height, FontFamily().c_str());
  for (ControlId id : form::CreationOrder()) {
    const form::Control& control = form::Describe(id);
    const std::string caption = form::Caption(id);
    const auto naming = control.kind == form::Kind::kEdit ? form::NamingLabel(id) : std::nullopt;
    // An argument of -1 marks what a control lacks: a parent, a colour, a background or a naming
    // label.
    quelvan_dom_create_control(
        DomIndex(id), KindCode(control.kind), control.name,
        control.parent ? DomIndex(*control.parent) : -1, control.rect.left, control.rect.top,
        control.rect.width, control.rect.height, caption.c_str(),
        control.align == form::Align::kRight, control.own_font && control.own_font->bold,
        control.own_font ? Colour(control.own_font->colour) : -1,
        control.background ? Colour(*control.background) : -1, control.tab_stop, control.read_only,
        naming ? DomIndex(*naming) : -1);
  }
  // A second pass, so that a box and its unit label both exist when they are linked, whatever the
  // creation order.
  for (const form::Control& control : form::Controls())
    if (const auto unit = form::UnitLabel(control.id))
      quelvan_dom_describe(DomIndex(control.id), DomIndex(*unit));
  ScaleLayout();
  quelvan::ui::Guard::Run(std::nullopt, [this] { FormCreate(); });
}

TForm1::~TForm1() { quelvan_dom_destroy_window(); }

// The layout is drawn for 96 pixels per inch and a "0" 12 pixels high. A
// page's pixel is the CSS pixel, 96 to the inch by definition; the "0" is
// measured in the face the page picked.
void TForm1::ScaleLayout() {
  const form::LayoutMeasures measures{
      [](int font_height) { return quelvan_dom_zero_height(font_height); },
      [](ControlId id, int font_height) {
        const auto& own = form::Describe(id).own_font;
        return form::Size{
            quelvan_dom_text_width(form::Caption(id).c_str(), font_height, own && own->bold),
            quelvan_dom_zero_height(font_height)};
      }};
  const form::Layout layout = form::ScaleLayout(form::kDesignPixelsPerInch, measures);
  // The controls were created with the design geometry and font, so an unchanged layout needs no
  // further calls.
  if (!layout.scaled && !layout.window_font_changed) return;
  for (const form::Control& control : form::Controls()) {
    const form::Rect& r = layout[control.id];
    quelvan_dom_place(DomIndex(control.id), r.left, r.top, r.width, r.height);
    quelvan_dom_set_font(DomIndex(control.id),
                         control.own_font ? layout.own_font_height : layout.font_height);
  }
  quelvan_dom_size_client(layout.client.width, layout.client.height, layout.font_height);
}

void TForm1::FormCreate() {
  for (ControlId id : {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3, ControlId::Edit4})
    SetText(id, "");
}

// The texts go on as typed. The result is computed before SetText is called, so an exception
// leaves Edit4 as it was.
void TForm1::Button1Click() {
  const std::string volume = Text(ControlId::Edit1);
  const std::string area = Text(ControlId::Edit2);
  const std::string frequency = Text(ControlId::Edit3);
  SetText(ControlId::Edit4, form::DuctLengthText(volume, area, frequency));
}

void TForm1::Button2Click() { CloseRequest(); }

// Shares FormCreate with the constructor: a step added there also runs on every Clear.
void TForm1::Button3Click() {
  FormCreate();
  Focus(ControlId::Edit1, true);
}

// The window does not destroy itself; closing is left to the installed callback, and without one
// the request has no effect.
void TForm1::CloseRequest() {
  if (close_request_) close_request_();
}

void TForm1::Show() {
  quelvan_dom_show_window();
  if (const auto first = form::FirstFocus(CanFocus)) Focus(*first, true);
  // Called even if no control took the focus, so that the default button is set from the start.
  FocusChanged(Focused());
}

// Returns true when the key is used up, which includes a swallowed key that does nothing. The cast
// of key relies on the codes asserted above.
bool TForm1::KeyDown(ControlId control, int key, bool shift, bool ctrl, bool alt) {
  const auto action = form::DecideKey(static_cast<form::Key>(key),
                                      form::Modifiers{shift, ctrl, alt}, control, CanFocus);
  using Kind = form::KeyAction::Kind;
  switch (action.kind) {
    case Kind::kPass:
      return false;
    case Kind::kSwallow:
      return true;
    case Kind::kFocus:
      Focus(action.target, action.select_all);
      return true;
    case Kind::kClick:
      // Click has its own guard, so if a key pressed in Edit1 clicks Button1, an error in the
      // handler is reported against Button1 and not Edit1.
      Click(action.target);
      return true;
  }
  return false;
}

void TForm1::Click(ControlId control) {
  quelvan::ui::Guard::Run(control, [this, control] {
    switch (control) {
      case ControlId::Button1:
        Button1Click();
        break;
      case ControlId::Button2:
        Button2Click();
        break;
      case ControlId::Button3:
        Button3Click();
        break;
      default:
        break;
    }
  });
}

void TForm1::FocusChanged(std::optional<ControlId> control) {
  quelvan_dom_set_default_button(DomIndex(form::ActiveButton(control)));
}

std::string TForm1::Text(ControlId control) const {
  // The page allocates the string with malloc, so it is released with free, even if copying it
  // throws. A null result reads as empty text.
  const std::unique_ptr<char, void (*)(void*)> text(quelvan_dom_text(DomIndex(control)), std::free);
  return text ? std::string(text.get()) : std::string();
}

void TForm1::SetText(ControlId control, const std::string& text) {
  quelvan_dom_set_text(DomIndex(control), text.c_str());
}

std::optional<ControlId> TForm1::Focused() const {
  const int index = quelvan_dom_focused();
  if (index < 0) return std::nullopt;
  return static_cast<ControlId>(index);
}

void TForm1::Focus(ControlId control, bool select_all) {
  quelvan_dom_focus(DomIndex(control), select_all);
}

// The page's events, as the toolkit hands them to the window.
extern "C" {

EMSCRIPTEN_KEEPALIVE int quelvan_key(int control, int key, bool shift, bool ctrl, bool alt) {
  if (Form1 == nullptr) return 0;
  // Stays false if KeyDown throws, so the page is then told that the key was not handled.
  bool handled = false;
  quelvan::ui::Guard::Run(static_cast<ControlId>(control), [&] {
    handled = Form1->KeyDown(static_cast<ControlId>(control), key, shift, ctrl, alt);
  });
  return handled ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void quelvan_click(int control) {
  // No guard is needed around this call, as Click runs the handler under its own.
  if (Form1 != nullptr) Form1->Click(static_cast<ControlId>(control));
}

EMSCRIPTEN_KEEPALIVE void quelvan_focus_changed(int control) {
  if (Form1 == nullptr) return;
  // A negative index becomes no control before the cast, so ActiveButton never sees an invalid
  // ControlId for it.
  Form1->FocusChanged(control < 0 ? std::nullopt : std::optional(static_cast<ControlId>(control)));
}

}  // extern "C"
