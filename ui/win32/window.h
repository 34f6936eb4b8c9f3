// The base of every window class of the program on the Win32 API (the main
// window, its panel, the application window): a C++ object bound to its
// native window. One window procedure serves them all: it binds the object
// on WM_NCCREATE (the creation parameter), runs the object's Procedure
// under the guard for every message in between, and on WM_NCDESTROY, the
// last message a window receives, unbinds it (the handle is null from then
// on) and leaves the message to the default handling.
#pragma once

#include <windows.h>

namespace quelvan::ui {

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The native window, or null before it is created and once it is gone.
  HWND Handle() const { return handle_; }

 protected:
  Window() = default;
  // A window still there is unbound, then destroyed.
  virtual ~Window();

  // Registers `window_class` with the shared procedure, once per process:
  // a class already registered is left as it is. Throws EOutOfResources
  // when Windows refuses it.
  static void RegisterWindowClass(WNDCLASSEXW window_class);

  // Creates the native window bound to this object; Handle() is set from
  // its first message on. Throws EOutOfResources when Windows refuses it.
  void CreateNativeWindow(DWORD ex_style, const wchar_t* class_name, const wchar_t* text,
                          DWORD style, int x, int y, int width, int height, HWND parent,
                          HMENU menu);

  // Destroys the native window, if any.
  void DestroyNativeWindow() noexcept;

  // A message for the window, under the guard: an error is reported with
  // the window as its sender, and the message answered 0. What it does not
  // handle it passes to DefWindowProcW.
  virtual LRESULT Procedure(UINT message, WPARAM w, LPARAM l) = 0;

 private:
  static LRESULT CALLBACK SharedProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

  HWND handle_ = nullptr;
};

}  // namespace quelvan::ui
