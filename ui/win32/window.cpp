/*
 * Links a C++ object to its native window through the window's user data slot. The class is
 * registered first, then creation passes the object's pointer along, and the shared procedure
 * stores it and looks it up again for later messages. Teardown empties the slot before the object
 * goes.
 */
#include "ui/win32/window.h"

#include "ui/form/toolkit_errors.h"
#include "ui/win32/guard.h"

namespace quelvan::ui {

Window::~Window() {
  // The object that would answer the window's last messages is gone.
  if (handle_) SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyNativeWindow();
}

void Window::DestroyNativeWindow() noexcept {
  const HWND window = handle_;
  if (!window) return;
  if (IsWindow(window)) DestroyWindow(window);
  // After the destructor has emptied the slot, WM_NCDESTROY finds no object to update, so the
  // handle is cleared here too.
  handle_ = nullptr;
}

void Window::RegisterWindowClass(WNDCLASSEXW window_class) {
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &SharedProcedure;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registering the same name twice for one instance would fail, so a second object of the class
  // stops here.
  if (GetClassInfoExW(window_class.hInstance, window_class.lpszClassName, &existing)) return;
  if (!RegisterClassExW(&window_class)) throw EOutOfResources(kWindowClassFailureMessage);
}

void Window::CreateNativeWindow(DWORD ex_style, const wchar_t* class_name, const wchar_t* text,
                                DWORD style, int x, int y, int width, int height, HWND parent,
                                HMENU menu) {
  if (!CreateWindowExW(ex_style, class_name, text, style, x, y, width, height, parent, menu,
                       GetModuleHandleW(nullptr), this))
    throw EOutOfResources(kWindowFailureMessage);
}

LRESULT CALLBACK Window::SharedProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* bound = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    bound->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bound));
  }
  auto* bound = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (bound) bound->handle_ = nullptr;
    return DefWindowProcW(window, message, w, l);
  }
  // Null before WM_NCCREATE, since a top-level window gets WM_GETMINMAXINFO earlier, and again
  // once the destructor has unbound it.
  if (!bound) return DefWindowProcW(window, message, w, l);
  return Guard::RunProcedure<LRESULT>(window, 0,
                                      [&] { return bound->Procedure(message, w, l); });
}

}  // namespace quelvan::ui
