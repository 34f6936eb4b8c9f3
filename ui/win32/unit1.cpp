#include "ui/win32/unit1.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "numtext/result_text.h"
#include "ui/form/fields.h"
#include "ui/form/first_line.h"
#include "ui/form/toolkit_errors.h"
#include "ui/win32/accessible_description.h"
#include "ui/win32/font.h"
#include "ui/win32/guard.h"
#include "ui/win32/text.h"

TForm1* Form1 = nullptr;

namespace {

namespace form = quelvan::form;
using form::ControlId;
using form::Kind;
using quelvan::ui::Guard;

constexpr COLORREF ToColorRef(form::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixels_per_inch > 0 ? pixels_per_inch : form::kDesignPixelsPerInch;
}

form::Key KeyOf(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_TAB: return form::Key::kTab;
    case VK_RETURN: return form::Key::kEnter;
    case VK_ESCAPE: return form::Key::kEscape;
    case VK_LEFT: return form::Key::kLeft;
    case VK_RIGHT: return form::Key::kRight;
    case VK_UP: return form::Key::kUp;
    case VK_DOWN: return form::Key::kDown;
    default: return form::Key::kOther;
  }
}

bool KeyDown(int virtual_key) { return GetKeyState(virtual_key) < 0; }

bool IsMouseButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_XBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
         message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN ||
         message == WM_NCXBUTTONDOWN;
}

// A procedure in front of a control class's own: Subclass keeps the
// control's procedure in the window property `name` and puts `procedure`
// in its place (nothing when the property cannot be set, so the control
// keeps working unchanged); Unsubclass, at WM_NCDESTROY, puts `own` back
// and removes the property.
void Subclass(HWND window, const wchar_t* name, WNDPROC procedure) {
  const auto own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  if (!SetPropW(window, name, reinterpret_cast<HANDLE>(own))) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

void Unsubclass(HWND window, const wchar_t* name, WNDPROC own) {
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
  RemovePropW(window, name);
}

// The push buttons' procedure in front of the class's: the second press of
// a double click goes on as a press, so that it pushes the button and its
// release clicks it (BN_CLICKED), as every other press does. The class asks
// for double clicks, and with BS_NOTIFY, kept for the focus notifications,
// the class's procedure would send BN_DOUBLECLICKED for it instead of a
// click.
constexpr wchar_t kButtonProcedure[] = L"Quelvan.ButtonProcedure";

LRESULT CALLBACK PushButtonProcedure(HWND button, UINT message, WPARAM w, LPARAM l) {
  const auto procedure = reinterpret_cast<WNDPROC>(GetPropW(button, kButtonProcedure));
  if (!procedure) return DefWindowProcW(button, message, w, l);
  if (message == WM_LBUTTONDBLCLK) {
    message = WM_LBUTTONDOWN;
  } else if (message == WM_NCDESTROY) {
    Unsubclass(button, kButtonProcedure, procedure);
  }
  return CallWindowProcW(procedure, button, message, w, l);
}

void TakeDoubleClicksAsClicks(HWND button) { Subclass(button, kButtonProcedure, &PushButtonProcedure); }

// The text boxes' procedure in front of the class's: a paste (WM_PASTE,
// which Ctrl+V and the context menu's Paste send too) takes the clipboard's
// text up to its first line break and replaces the selection with it, as
// one step of undo. The class itself would stop at a line feed only and
// keep a carriage return alone. Shift+Insert, which Wine's class pastes by
// itself without a WM_PASTE, becomes one here. A read-only box is left to
// the class, which pastes nothing.
constexpr wchar_t kEditProcedure[] = L"Quelvan.EditProcedure";

// The clipboard's text up to its first line break; nothing when the
// clipboard holds no text or cannot be opened.
std::optional<std::wstring> ClipboardFirstLine(HWND owner) {
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::wstring> line;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The text ends at its terminating null, or at the end of its memory.
      const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
      const auto size = static_cast<std::size_t>(std::find(text, text + capacity, L'\0') - text);
      line.emplace(text, form::FirstLineLength(text, size));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return line;
}

LRESULT CALLBACK TextBoxProcedure(HWND edit, UINT message, WPARAM w, LPARAM l) {
  const auto procedure = reinterpret_cast<WNDPROC>(GetPropW(edit, kEditProcedure));
  if (!procedure) return DefWindowProcW(edit, message, w, l);
  if (message == WM_PASTE && (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) == 0) {
    if (const auto line = ClipboardFirstLine(edit))
      CallWindowProcW(procedure, edit, EM_REPLACESEL, TRUE,
                      reinterpret_cast<LPARAM>(line->c_str()));
    return 0;
  }
  if (message == WM_KEYDOWN && w == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0)
    return SendMessageW(edit, WM_PASTE, 0, 0);
  if (message == WM_NCDESTROY) Unsubclass(edit, kEditProcedure, procedure);
  return CallWindowProcW(procedure, edit, message, w, l);
}

void PasteFirstLines(HWND edit) { Subclass(edit, kEditProcedure, &TextBoxProcedure); }

// A push button's style word with its type (default or ordinary) replaced;
// BM_SETSTYLE sets the whole low word.
WPARAM ButtonStyle(HWND button, bool is_default) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
  return (style & 0xFFFFu & ~static_cast<DWORD>(BS_TYPEMASK)) |
         static_cast<DWORD>(is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

}  // namespace

// The panel: a 1-pixel lowered bevel (shadow at the top and left,
// highlight at the bottom and right) on the button face; it passes its
// labels' drawing to the window, and takes the focus from the arrow keys
// only, without a mark.
class TForm1::TPanel : public quelvan::ui::Window {
 public:
  explicit TPanel(TForm1& form) : form_(form) {}
  using Window::CreateNativeWindow;

 private:
  LRESULT Procedure(UINT message, WPARAM w, LPARAM l) override {
    LRESULT result = 0;
    if (form_.ParentMessage(message, w, l, result)) return result;
    switch (message) {
      case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(w), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
      }
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(Handle(), &paint);
        RECT client{};
        GetClientRect(Handle(), &client);
        static_assert(form::kPanelBevelWidth == 1, "BDR_SUNKENOUTER is one pixel wide");
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(Handle(), &paint);
        return 0;
      }
      case WM_SETFOCUS:
        form_.FocusChanged(ControlId::Panel1);
        return 0;
      default:
        return DefWindowProcW(Handle(), message, w, l);
    }
  }

  TForm1& form_;
};

