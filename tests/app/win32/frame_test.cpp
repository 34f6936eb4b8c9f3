// The Win32 application frame in process: the error box and the fallback
// box with their texts, captions, flags and owner, the windows disabled
// while a box is up and the focus back afterwards; the settings change;
// the close request; minimise and restore, and no minimise under the box;
// the application window.
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/ui/win32/fixture.h"

namespace quelvan::win32::test {
namespace {

using FrameTest = WindowTest;

TEST_F(FrameTest, ErrorBoxForAnInvalidNumber) {
  SetWindowTextW(Form().Edit4, L"25.4163690552232");
  SetWindowTextW(Form().Edit1, L"abc");
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit3, L"40");
  SetFocus(Form().Edit1);
  ui::Guard::SetReport(&app::ReportError);
  Press(VK_RETURN);
  ASSERT_EQ(Boxes().size(), 1u);
  const Box& box = Boxes()[0];
  EXPECT_EQ(box.caption, "Quelvan");
  EXPECT_EQ(box.text, "'abc' は浮動小数点数ではありません.");
  EXPECT_EQ(box.flags, 0x10u);
  EXPECT_EQ(box.owner, Application().Handle());
  EXPECT_FALSE(box.main_window_enabled);
  // Afterwards: the window usable and active again, the focus where it was,
  // Edit4 unchanged.
  Pump();
  EXPECT_TRUE(IsWindowEnabled(Form().Handle()));
  EXPECT_EQ(GetActiveWindow(), Form().Handle());
  EXPECT_EQ(FocusName(), "Edit1");
  EXPECT_EQ(Text(Form().Edit4), "25.4163690552232");
  // Once per failed click.
  Press(VK_RETURN);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(FrameTest, BoxTextsForEachKindOfError) {
  const HWND sender = Form().Button1;
  app::ReportError(sender, std::make_exception_ptr(EOverflow(kOverflowMessage)));
  app::ReportError(sender, std::make_exception_ptr(Exception("ends with a stop.")));
  app::ReportError(sender, std::make_exception_ptr(Exception("")));
  app::ReportError(sender, std::make_exception_ptr(EAbort("silent")));
  app::ReportError(sender, std::make_exception_ptr(std::runtime_error("foreign")));
  ASSERT_EQ(Boxes().size(), 4u);
  EXPECT_EQ(Boxes()[0].text, std::string(kOverflowMessage) + ".");
  EXPECT_EQ(Boxes()[1].text, "ends with a stop..");
  EXPECT_EQ(Boxes()[2].text, ".");
  // Outside the family: the fallback box, modal to the task, no owner.
  EXPECT_EQ(Boxes()[3].caption, "ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ");
  EXPECT_EQ(Boxes()[3].flags, 0x2010u);
  EXPECT_EQ(Boxes()[3].owner, nullptr);
  EXPECT_NE(Boxes()[3].text.find("win32_window_tests.exe"), std::string::npos) << Boxes()[3].text;
}

// The caption is the title read back from the application window.
TEST_F(FrameTest, TitleAndApplicationWindow) {
  EXPECT_EQ(Application().Title(), "Quelvan");
  EXPECT_EQ(app::ErrorBoxCaption(), "Quelvan");
  Application().SetTitle(std::string(300, 'q'));
  EXPECT_EQ(app::ErrorBoxCaption().size(), 255u);
  Application().SetTitle("Quelvan");
  const HWND window = Application().Handle();
  EXPECT_TRUE(IsWindowVisible(window));
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(r.bottom - r.top, 0);
  const HMENU menu = GetSystemMenu(window, FALSE);
  for (UINT item : {static_cast<UINT>(SC_SIZE), static_cast<UINT>(SC_MAXIMIZE), static_cast<UINT>(SC_MOVE)})
    EXPECT_EQ(GetMenuState(menu, item, MF_BYCOMMAND), static_cast<UINT>(-1)) << item;
  EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
}

// The settings change re-reads the locale's formats: the locale query is
// replaced here (Wine's locale is fixed for a running process).
TEST_F(FrameTest, SettingsChangeReadsTheDecimalMarkAgain) {
  static char mark = ',';
  Application().SetFormatsReader([] { detail::SetDecimalMark(mark); });
  SendMessageW(Application().Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  EXPECT_EQ(DecimalMark(), ',');
  SetWindowTextW(Form().Edit1, L"30,0");
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit3, L"40");
  Form().Button1Click();
  EXPECT_EQ(Text(Form().Edit4), "25,4163690552232");
  mark = '.';
  SendMessageW(Application().Handle(), WM_WININICHANGE, 0, 0);
  EXPECT_EQ(DecimalMark(), '.');
  Application().SetRefreshFormats(false);
  mark = ',';
  SendMessageW(Application().Handle(), WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(DecimalMark(), '.');
}

// Every close path is the close request: the quit message, the window
// still on the screen until the shutdown.
TEST_F(FrameTest, CloseRequests) {
  const auto requested = [] { Pump(); return QuitPosted(); };
  Form().Button2Click();
  EXPECT_TRUE(requested()) << "Exit";
  SendMessageW(Form().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(requested()) << "close box, Alt+F4, the system menu's Close";
  SendMessageW(Application().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(requested()) << "the task-bar entry's Close";
  EXPECT_TRUE(IsWindowVisible(Form().Handle()));
  EXPECT_EQ(SendMessageW(Application().Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_FALSE(requested());
  SendMessageW(Application().Handle(), WM_ENDSESSION, FALSE, 0);  // called off: nothing
  EXPECT_TRUE(IsWindowVisible(Form().Handle()));
}

TEST_F(FrameTest, MinimiseAndRestoreTheWholeApplication) {
  SetFocus(Form().Edit2);
  Pump();
  SendMessageW(Form().Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(Form().Handle()));
  EXPECT_TRUE(IsIconic(Application().Handle()));
  SendMessageW(Application().Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_TRUE(IsWindowVisible(Form().Handle()));
  EXPECT_FALSE(IsIconic(Application().Handle()));
  EXPECT_EQ(FocusName(), "Edit2");
}

// A minimise while the error box is up, of the application window (where a
// window manager's iconify of any of the program's windows arrives: it stays
// enabled under the box) or of the blocked main window: refused, every
// window stays on the screen and the box active. A stand-in box: a popup
// owned as the error box is, which disables its owner and runs the loop.
struct UnderBox {
  const char* minimised;
  bool application_enabled, application_iconic, main_visible, box_visible, box_active;
};
std::vector<UnderBox>& SeenUnderBox() {
  static std::vector<UnderBox> seen;
  return seen;
}
int BoxMinimisedWhileUp(HWND owner, const std::wstring&, const std::wstring&, UINT) {
  EnableWindow(owner, FALSE);
  const HWND box = CreateWindowExW(0, L"STATIC", L"Quelvan", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   0, 0, 120, 60, owner, nullptr, nullptr, nullptr);
  SetActiveWindow(box);
  Pump();
  const std::pair<const char*, HWND> targets[] = {{"the application window", owner},
                                                  {"the main window", Form1->Handle()}};
  for (const auto& [name, target] : targets) {
    SendMessageW(target, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    SeenUnderBox().push_back({name, IsWindowEnabled(owner) != 0, IsIconic(owner) != 0,
                              IsWindowVisible(Form1->Handle()) != 0, IsWindowVisible(box) != 0,
                              GetActiveWindow() == box});
  }
  DestroyWindow(box);
  EnableWindow(owner, TRUE);
  return IDOK;
}

TEST_F(FrameTest, MinimiseRefusedWhileTheErrorBoxIsUp) {
  SetWindowTextW(Form().Edit1, L"abc");
  SetWindowTextW(Form().Edit2, L"50");
  SetWindowTextW(Form().Edit3, L"40");
  SetFocus(Form().Edit2);
  ui::Guard::SetReport(&app::ReportError);
  app::SetMessageBoxFunction(&BoxMinimisedWhileUp);
  SeenUnderBox().clear();
  Press(VK_RETURN);
  Pump();
  ASSERT_EQ(SeenUnderBox().size(), 2u);
  for (const UnderBox& seen : SeenUnderBox()) {
    EXPECT_TRUE(seen.application_enabled) << seen.minimised;
    EXPECT_FALSE(seen.application_iconic) << seen.minimised;
    EXPECT_TRUE(seen.main_visible) << seen.minimised;
    EXPECT_TRUE(seen.box_visible) << seen.minimised;
    EXPECT_TRUE(seen.box_active) << seen.minimised;
  }
  // Afterwards as after any box; a minimise now minimises.
  EXPECT_TRUE(IsWindowEnabled(Form().Handle()));
  EXPECT_EQ(GetActiveWindow(), Form().Handle());
  EXPECT_EQ(FocusName(), "Edit2");
  SendMessageW(Form().Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  EXPECT_TRUE(IsIconic(Application().Handle()));
  SendMessageW(Application().Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
}

// The shutdown step hides and destroys the main window with its controls.
TEST_F(FrameTest, DestroyComponents) {
  const HWND window = Form().Handle(), edit = Form().Edit1;
  Application().DestroyComponents();
  EXPECT_EQ(Form1, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(edit));
}

// A window procedure that throws does not let the error out: it reaches
// the report, and the message gets the error result.
TEST_F(FrameTest, GuardAtTheWindowProcedure) {
  const LRESULT result = ui::Guard::RunProcedure<LRESULT>(Form().Handle(), 7, []() -> LRESULT {
    throw EConvertError("x");
  });
  EXPECT_EQ(result, 7);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].sender, Form().Handle());
  Reports().clear();
}

}  // namespace
}  // namespace quelvan::win32::test
