// The errors a window toolkit raises when the system refuses it a resource.
#pragma once

#include "calc/errors.h"

namespace quelvan {

// The toolkit cannot get a resource it needs: a window class, a window.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
  const char* KindName() const noexcept override { return "EOutOfResources"; }
};

inline constexpr char kWindowClassFailureMessage[] = "ｳｨﾝﾄﾞｳｸﾗｽの作成でｴﾗｰが発生しました";
inline constexpr char kWindowFailureMessage[] = "ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました";

}  // namespace quelvan
