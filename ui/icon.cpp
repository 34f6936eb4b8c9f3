/*
 * Builds the icon from its resource path, leaving decoding to QIcon.
 */
#include "ui/icon.h"

namespace quelvan::ui {

QIcon MainIcon() { return QIcon(QString::fromLatin1(kMainIconResource)); }

}  // namespace quelvan::ui
