// quelvan.exe: the desktop calculator on Windows. The entry runs the
// start-up steps, the message loop and the shutdown (app/win32/startup.h).
#include <windows.h>

#include "app/win32/startup.h"
#include "ui/win32/unit1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return quelvan::app::RunProgram(instance, Form1);
}