TForm1::TForm1(HWND owner) : TForm1(owner, static_cast<const LayoutMetrics*>(nullptr)) {}

TForm1::TForm1(HWND owner, const LayoutMetrics& metrics) : TForm1(owner, &metrics) {}

TForm1::TForm1(HWND owner, const LayoutMetrics* metrics) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterClasses(instance);
  try {
    for (const form::Control& control : form::Controls())
      if (control.background)
        background_brushes_[Index(control.id)] = CreateSolidBrush(ToColorRef(*control.background));
    ApplyLayout(metrics);
    RECT outer{0, 0, layout_.client.width, layout_.client.height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    const std::wstring caption = quelvan::ui::Widen(form::kCaption);
    CreateNativeWindow(kExStyle, kClassName, caption.c_str(), kStyle, 0, 0,
                       outer.right - outer.left, outer.bottom - outer.top, owner, nullptr);
    // No maximise: the button is disabled by the style, the menu item greyed.
    EnableMenuItem(GetSystemMenu(Handle(), FALSE), SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    CreateControls();
  } catch (...) {
    Release();
    throw;
  }
  Guard::Run(Handle(), [this] { FormCreate(); });
}

TForm1::~TForm1() { Release(); }

void TForm1::Release() noexcept {
  DestroyNativeWindow();
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(window_font_), static_cast<HGDIOBJ>(bold_font_),
                         static_cast<HGDIOBJ>(own_font_)})
    if (object) DeleteObject(object);
  window_font_ = bold_font_ = own_font_ = nullptr;
  for (HBRUSH& brush : background_brushes_) {
    if (brush) DeleteObject(brush);
    brush = nullptr;
  }
}

