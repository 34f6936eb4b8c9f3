/*
 * Runs the calculator's window in a web page: the constructor has the page's toolkit build the
 * controls from the shared form tables, then registers callbacks that carry this object's address.
 * Page events come in through the free functions OnKey, OnClick, OnFocus and OnClose, which cast
 * that address back and call the window's methods. Clicks and keys that mean a click meet in
 * Click, which picks the button's handler and runs it under the guard. The page holds the texts
 * and the focus, so the methods read them from there when needed and keep no copy.
 */
#include "ui/web/unit1.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "numtext/result_text.h"
#include "ui/form/keyboard.h"
#include "ui/form/layout.h"
#include "ui/web/dom.h"
#include "ui/web/guard.h"
#include "ui/web/json.h"

TForm1* Form1 = nullptr;

namespace {

using quelvan::form::ControlId;
namespace form = quelvan::form;

// The window's face: the preferred face, the faces that stand in for it on
// Windows, then Mona, the Japanese Gothic face of Debian; the page takes the
// first installed.
std::string FontFamily() {
  // Face names are quoted because they may hold spaces; the closing sans-serif must stay unquoted,
  // or CSS would take it for the name of a face.
  std::string family = std::string("\"") + form::kFaceName + "\"";
  for (const char* face : form::kFallbackFaces) family += std::string(", \"") + face + "\"";
  return family + ", Mona, sans-serif";
}

// Each part must lie in 0 to 255, or it would spill into its neighbour: 255, 128, 0 gives
// 0xFF8000.
int Colour(form::Rgb rgb) { return rgb.red << 16 | rgb.green << 8 | rgb.blue; }

const char* KindName(form::Kind kind) {
  switch (kind) {
    case form::Kind::kLabel:
      return "label";
    case form::Kind::kEdit:
      return "edit";
    case form::Kind::kButton:
      return "button";
    case form::Kind::kPanel:
      return "panel";
  }
  // Reached only by a value outside the enumeration; without a default case above, a compiler can
  // warn when a new kind is not handled.
  return "label";
}

// The keys the window decides, by the names a page's key events give them.
struct NamedKey {
  const char* dom_name;
  form::Key key;
};
constexpr NamedKey kKeys[] = {
    {"Tab", form::Key::kTab},         {"Enter", form::Key::kEnter},
    {"Escape", form::Key::kEscape},   {"ArrowLeft", form::Key::kLeft},
    {"ArrowRight", form::Key::kRight}, {"ArrowUp", form::Key::kUp},
    {"ArrowDown", form::Key::kDown},
};
// This holds only while the decided keys are numbered from 0 with kOther straight after them. It
// compares counts, so a key listed twice in place of another would pass.
static_assert(std::size(kKeys) == static_cast<std::size_t>(form::Key::kOther),
              "every key the window decides has its page name");

// What the toolkit is told once: the key codes and the modifier bits.
std::string Vocabulary() {
  quelvan::ui::JsonObject keys;
  // The codes are the enumerators' own values, which OnKey casts straight back to form::Key, so
  // renumbering the keys needs no change in the scripts.
  for (const NamedKey& named : kKeys) keys.Number(named.dom_name, static_cast<int>(named.key));
  quelvan::ui::JsonObject modifiers;
  modifiers.Number("shift", QUELVAN_DOM_SHIFT)
      .Number("ctrl", QUELVAN_DOM_CTRL)
      .Number("alt", QUELVAN_DOM_ALT);
  return quelvan::ui::JsonObject().Object("keys", keys).Object("modifiers", modifiers).str();
}

// The way back, in the callbacks and in Focused, is a plain cast to ControlId, so form::Index must
// give the enumerator's own value.
int DomIndex(ControlId id) { return static_cast<int>(form::Index(id)); }

bool CanFocus(ControlId) { return true; }  // every control is enabled and visible

// A control as the toolkit creates it (the JSON object of ui/web/dom.h).
std::string ControlJson(const form::Control& control, const std::string& caption,
                        std::optional<ControlId> naming) {
  quelvan::ui::JsonObject json;
  // The arguments are evaluated even where null gets written, so each optional is tested before it
  // is read; the 0 given in its place never reaches the JSON.
  json.Number("index", DomIndex(control.id))
      .Text("kind", KindName(control.kind))
      .Text("name", control.name)
      .NumberOrNull("parent", control.parent.has_value(),
                    control.parent ? DomIndex(*control.parent) : 0)
      .Number("left", control.rect.left)
      .Number("top", control.rect.top)
      .Number("width", control.rect.width)
      .Number("height", control.rect.height)
      .Text("caption", caption)
      .Truth("alignRight", control.align == form::Align::kRight)
      .Truth("bold", control.own_font && control.own_font->bold)
      .NumberOrNull("colour", control.own_font.has_value(),
                    control.own_font ? Colour(control.own_font->colour) : 0)
      .NumberOrNull("background", control.background.has_value(),
                    control.background ? Colour(*control.background) : 0)
      .Truth("tabStop", control.tab_stop)
      .Truth("readOnly", control.read_only)
      .NumberOrNull("labelledBy", naming.has_value(), naming ? DomIndex(*naming) : 0);
  return json.str();
}

// The page's events, as the toolkit hands them to the window.
int OnKey(void* window, int control, int key, int modifiers) {
  auto* main_window = static_cast<TForm1*>(window);
  const auto id = static_cast<ControlId>(control);
  // Stays false if KeyDown throws before it returns, and the key is then left to the browser.
  bool handled = false;
  quelvan::ui::Guard::Run(id, [&] {
    handled = main_window->KeyDown(id, static_cast<form::Key>(key),
                                   (modifiers & QUELVAN_DOM_SHIFT) != 0,
                                   (modifiers & QUELVAN_DOM_CTRL) != 0,
                                   (modifiers & QUELVAN_DOM_ALT) != 0);
  });
  return handled ? 1 : 0;
}

// Needs no guard of its own, since Click runs the handler under one.
void OnClick(void* window, int control) {
  static_cast<TForm1*>(window)->Click(static_cast<ControlId>(control));
}

void OnFocus(void* window, int control) {
  static_cast<TForm1*>(window)->FocusChanged(
      control < 0 ? std::nullopt : std::optional(static_cast<ControlId>(control)));
}

void OnClose(void* window) { static_cast<TForm1*>(window)->CloseRequest(); }

}  // namespace

