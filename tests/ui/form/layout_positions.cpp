// Prints where each control of the main window lies, from the layout table
// at the design metrics (96 pixels per inch): one line a control, tab
// separated, in the window's client area:
//   name  left  top  width  height  centre-x  centre-y
// The centre is left + width / 2, top + height / 2, truncated. End-to-end
// scripts click there instead of keeping figures of their own.
// Usage: layout_positions [NAME]   (NAME: that control's line alone)
#include <cstdio>
#include <cstring>

#include "ui/form/form.h"
#include "ui/form/layout.h"

namespace form = quelvan::form;

int main(int argc, char** argv) {
  const form::Layout layout = form::DesignLayout();
  bool found = false;
  for (const form::Control& control : form::Controls()) {
    if (argc > 1 && std::strcmp(argv[1], control.name) != 0) continue;
    form::Rect rect = layout[control.id];
    // Each rectangle lies in its parent: add the parents' offsets.
    for (auto parent = control.parent; parent; parent = form::Describe(*parent).parent) {
      rect.left += layout[*parent].left;
      rect.top += layout[*parent].top;
    }
    std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%d\n", control.name, rect.left, rect.top, rect.width,
                rect.height, rect.left + rect.width / 2, rect.top + rect.height / 2);
    found = true;
  }
  if (!found) {
    std::fprintf(stderr, "layout_positions: no control %s\n", argc > 1 ? argv[1] : "");
    return 1;
  }
  return 0;
}