void TForm1::RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW window{};
  window.hInstance = instance;
  window.hIcon = LoadIconW(instance, L"MAINICON");
  window.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window.lpszClassName = kClassName;
  RegisterWindowClass(window);
  WNDCLASSEXW panel{};
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.lpszClassName = kPanelClassName;
  RegisterWindowClass(panel);
}

// The layout for this screen by the shared arithmetic, measured in the
// window's fonts; then the fonts at the heights it settles on.
void TForm1::ApplyLayout(const LayoutMetrics* metrics) {
  using quelvan::ui::CreateWindowFont;
  using quelvan::ui::TextExtent;
  const auto measure = [](int height, bool bold, const std::wstring& text) {
    HFONT font = CreateWindowFont(height, bold);
    const SIZE extent = TextExtent(font, text);
    DeleteObject(font);
    return form::Size{extent.cx, extent.cy};
  };
  const form::LayoutMeasures measures{
      [metrics, &measure](int height) {
        return metrics ? metrics->zero_height : measure(height, false, L"0").height;
      },
      [&measure](ControlId id, int height) {
        const auto& own = form::Describe(id).own_font;
        return measure(height, own && own->bold, quelvan::ui::Widen(form::Caption(id)));
      }};
  layout_ = form::ScaleLayout(metrics ? metrics->pixels_per_inch : ScreenPixelsPerInch(),
                              measures);
  window_font_ = CreateWindowFont(layout_.font_height, false);
  bold_font_ = CreateWindowFont(layout_.own_font_height, true);
  own_font_ = CreateWindowFont(layout_.own_font_height, false);
}

HBRUSH TForm1::BackgroundBrush(ControlId id) const { return background_brushes_[Index(id)]; }

HFONT TForm1::FontOf(ControlId id) const {
  const auto& own = form::Describe(id).own_font;
  if (!own) return window_font_;
  return own->bold ? bold_font_ : own_font_;
}

// In the shared creation order: each caption label just before the box it
// names, so that a screen reader names the box by it.
void TForm1::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (ControlId id : form::CreationOrder()) {
    const form::Control& control = form::Describe(id);
    const HWND parent = control.parent ? Control(*control.parent) : Handle();
    const form::Rect& rect = layout_[id];
    const wchar_t* window_class = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | static_cast<DWORD>(control.tab_stop ? WS_TABSTOP : 0);
    DWORD ex_style = 0;
    switch (control.kind) {
      case Kind::kLabel:
        // Drawn by the window: opaque, one line, at the top, clipped.
        style |= static_cast<DWORD>(SS_OWNERDRAW | SS_NOPREFIX);
        break;
      case Kind::kEdit:
        window_class = L"EDIT";
        style |= ES_AUTOHSCROLL |
                 static_cast<DWORD>(control.read_only ? ES_READONLY : 0);
        ex_style = WS_EX_CLIENTEDGE;
        break;
      case Kind::kButton:
        window_class = L"BUTTON";
        style |= BS_NOTIFY |
                 static_cast<DWORD>(id == form::ActiveButton(std::nullopt) ? BS_DEFPUSHBUTTON
                                                                           : BS_PUSHBUTTON);
        break;
      case Kind::kPanel:
        window_class = kPanelClassName;
        style |= WS_CLIPCHILDREN;
        break;
    }
    const std::wstring caption = quelvan::ui::Widen(form::Caption(id));
    const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + Index(id)));
    HWND window = nullptr;
    if (control.kind == Kind::kPanel) {
      panel_ = std::make_unique<TPanel>(*this);
      panel_->CreateNativeWindow(ex_style, window_class, caption.c_str(), style, rect.left,
                                 rect.top, rect.width, rect.height, parent, menu);
      window = panel_->Handle();
    } else {
      window = CreateWindowExW(ex_style, window_class, caption.c_str(), style, rect.left,
                               rect.top, rect.width, rect.height, parent, menu, instance, nullptr);
    }
    if (!window) throw quelvan::EOutOfResources(quelvan::kWindowFailureMessage);
    controls_[Index(id)] = window;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(id)), FALSE);
    if (control.kind == Kind::kEdit) {
      SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
      SendMessageW(window, EM_SETLIMITTEXT, 0, 0);  // the platform's maximum
      // Screen readers name the box by its caption, created just before it,
      // and read its unit as its description.
      quelvan::ui::SetAccessibleDescription(
          window, quelvan::ui::Widen(form::Caption(*form::UnitLabel(id))));
      PasteFirstLines(window);
    }
    if (control.kind == Kind::kButton) TakeDoubleClicksAsClicks(window);
  }
  form::SetFields(*this, [this](ControlId id, HWND& field) { field = Control(id); });
}