// The order matters: the vocabulary goes out before the window exists, the controls exist before
// units are tied to them or the layout moves them, and events are connected only once all of that
// stands. The callbacks keep this address, so the object must stay where it is until the
// destructor disconnects them.
TForm1::TForm1() {
  const form::Layout design = form::DesignLayout();
  quelvan_dom_set_up(Vocabulary().c_str());
  quelvan_dom_create_window(form::kCaption, design.client.width, design.client.height,
                            design.font_height, FontFamily().c_str());
  for (ControlId id : form::CreationOrder()) {
    const form::Control& control = form::Describe(id);
    const std::string caption = form::Caption(id);
    // Only text boxes ask for a naming label; for other kinds labelledBy becomes null.
    const auto naming = control.kind == form::Kind::kEdit ? form::NamingLabel(id) : std::nullopt;
    quelvan_dom_create_control(ControlJson(control, caption, naming).c_str());
  }
  for (const form::Control& control : form::Controls())
    if (const auto unit = form::UnitLabel(control.id))
      quelvan_dom_describe(DomIndex(control.id), DomIndex(*unit));
  ScaleLayout();
  quelvan_dom_on_key(&OnKey, this);
  quelvan_dom_on_click(&OnClick, this);
  quelvan_dom_on_focus(&OnFocus, this);
  quelvan_dom_on_close(&OnClose, this);
  quelvan::ui::Guard::Run(std::nullopt, [this] { FormCreate(); });
}

TForm1::~TForm1() {
  // Events are disconnected before the window goes, so that nothing its removal sets off can call
  // into an object being destroyed.
  quelvan_dom_on_key(nullptr, nullptr);
  quelvan_dom_on_click(nullptr, nullptr);
  quelvan_dom_on_focus(nullptr, nullptr);
  quelvan_dom_on_close(nullptr, nullptr);
  quelvan_dom_destroy_window();
}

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
  // The controls were created at their design places, so an unchanged layout leaves nothing to
  // send.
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

// All three texts are read before the result is written. If the calculation throws, Edit4 keeps
// its former text and the guard in Click deals with the exception.
void TForm1::Button1Click() {
  const std::string volume = Text(ControlId::Edit1);
  const std::string area = Text(ControlId::Edit2);
  const std::string frequency = Text(ControlId::Edit3);
  SetText(ControlId::Edit4, quelvan::DuctLengthText(volume, area, frequency));
}

void TForm1::Button2Click() { CloseRequest(); }

void TForm1::Button3Click() {
  FormCreate();
  Focus(ControlId::Edit1, true);
}

void TForm1::CloseRequest() {
  // Serves both the close box and Button2; while no close_request_ is set, the request is dropped.
  if (close_request_) close_request_();
}

void TForm1::Hide() { quelvan_dom_hide_window(); }

void TForm1::Show() {
  // The window is shown first because a browser gives no focus to an element it does not render.
  // The default button is then set from the focus actually reached, without waiting for a focus
  // event.
  quelvan_dom_show_window();
  if (const auto first = form::FirstFocus(CanFocus)) Focus(*first, true);
  FocusChanged(Focused());
}

// The result tells the page whether to suppress the browser's own handling; only kPass leaves the
// key to it.
bool TForm1::KeyDown(ControlId control, form::Key key, bool shift, bool ctrl, bool alt) {
  const auto action = form::DecideKey(key,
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
      // Reporting the key as handled keeps the browser from adding its own click for Enter on a
      // focused button. That holds even when the handler fails, as Click guards it.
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
      // Clicks on labels, boxes and the panel arrive here too and do nothing.
      default:
        break;
    }
  });
}

void TForm1::FocusChanged(std::optional<ControlId> control) {
  // No focused control is a valid input: ActiveButton still names a button, so the default mark
  // moves but is never cleared.
  quelvan_dom_set_default_button(DomIndex(form::ActiveButton(control)));
}

std::string TForm1::Text(ControlId control) const {
  // The toolkit's string comes from malloc, so it is released with free, after the return value
  // has been copied from it; a null result reads as empty text.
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
