// Draws the program's icon, 32 x 32 pixels in the 16 standard colours, and
// writes it as XPM to standard output: a bass-reflex box seen from the front
// left, olive front with a dark-blue driver (white ring, white cross at its
// centre) in the upper half and a framed grey port slot near the bottom,
// light-grey side face.
//
//   c++ -std=c++20 -o make_icon res/make_icon.cpp && ./make_icon > res/quelvan.xpm
//   convert res/quelvan.xpm res/quelvan.png
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSize = 32;

// Front face, inclusive corners.
constexpr int kFrontLeft = 10, kFrontRight = 30, kFrontTop = 3, kFrontBottom = 30;
// Back edge of the side face, foreshortened.
constexpr int kBackX = 2, kBackTop = 7, kBackBottom = 26;
// Driver centre and radii.
constexpr int kDriverX = 20, kDriverY = 12;
constexpr double kDriverRadius = 7.3, kRingInner = 4.5, kRingOuter = 5.6;
constexpr int kCrossArm = 2;
// Port slot with its frame, inclusive corners.
constexpr int kPortLeft = 13, kPortRight = 27, kPortTop = 22, kPortBottom = 27;

static_assert(kDriverX == (kFrontLeft + kFrontRight) / 2);
static_assert(kDriverY < (kFrontTop + kFrontBottom) / 2 && kDriverY - kDriverRadius > kFrontTop);
static_assert(kFrontLeft < kPortLeft && kPortRight < kFrontRight && kPortBottom < kFrontBottom);

char picture[kSize][kSize + 1];

void Plot(int x, int y, char colour) {
  if (x >= 0 && x < kSize && y >= 0 && y < kSize) picture[y][x] = colour;
}

// Bresenham line, both ends included.
void Line(int x0, int y0, int x1, int y1, char colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
}

// The side face between the back edge and the front's left edge, at column x.
double SideTop(int x) {
  return kBackTop + double(kFrontTop - kBackTop) * (x - kBackX) / (kFrontLeft - kBackX);
}
double SideBottom(int x) {
  return kBackBottom + double(kFrontBottom - kBackBottom) * (x - kBackX) / (kFrontLeft - kBackX);
}

}  // namespace

int main() {
  for (auto& row : picture) {
    for (int x = 0; x < kSize; ++x) row[x] = ' ';
    row[kSize] = '\0';
  }
  // Side face.
  for (int x = kBackX; x <= kFrontLeft; ++x)
    for (int y = 0; y < kSize; ++y)
      if (y >= SideTop(x) && y <= SideBottom(x)) Plot(x, y, 's');
  Line(kBackX, kBackTop, kFrontLeft, kFrontTop, '.');
  Line(kBackX, kBackBottom, kFrontLeft, kFrontBottom, '.');
  Line(kBackX, kBackTop, kBackX, kBackBottom, '.');
  // Front face.
  for (int y = kFrontTop; y <= kFrontBottom; ++y)
    for (int x = kFrontLeft; x <= kFrontRight; ++x)
      Plot(x, y, (x == kFrontLeft || x == kFrontRight || y == kFrontTop || y == kFrontBottom) ? '.' : 'o');
  // Driver.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double r = std::hypot(x - kDriverX, y - kDriverY);
      if (r <= kDriverRadius) Plot(x, y, (r >= kRingInner && r <= kRingOuter) ? 'w' : 'n');
    }
  for (int d = -kCrossArm; d <= kCrossArm; ++d) {
    Plot(kDriverX + d, kDriverY, 'w');
    Plot(kDriverX, kDriverY + d, 'w');
  }
  // Port slot.
  for (int y = kPortTop; y <= kPortBottom; ++y)
    for (int x = kPortLeft; x <= kPortRight; ++x)
      Plot(x, y, (x == kPortLeft || x == kPortRight || y == kPortTop || y == kPortBottom) ? '.' : 'g');

  std::puts("/* XPM */");
  std::puts("static const char* const quelvan_xpm[] = {");
  std::printf("\"%d %d 7 1\",\n", kSize, kSize);
  std::puts("\"  c None\",");
  std::puts("\". c #000000\",");
  std::puts("\"o c #808000\",");
  std::puts("\"n c #000080\",");
  std::puts("\"w c #FFFFFF\",");
  std::puts("\"g c #808080\",");
  std::puts("\"s c #C0C0C0\",");
  for (int y = 0; y < kSize; ++y) std::printf("\"%s\"%s\n", picture[y], y + 1 < kSize ? "," : "};");
}
