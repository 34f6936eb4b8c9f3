// The Win32 window as Windows shows it: styles, geometry against the layout
// table and scaled, fonts, creation order, the keyboard rules as data rows,
// selection, the read-only result box and the handlers.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "tests/ui/keyboard_walks.h"
#include "tests/ui/win32/fixture.h"
#include "ui/form/layout.h"
#include "ui/win32/font.h"
#include "ui/win32/window.h"

namespace quelvan::win32::test {
namespace {

// A control's rectangle in its parent's client area.
form::Rect RectIn(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

form::Size ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

std::string Describe(const form::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
         "x" + std::to_string(r.height);
}

LONG_PTR Style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

class DesignWindow : public WindowTest {
 protected:
  void SetUp() override {
    const TForm1::LayoutMetrics design{96, 12};
    Open(&design);
  }
};

// A window of the program's window base whose procedure throws on WM_APP.
class ThrowingWindow : public ui::Window {
 public:
  ThrowingWindow() {
    WNDCLASSEXW window_class{};
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"QuelvanThrowingWindow";
    RegisterWindowClass(window_class);
    CreateNativeWindow(0, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                       nullptr);
  }
  int destroy_messages = 0;

 private:
  LRESULT Procedure(UINT message, WPARAM w, LPARAM l) override {
    if (message == WM_APP) throw EConvertError("thrown");
    if (message == WM_DESTROY) ++destroy_messages;
    return DefWindowProcW(Handle(), message, w, l);
  }
};

// The one window procedure reports what a window's procedure throws, with
// the window as sender, and answers 0; a window destroyed from outside lets
// go of its object at its last message, and an object destroyed first takes
// its window with it.
TEST_F(WindowTest, OneProcedureGuardsEachWindowAndLetsGoAtItsLastMessage) {
  ThrowingWindow window;
  const HWND handle = window.Handle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(SendMessageW(handle, WM_APP, 0, 0), 0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].sender, handle);
  EXPECT_EQ(Reports()[0].kind, "EConvertError");
  Reports().clear();
  DestroyWindow(handle);
  EXPECT_EQ(window.destroy_messages, 1);
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_FALSE(IsWindow(handle));

  HWND second = nullptr;
  {
    ThrowingWindow gone_first;
    second = gone_first.Handle();
    EXPECT_TRUE(IsWindow(second));
  }
  EXPECT_FALSE(IsWindow(second));
}

// At the design metrics every control has the table's rectangle, and the
// client area is 234 x 214 inside a fixed single border with minimise and
// close but no maximise.
TEST_F(DesignWindow, GeometryAndWindowSettings) {
  EXPECT_EQ(Text(Form().Handle()), "Quelvan");
  EXPECT_EQ(ClientSize(Form().Handle()), (form::Size{234, 214}));
  for (const form::Control& control : form::Controls())
    EXPECT_EQ(Describe(RectIn(Form().Control(control.id))), Describe(control.rect)) << control.name;
  const LONG_PTR style = Style(Form().Handle());
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  const UINT maximise = GetMenuState(GetSystemMenu(Form().Handle(), FALSE), SC_MAXIMIZE, MF_BYCOMMAND);
  EXPECT_NE(maximise, static_cast<UINT>(-1));
  EXPECT_TRUE(maximise & MF_GRAYED);
  // Owned by the application window: no task-bar entry of its own.
  EXPECT_EQ(GetWindow(Form().Handle(), GW_OWNER), Application().Handle());
  EXPECT_EQ(GetParent(Form().Label5), Form().Panel1);
  EXPECT_EQ(GetParent(Form().Label11), Form().Panel1);
  EXPECT_NE(GetClassLongPtrW(Form().Handle(), GCLP_HICON), 0u);
}

// Each field holds the control of its name: the window the layout made for
// that name, with that control's identifier and caption.
TEST_F(DesignWindow, EachFieldIsTheControlOfItsName) {
  const TForm1& f = Form();
  const std::pair<const char*, HWND> fields[] = {
      {"Edit1", f.Edit1},     {"Edit2", f.Edit2},     {"Edit3", f.Edit3},   {"Edit4", f.Edit4},
      {"Label1", f.Label1},   {"Label2", f.Label2},   {"Label3", f.Label3}, {"Label4", f.Label4},
      {"Button1", f.Button1}, {"Button2", f.Button2}, {"Panel1", f.Panel1}, {"Label5", f.Label5},
      {"Label6", f.Label6},   {"Label7", f.Label7},   {"Label8", f.Label8}, {"Label9", f.Label9},
      {"Label10", f.Label10}, {"Button3", f.Button3}, {"Label11", f.Label11}};
  for (const auto& [name, window] : fields) {
    const auto id = form::FindControl(name);
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(window, f.Control(*id)) << name;
    EXPECT_EQ(GetDlgCtrlID(window), TForm1::kFirstControlId + static_cast<int>(form::Index(*id)))
        << name;
    EXPECT_EQ(Text(window), form::Caption(*id)) << name;
  }
}

TEST_F(DesignWindow, ControlsOfEachKind) {
  for (HWND edit : {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4}) {
    EXPECT_TRUE(Style(edit) & ES_AUTOHSCROLL);
    EXPECT_TRUE(Style(edit) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), 0) << Name(edit);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << Name(edit);
    EXPECT_EQ(Text(edit), "");
    EXPECT_EQ((Style(edit) & ES_READONLY) != 0, edit == Form().Edit4) << Name(edit);
    EXPECT_FALSE(Style(edit) & ES_NOHIDESEL) << Name(edit);  // no selection shown unfocused
  }
  for (HWND label : {Form().Label1, Form().Label2, Form().Label6, Form().Label10}) {
    EXPECT_EQ(Style(label) & SS_TYPEMASK, SS_OWNERDRAW) << Name(label);
    EXPECT_TRUE(Style(label) & SS_NOPREFIX) << Name(label);
    EXPECT_FALSE(Style(label) & WS_TABSTOP) << Name(label);
  }
  EXPECT_FALSE(Style(Form().Panel1) & WS_TABSTOP);
  EXPECT_EQ(Text(Form().Button1), "計算");
  EXPECT_EQ(Text(Form().Label3), "チューニングFo");
  EXPECT_EQ(Text(Form().Label5), "Quelvan Vr1.0");
  // Screen readers name a box by the label created just before it.
  for (ControlId edit : {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3, ControlId::Edit4})
    EXPECT_EQ(GetWindow(Form().Control(edit), GW_HWNDPREV), Form().Control(*form::NamingLabel(edit)))
        << form::Describe(edit).name;
}

TEST_F(DesignWindow, FontsAndColours) {
  const auto font_of = [](HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
  };
  for (HWND window : {Form().Edit1, Form().Label1, Form().Button1, Form().Label11}) {
    const LOGFONTW font = font_of(window);
    EXPECT_EQ(std::wstring(font.lfFaceName), ui::WindowFace()) << Name(window);
    EXPECT_EQ(font.lfHeight, -12) << Name(window);
    EXPECT_EQ(font.lfWeight, FW_NORMAL) << Name(window);
  }
  EXPECT_EQ(font_of(Form().Label5).lfWeight, FW_BOLD);
  EXPECT_EQ(font_of(Form().Label6).lfWeight, FW_NORMAL);
  EXPECT_EQ(font_of(Form().Button3).lfHeight, -12);
  // Not installed here: asked for all the same, and the prefix's
  // substitute (Mona) draws it.
  EXPECT_EQ(ui::WindowFace(), ui::Widen(form::kFaceName));
  // Drawn: Edit4 silver inside, the panel's bevel shadow over highlight.
  RedrawWindow(Form().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const auto pixel = [](HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
  };
  EXPECT_EQ(pixel(Form().Edit4, 30, 8), RGB(192, 192, 192));
  EXPECT_EQ(pixel(Form().Panel1, 100, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(pixel(Form().Panel1, 0, 30), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(pixel(Form().Panel1, 100, 56), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(pixel(Form().Panel1, 216, 30), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(pixel(Form().Panel1, 100, 54), GetSysColor(COLOR_BTNFACE));
}

// v * h / 12, halves away from zero, for non-negative design values.
int Scaled(int v, int h) { return static_cast<int>(std::lround(v * h / 12.0)); }

struct ScaledCase {
  int pixels_per_inch, zero;
};
class ScaledWindow : public WindowTest, public ::testing::WithParamInterface<ScaledCase> {
 protected:
  void SetUp() override {
    const TForm1::LayoutMetrics metrics{GetParam().pixels_per_inch, GetParam().zero};
    Open(&metrics);
  }
};

// Every edge scaled; boxes as high as their font needs; labels take their
// text's extent from the anchored edge; the window font follows the screen.
TEST_P(ScaledWindow, LayoutFollowsTheMetrics) {
  const int h = GetParam().zero;
  EXPECT_EQ(ClientSize(Form().Handle()), (form::Size{Scaled(234, h), Scaled(214, h)}));
  LOGFONTW font{};
  GetObjectW(Form().WindowFont(), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -static_cast<int>(std::lround(12 * GetParam().pixels_per_inch / 96.0)));
  for (const form::Control& control : form::Controls()) {
    const form::Rect& d = control.rect;
    const form::Rect got = RectIn(Form().Control(control.id));
    const int left = Scaled(d.left, h), right = Scaled(d.right(), h);
    EXPECT_EQ(got.top, Scaled(d.top, h)) << control.name;
    switch (control.kind) {
      case form::Kind::kEdit:
        EXPECT_EQ(Describe(got), Describe({left, Scaled(d.top, h), right - left, h + 8})) << control.name;
        break;
      case form::Kind::kLabel:
        EXPECT_EQ(control.align == form::Align::kRight ? got.right() : got.left,
                  control.align == form::Align::kRight ? right : left)
            << control.name;
        break;
      default:
        EXPECT_EQ(Describe(got), Describe({left, Scaled(d.top, h), right - left,
                                           Scaled(d.bottom(), h) - Scaled(d.top, h)}))
            << control.name;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Screens, ScaledWindow,
                         ::testing::Values(ScaledCase{120, 15}, ScaledCase{144, 18}),
                         [](const auto& row) { return std::to_string(row.param.pixels_per_inch) + "ppi"; });

// At every density the window meets, with the "0" of the face it is drawn in
// there: where the window font changed (every density but 96 pixels per
// inch, where the labels keep the table's rectangles), each label is the
// rectangle of its text in its font; at every density no label overlaps
// another control (in the window's client area; a control inside the panel
// lies within it, which is no overlap) or leaves the client area. Opaque
// labels that overlapped would hide their neighbours' texts.
class DensityWindow : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    const int pixels_per_inch = GetParam();
    const HFONT font = ui::CreateWindowFont(form::ScaledFontHeight(pixels_per_inch), false);
    const TForm1::LayoutMetrics metrics{pixels_per_inch,
                                        static_cast<int>(ui::TextExtent(font, L"0").cy)};
    DeleteObject(font);
    Open(&metrics);
  }
};

form::Rect RectInWindow(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, Form1->Handle(), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool Overlap(const form::Rect& a, const form::Rect& b) {
  return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST_P(DensityWindow, LabelsKeepTheirTextsRectangleAndOverlapNothing) {
  std::string rects;
  for (const form::Control& label : form::Controls()) {
    if (label.kind != form::Kind::kLabel) continue;
    const HWND window = Form().Control(label.id);
    const form::Rect got = RectInWindow(window);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const SIZE text = ui::TextExtent(font, ui::Widen(form::Caption(label.id)));
    if (GetParam() != form::kDesignPixelsPerInch) {
      EXPECT_EQ(got.width, text.cx) << label.name;
      EXPECT_EQ(got.height, text.cy) << label.name;
    }
    const form::Size client = ClientSize(Form().Handle());
    EXPECT_TRUE(got.left >= 0 && got.top >= 0 && got.right() <= client.width &&
                got.bottom() <= client.height)
        << label.name << " " << Describe(got) << " outside the client area " << client.width
        << "x" << client.height;
    for (const form::Control& other : form::Controls()) {
      if (other.id == label.id || label.parent == other.id) continue;
      const form::Rect theirs = RectInWindow(Form().Control(other.id));
      EXPECT_FALSE(Overlap(got, theirs))
          << label.name << " " << Describe(got) << " overlaps " << other.name << " "
          << Describe(theirs);
    }
    rects += " " + std::string(label.name) + " " + Describe(got);
  }
  std::printf("%d ppi:%s\n", GetParam(), rects.c_str());
}
INSTANTIATE_TEST_SUITE_P(Screens, DensityWindow, ::testing::Values(96, 120, 144, 168, 192, 216, 288),
                         [](const auto& row) { return std::to_string(row.param) + "ppi"; });

// First display: empty boxes, the focus in Edit1, Button1 default.
TEST_F(WindowTest, FirstDisplay) {
  EXPECT_EQ(FocusName(), "Edit1");
  EXPECT_EQ(DefaultButton(), "Button1");
  EXPECT_TRUE(IsWindowVisible(Form().Handle()));
  for (HWND edit : {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4}) EXPECT_EQ(Text(edit), "");
  // Centred on the primary screen from its outer size.
  RECT outer{};
  GetWindowRect(Form().Handle(), &outer);
  const form::Point centred = form::CentredPosition(
      {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
      {outer.right - outer.left, outer.bottom - outer.top});
  EXPECT_EQ(outer.left, centred.x);
  EXPECT_EQ(outer.top, centred.y);
}

struct Stroke {
  UINT key;
  bool shift = false, ctrl = false, alt = false;
};

// A key of the keyboard walks as a virtual key; Backtab is Shift+Tab.
Stroke StrokeOf(const quelvan::test::WalkKey& key) {
  static const std::pair<const char*, UINT> kNames[] = {
      {"Tab", VK_TAB},     {"Backtab", VK_TAB}, {"Escape", VK_ESCAPE}, {"Left", VK_LEFT},
      {"Right", VK_RIGHT}, {"Up", VK_UP},       {"Down", VK_DOWN}};
  for (const auto& [name, virtual_key] : kNames)
    if (key.name == name) return {virtual_key, key.shift || key.name == "Backtab", key.ctrl, key.alt};
  ADD_FAILURE() << "no virtual key for " << key.name;
  return {0};
}

// The keyboard walks (tests/ui/keyboard_walks.tsv), key by key through the
// loop's keyboard rules.
TEST_F(WindowTest, FocusWalks) {
  ASSERT_FALSE(quelvan::test::KeyboardWalks().empty());
  for (const quelvan::test::KeyboardWalk& walk : quelvan::test::KeyboardWalks()) {
    SCOPED_TRACE("keyboard_walks.tsv:" + std::to_string(walk.line) + " " + walk.reason);
    const std::optional<ControlId> start = form::FindControl(walk.start);
    ASSERT_TRUE(start) << walk.start;
    SetFocus(Form().Control(*start));
    Pump();
    for (std::size_t i = 0; i < walk.keys.size(); ++i) {
      const Stroke s = StrokeOf(walk.keys[i]);
      Press(s.key, s.shift, s.ctrl, s.alt);
      EXPECT_EQ(FocusName(), walk.path[i]) << "stroke " << i + 1;
    }
    EXPECT_EQ(DefaultButton(), walk.default_button);
    EXPECT_FALSE(QuitPosted());
    EXPECT_TRUE(IsWindowVisible(Form().Handle()));
  }
}

// Up and Down in a box move the caret there, as Left and Right do.
TEST_F(WindowTest, UpAndDownMoveTheCaretInABox) {
  SetWindowTextW(Form().Edit2, L"123");
  SetFocus(Form().Edit2);
  SendMessageW(Form().Edit2, EM_SETSEL, 3, 3);
  Press(VK_UP);
  DWORD start = 0, end = 0;
  SendMessageW(Form().Edit2, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  Press(VK_DOWN);
  SendMessageW(Form().Edit2, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 3u);
}

TEST_F(WindowTest, EnterClicksTheActiveButton) {
  SetFocus(Form().Edit1);
  Type(L"30");
  Press(VK_TAB);
  Type(L"50");
  Press(VK_TAB);
  Type(L"40");
  Press(VK_RETURN);
  EXPECT_EQ(Text(Form().Edit4), "25.4163690552232");
  EXPECT_EQ(FocusName(), "Edit3");  // the focus stays, the texts too
  EXPECT_EQ(Text(Form().Edit3), "40");
  // With a modifier, Enter clicks nothing and types nothing.
  SetWindowTextW(Form().Edit4, L"");
  for (const Stroke& s : {Stroke{VK_RETURN, true}, Stroke{VK_RETURN, false, true}, Stroke{VK_RETURN, false, false, true}})
    Press(s.key, s.shift, s.ctrl, s.alt);
  EXPECT_EQ(Text(Form().Edit4), "");
  EXPECT_EQ(Text(Form().Edit3), "40");
  // On the panel, Enter clicks Button1.
  SetFocus(Form().Button2);
  Press(VK_DOWN);
  EXPECT_EQ(FocusName(), "Panel1");
  Press(VK_RETURN);
  EXPECT_EQ(Text(Form().Edit4), "25.4163690552232");
  // On CE, Enter clears the boxes and puts the caret into Edit1.
  SetFocus(Form().Button3);
  Press(VK_RETURN);
  for (HWND edit : {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4}) EXPECT_EQ(Text(edit), "");
  EXPECT_EQ(FocusName(), "Edit1");
  EXPECT_EQ(DefaultButton(), "Button1");
  // On Exit, Enter makes the close request.
  EXPECT_FALSE(QuitPosted());
  SetFocus(Form().Button2);
  Press(VK_RETURN);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowTest, SpaceOnAButtonClicksIt) {
  SetWindowTextW(Form().Edit1, L"30");
  SetWindowTextW(Form().Edit3, L"40");
  SetFocus(Form().Button1);
  Pump();
  Press(VK_SPACE);
  EXPECT_EQ(Text(Form().Edit4), "Error");  // Edit2 empty
}

// A double click on a push button is two clicks, each taken once: the
// second press comes as a double-click message (the buttons' class asks for
// them) and still clicks.
TEST_F(WindowTest, DoubleClickOnAButtonIsTwoClicks) {
  const auto double_click = [](HWND button, const std::function<void()>& between) {
    const LPARAM at = MAKELPARAM(10, 8);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(button, WM_LBUTTONUP, 0, at);
    Pump();
    between();
    PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(button, WM_LBUTTONUP, 0, at);
    Pump();
  };
  // CE, 6 typed, CE again: empty.
  double_click(Form().Button3, [] { Type(L"6"); });
  EXPECT_EQ(Text(Form().Edit1), "");
  EXPECT_EQ(FocusName(), "Edit1");
  // 計算 on a text that is no number: one report per click.
  SetWindowTextW(Form().Edit1, L"abc");
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit3, L"40");
  double_click(Form().Button1, [] {});
  EXPECT_EQ(Reports().size(), 2u);
  Reports().clear();
  // Exit: the close request.
  double_click(Form().Button2, [] {});
  EXPECT_TRUE(QuitPosted());
}

// Keyboard entry selects the whole text; a click places the caret.
TEST_F(WindowTest, SelectionOnKeyboardEntryNotOnClick) {
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit4, L"25.4");
  const auto selection = [](HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::to_string(start) + "-" + std::to_string(end);
  };
  SetFocus(Form().Edit1);
  Press(VK_TAB);
  EXPECT_EQ(selection(Form().Edit2), "0-2");
  Press(VK_TAB);
  Press(VK_TAB);
  EXPECT_EQ(selection(Form().Edit4), "0-4");  // the result box too
  SetFocus(Form().Button1);
  SendMessageW(Form().Edit2, EM_SETSEL, 1, 1);
  PostMessageW(Form().Edit2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 8));
  PostMessageW(Form().Edit2, WM_LBUTTONUP, 0, MAKELPARAM(60, 8));
  Pump();
  EXPECT_EQ(FocusName(), "Edit2");
  EXPECT_EQ(selection(Form().Edit2), "2-2");
}

TEST_F(WindowTest, TheResultBoxRefusesTyping) {
  SetWindowTextW(Form().Edit4, L"25.4");
  SetFocus(Form().Edit4);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
  EXPECT_EQ(info.hwndCaret, Form().Edit4);  // read-only, with a caret
  Type(L"9");
  PostMessageW(Form().Edit4, WM_PASTE, 0, 0);
  PostMessageW(Form().Edit4, WM_CLEAR, 0, 0);
  Pump();
  EXPECT_EQ(Text(Form().Edit4), "25.4");
}

// Pasted text keeps what comes before its first line break (CR, LF or
// CRLF), inserted at the caret, by every way a user pastes: Ctrl+V,
// Shift+Insert, the box's context menu (its Paste sends WM_PASTE) and
// WM_PASTE itself. (A carriage return alone, "30\r50", the native box would
// keep.) The paste replaces a selection and is undone as one step.
TEST_F(WindowTest, PasteKeepsTheFirstLine) {
  const auto set_clipboard = [this](const wchar_t* text) {
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(Form().Handle()));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);  // the clipboard owns it now
    CloseClipboard();
  };
  struct Case {
    const wchar_t* clipboard;
    const char* expected;  // Edit1 held "12", the caret after the "1"
    const char* reason;
  };
  const Case cases[] = {
      {L"30\n", "1302", "LF at the end"},
      {L"30\n50", "1302", "LF between two lines"},
      {L"30\r\n50\r\n40\r\n", "1302", "CRLF, more lines"},
      {L"30\r50", "1302", "a lone CR ends the line too"},
      {L"30\r50\r40\r", "1302", "lone CRs, more lines"},
      {L"30\n\r50", "1302", "LF CR: the first break counts"},
      {L"\r50", "12", "a break first: nothing to insert"},
      {L" 30 50", "1 30 502", "no break: all of it, blanks kept"},
  };
  const auto by_ctrl_v = [] { Press('V', false, true); };
  struct Route {
    const char* name;
    std::function<void()> paste;  // into the focused Edit1
  };
  const Route routes[] = {
      {"WM_PASTE",
       [this] {
         PostMessageW(Form().Edit1, WM_PASTE, 0, 0);
         Pump();
       }},
      {"Ctrl+V", by_ctrl_v},
      {"Shift+Insert", [] { Press(VK_INSERT, true); }},
      {"context menu",
       [this] {
         // The right click opens the menu; the menu's own loop then takes
         // the P of its Paste item from the queue.
         PostMessageW(Form().Edit1, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4));
         PostMessageW(Form().Edit1, WM_RBUTTONUP, 0, MAKELPARAM(4, 4));
         PostMessageW(Form().Edit1, WM_KEYDOWN, 'P', 1);
         PostMessageW(Form().Edit1, WM_KEYUP, 'P', 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
         Pump();
       }},
  };
  for (const Case& c : cases) {
    for (const Route& route : routes) {
      set_clipboard(c.clipboard);
      SetWindowTextW(Form().Edit1, L"12");
      SetFocus(Form().Edit1);
      SendMessageW(Form().Edit1, EM_SETSEL, 1, 1);
      route.paste();
      EXPECT_EQ(Text(Form().Edit1), c.expected) << c.reason << ", " << route.name;
    }
  }
  set_clipboard(L"30\r50");
  SetWindowTextW(Form().Edit1, L"12");
  SendMessageW(Form().Edit1, EM_SETSEL, 0, -1);
  by_ctrl_v();
  EXPECT_EQ(Text(Form().Edit1), "30") << "the selection replaced";
  SendMessageW(Form().Edit1, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(Form().Edit1), "12") << "one step of undo";
}

// The handler's errors reach the report with the calculate button as
// sender; Edit4 keeps its text. Texts go to the core as UTF-8.
TEST_F(WindowTest, ErrorsOfTheCalculationReachTheReport) {
  SetWindowTextW(Form().Edit4, L"25.4163690552232");
  SetWindowTextW(Form().Edit1, L"ａｂｃ");
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit3, L"40");
  SendMessageW(Form().Button1, BM_CLICK, 0, 0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].sender, Form().Button1);
  EXPECT_EQ(Reports()[0].kind, "EConvertError");
  EXPECT_EQ(Reports()[0].message, "'ａｂｃ' は浮動小数点数ではありません");
  EXPECT_EQ(Text(Form().Edit4), "25.4163690552232");
  Reports().clear();
  SetWindowTextW(Form().Edit2, L"");
  SetWindowTextW(Form().Edit1, L"30");
  Form().Button1Click();
  EXPECT_EQ(Text(Form().Edit4), "Error");
}

// The boxes' UTF-16 reaches the core as UTF-8, so the message-too-long
// boundary counts UTF-8 bytes: 45 bytes of message around the text, 4096 at
// most; a Japanese character takes 3.
TEST_F(WindowTest, TooLongBoundaryInUtf8Bytes) {
  struct Case {
    std::wstring text;
    bool too_long;
    const char* reason;
  };
  const Case cases[] = {
      {std::wstring(4051, L'x'), false, "4051 + 45 = 4096 bytes"},
      {std::wstring(4052, L'x'), true, "4097 bytes"},
      {std::wstring(1350, L'\u3042'), false, "1350 x 3 + 45 = 4095 bytes"},
      {std::wstring(1351, L'\u3042'), true, "1351 x 3 + 45 = 4098 bytes"},
  };
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit3, L"40");
  for (const Case& c : cases) {
    SetWindowTextW(Form().Edit1, c.text.c_str());
    ASSERT_EQ(GetWindowTextLengthW(Form().Edit1), static_cast<int>(c.text.size())) << c.reason;
    SendMessageW(Form().Button1, BM_CLICK, 0, 0);
    ASSERT_EQ(Reports().size(), 1u) << c.reason;
    EXPECT_EQ(Reports()[0].kind, "EConvertError") << c.reason;
    EXPECT_EQ(Reports()[0].message == "結果が 4096 文字以上あります", c.too_long) << c.reason;
    Reports().clear();
  }
}

}  // namespace
}  // namespace quelvan::win32::test
