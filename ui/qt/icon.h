// The program's icon, resource "MAINICON": window icon and application icon.
#pragma once

#include <QIcon>

namespace quelvan::ui {

// Qt resource path of the icon picture (32 x 32, 16 colours).
inline constexpr const char kMainIconResource[] = ":/MAINICON";

QIcon MainIcon();

}  // namespace quelvan::ui
