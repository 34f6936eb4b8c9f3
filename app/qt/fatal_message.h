// The handler of the toolkit's fatal messages. When no window system can be
// reached at all (no display, a wrong display, no platform plugin) the
// toolkit cannot show a box and would abort the process; instead the
// fallback text goes to standard error and the program ends with exit code 1.
#pragma once

namespace quelvan::app {

// Installs the handler; other messages go on to the previous handler.
// Must run before the application object is created.
void InstallFatalMessageHandler();

// Marks the creation of the application object: a fatal message meanwhile
// means that the toolkit cannot create its windows.
class CreatingToolkitScope {
 public:
  CreatingToolkitScope();
  ~CreatingToolkitScope();
  CreatingToolkitScope(const CreatingToolkitScope&) = delete;
  CreatingToolkitScope& operator=(const CreatingToolkitScope&) = delete;
};

// The error kind of the toolkit's failure to create its windows.
inline constexpr const char kWindowCreationMessage[] = "ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました";

}  // namespace quelvan::app