std::optional<ControlId> TForm1::ControlOf(HWND window) const {
  const auto found = std::find(controls_.begin(), controls_.end(), window);
  if (window == nullptr || found == controls_.end()) return std::nullopt;
  return static_cast<ControlId>(found - controls_.begin());
}

bool TForm1::CanFocus(ControlId id) const {
  const HWND window = Control(id);
  return IsWindowEnabled(window) && IsWindowVisible(window);
}

void TForm1::FormCreate() {
  for (HWND edit : {Edit1, Edit2, Edit3, Edit4}) SetWindowTextW(edit, L"");
}

void TForm1::Button1Click() {
  const std::string volume = quelvan::ui::WindowText(Edit1);
  const std::string area = quelvan::ui::WindowText(Edit2);
  const std::string frequency = quelvan::ui::WindowText(Edit3);
  quelvan::ui::SetWindowText(Edit4, quelvan::DuctLengthText(volume, area, frequency));
}

void TForm1::Button2Click() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TForm1::Button3Click() {
  for (HWND edit : {Edit1, Edit2, Edit3, Edit4}) SetWindowTextW(edit, L"");
  SetFocus(Edit1);
  SendMessageW(Edit1, EM_SETSEL, 0, -1);  // entered as by Tab
}

void TForm1::Click(ControlId button) {
  SendMessageW(Handle(), WM_COMMAND,
               MAKEWPARAM(kFirstControlId + Index(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(button)));
}

// Every focus change passes here: the control is remembered, for the
// return of the focus on activation, and the active button takes the
// default frame.
void TForm1::FocusChanged(ControlId id) {
  focus_ = id;
  const ControlId active = ActiveButton();
  for (ControlId button : {ControlId::Button1, ControlId::Button2, ControlId::Button3}) {
    const HWND window = Control(button);
    const bool is_default = button == active;
    const bool was_default =
        (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (is_default != was_default)
      SendMessageW(window, BM_SETSTYLE, ButtonStyle(window, is_default), TRUE);
  }
}

bool TForm1::PreTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const auto focus = ControlOf(message.hwnd);
  const form::Key key = KeyOf(message.wParam);
  if (!focus || key == form::Key::kOther) return false;
  const bool alt = (HIWORD(message.lParam) & KF_ALTDOWN) != 0 || KeyDown(VK_MENU);
  const form::Modifiers modifiers{KeyDown(VK_SHIFT), KeyDown(VK_CONTROL), alt};
  const form::KeyAction action =
      form::DecideKey(key, modifiers, *focus, [this](ControlId id) { return CanFocus(id); });
  switch (action.kind) {
    case form::KeyAction::Kind::kPass:
      return false;
    case form::KeyAction::Kind::kSwallow:
      return true;
    case form::KeyAction::Kind::kFocus:
      SetFocus(Control(action.target));
      if (action.select_all && form::Describe(action.target).kind == Kind::kEdit)
        SendMessageW(Control(action.target), EM_SETSEL, 0, -1);
      return true;
    case form::KeyAction::Kind::kClick:
      Click(action.target);
      return true;
  }
  return false;
}

void TForm1::RestoreFocus() {
  const auto target =
      focus_ ? focus_ : form::FirstFocus([this](ControlId id) { return CanFocus(id); });
  if (target && CanFocus(*target)) SetFocus(Control(*target));
}

void TForm1::BringModalBoxToFront() const {
  const HWND owner = GetWindow(Handle(), GW_OWNER);
  const HWND box = owner ? GetLastActivePopup(owner) : nullptr;
  if (!box || box == Handle() || box == owner || !IsWindowEnabled(box)) return;
  SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(box);
}

void TForm1::Show() {
  if (!shown_before_) {
    shown_before_ = true;
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    const form::Rect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const form::Point corner =
        form::CentredPosition(screen, {outer.right - outer.left, outer.bottom - outer.top});
    SetWindowPos(Handle(), nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
}

void TForm1::DrawLabel(const DRAWITEMSTRUCT& item) const {
  const auto id = ControlOf(item.hwndItem);
  if (!id) return;
  const form::Control& control = form::Describe(*id);
  RECT rect = item.rcItem;
  FillRect(item.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
  const std::wstring text = quelvan::ui::WindowTextW(item.hwndItem);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, control.own_font ? ToColorRef(control.own_font->colour)
                                          : GetSysColor(COLOR_WINDOWTEXT));
  const HGDIOBJ old = SelectObject(item.hDC, FontOf(*id));
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_SINGLELINE | DT_NOPREFIX | DT_TOP |
                (control.align == form::Align::kRight ? DT_RIGHT : DT_LEFT));
  SelectObject(item.hDC, old);
}

bool TForm1::ParentMessage(UINT message, WPARAM w, LPARAM l, LRESULT& result) {
  switch (message) {
    case WM_DRAWITEM:
      DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      result = TRUE;
      return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {  // a read-only box asks as a static
      const auto id = ControlOf(reinterpret_cast<HWND>(l));
      const HBRUSH brush = id ? BackgroundBrush(*id) : nullptr;
      if (!brush) return false;
      const HDC dc = reinterpret_cast<HDC>(w);
      SetBkColor(dc, ToColorRef(*form::Describe(*id).background));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    case WM_COMMAND: {
      const auto id = ControlOf(reinterpret_cast<HWND>(l));
      if (!id) return false;
      const int code = HIWORD(w);
      if (code == BN_SETFOCUS || code == EN_SETFOCUS) {
        FocusChanged(*id);
      } else if (code == BN_CLICKED) {
        const HWND sender = Control(*id);
        if (*id == ControlId::Button1) Guard::Run(sender, [this] { Button1Click(); });
        if (*id == ControlId::Button2) Guard::Run(sender, [this] { Button2Click(); });
        if (*id == ControlId::Button3) Guard::Run(sender, [this] { Button3Click(); });
      }
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

LRESULT TForm1::Procedure(UINT message, WPARAM w, LPARAM l) {
  LRESULT result = 0;
  if (ParentMessage(message, w, l, result)) return result;
  switch (message) {
    case WM_ACTIVATE:
      // Activation gives the focus back to the control that had it, at
      // first to the first tab stop; never to the window itself.
      if (LOWORD(w) != WA_INACTIVE && HIWORD(w) == 0) RestoreFocus();
      return 0;
    case WM_SETFOCUS:  // the window itself got the focus: on to its control
      RestoreFocus();
      return 0;
    case WM_SETCURSOR:
      // A click on the window while a modal box disables it: the box comes
      // to the front, above this window, whatever the window manager has
      // raised.
      if (static_cast<SHORT>(LOWORD(l)) == HTERROR && IsMouseButtonDown(HIWORD(l)))
        BringModalBoxToFront();
      break;
    case WM_CLOSE:
      if (on_close_)
        on_close_();
      else
        ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_MINIMIZE && on_minimize_) {
        on_minimize_();
        return 0;
      }
      if ((w & 0xFFF0) == SC_MAXIMIZE || (w & 0xFFF0) == SC_SIZE) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(Handle(), message, w, l);
}
