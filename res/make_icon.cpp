// Draws the program's icon, 32 x 32 pixels in the 16 standard colours, and
// writes it as XPM to standard output: a bass-reflex box seen from the front
// left, olive front with a dark-blue driver (white ring, white cross at its
// centre) in the upper half and a framed grey port slot near the bottom,
// light-grey side face. With --ico FILE it writes the same picture as a
// Windows icon instead: the 32 x 32 image and a 16 x 16 one reduced from it,
// both with 16 colours and a transparency mask. With --png SIZE FILE it
// writes the 32 x 32 picture enlarged to SIZE x SIZE pixels (each pixel a
// square block, SIZE a multiple of 32) as a PNG with a palette and a
// transparent background: the web page's icons.
//
//   c++ -std=c++20 -o make_icon res/make_icon.cpp && ./make_icon > res/quelvan.xpm
//   convert res/quelvan.xpm res/quelvan.png
//   ./make_icon --ico quelvan.ico
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The colours of the picture's characters, in the XPM's order; ' ' is
// transparent.
struct Colour {
  char key;
  std::uint8_t red, green, blue;
};
constexpr Colour kColours[] = {{'.', 0x00, 0x00, 0x00}, {'o', 0x80, 0x80, 0x00},
                               {'n', 0x00, 0x00, 0x80}, {'w', 0xFF, 0xFF, 0xFF},
                               {'g', 0x80, 0x80, 0x80}, {'s', 0xC0, 0xC0, 0xC0}};
// The 16 standard colours, the icon's palette; index 0 (black) also lies
// under the transparent pixels.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int PaletteIndex(char key) {
  for (const Colour& c : kColours)
    if (c.key == key)
      for (std::size_t i = 0; i < kPalette.size(); ++i)
        if (kPalette[i] == (std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue))
          return static_cast<int>(i);
  return 0;
}

// The picture at `size`: 32, or 16 reduced from it, each 2 x 2 block
// taking the colour most of it has (the outlines winning a tie), with the
// driver drawn again at the small size, where its one-pixel ring and cross
// would not survive the reduction.
std::vector<std::string> Rows(int size) {
  std::vector<std::string> rows;
  const int step = kSize / size;
  constexpr char kPriority[] = ".ongsw ";
  for (int y = 0; y < size; ++y) {
    std::string row;
    for (int x = 0; x < size; ++x) {
      char best = ' ';
      int best_count = -1;
      for (const char* key = kPriority; *key != '\0'; ++key) {
        int count = 0;
        for (int dy = 0; dy < step; ++dy)
          for (int dx = 0; dx < step; ++dx) count += picture[y * step + dy][x * step + dx] == *key;
        if (count > best_count) best = *key, best_count = count;
      }
      row += best;
    }
    rows.push_back(row);
  }
  if (step == 1) return rows;
  // Around the centre pixel of the cross: the ring as wide as a pixel.
  const int mx = kDriverX / step, my = kDriverY / step;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x - mx, y - my);
      if (r <= kDriverRadius / step)
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
            r >= kRingInner / step - 0.35 && r < kRingOuter / step - 0.3 ? 'w' : 'n';
    }
  for (int d = -1; d <= 1; ++d) {
    rows[static_cast<std::size_t>(my)][static_cast<std::size_t>(mx + d)] = 'w';
    rows[static_cast<std::size_t>(my + d)][static_cast<std::size_t>(mx)] = 'w';
  }
  return rows;
}

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One icon image: BITMAPINFOHEADER (height doubled for the mask), the
// palette, the 4-bit colour rows and the 1-bit mask rows, bottom-up, each
// row padded to 4 bytes.
std::vector<std::uint8_t> IconImage(const std::vector<std::string>& rows) {
  const int size = static_cast<int>(rows.size());
  const int colour_row = (size * 4 + 31) / 32 * 4, mask_row = (size + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, static_cast<std::uint32_t>(2 * size));
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>((colour_row + mask_row) * size));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (std::uint32_t rgb : kPalette) Put32(out, rgb);  // blue, green, red, 0
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(colour_row), 0);
    for (int x = 0; x < size; ++x)
      row[static_cast<std::size_t>(x / 2)] |=
          static_cast<std::uint8_t>(PaletteIndex(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) << (x % 2 ? 0 : 4));
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_row), 0);
    for (int x = 0; x < size; ++x)
      if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == ' ')
        row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// ICONDIR, one ICONDIRENTRY per image, then the images.
bool WriteIco(const char* path) {
  const std::vector<std::uint8_t> images[] = {IconImage(Rows(32)), IconImage(Rows(16))};
  const int sizes[] = {32, 16};
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 2);
  std::uint32_t offset = 6 + 16 * 2;
  for (int i = 0; i < 2; ++i) {
    out.push_back(static_cast<std::uint8_t>(sizes[i]));
    out.push_back(static_cast<std::uint8_t>(sizes[i]));
    out.push_back(16);  // colours
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && ok;
}

// CRC-32 of PNG chunks.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// Deflate with the fixed codes (RFC 1951), enough for a blocky picture:
// literals, and matches of the byte before or of the row above.
class Deflater {
 public:
  explicit Deflater(std::vector<std::uint8_t>& out) : out_(out) {}

  void Compress(const std::vector<std::uint8_t>& data, std::size_t row) {
    Bits(1, 1);  // the last block
    Bits(1, 2);  // fixed codes
    for (std::size_t at = 0; at < data.size();) {
      std::size_t best = 0, distance = 0;
      for (std::size_t d : {std::size_t{1}, row}) {
        if (d > at) continue;
        std::size_t n = 0;
        while (n < 258 && at + n < data.size() && data[at + n] == data[at + n - d]) ++n;
        if (n > best) best = n, distance = d;
      }
      if (best >= 3) {
        Match(best, distance);
        at += best;
      } else {
        Symbol(data[at++]);
      }
    }
    Symbol(256);
    if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(bits_));
  }

 private:
  // `n` bits of `value`, least significant first.
  void Bits(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i) {
      bits_ |= ((value >> i) & 1u) << count_;
      if (++count_ == 8) out_.push_back(static_cast<std::uint8_t>(bits_)), bits_ = 0, count_ = 0;
    }
  }
  // A Huffman code of `n` bits, most significant first.
  void Code(std::uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) Bits((code >> i) & 1u, 1);
  }
  void Symbol(unsigned v) {
    if (v < 144) Code(0x30 + v, 8);
    else if (v < 256) Code(0x190 + v - 144, 9);
    else if (v < 280) Code(v - 256, 7);
    else Code(0xC0 + v - 280, 8);
  }
  void Match(std::size_t length, std::size_t distance) {
    static constexpr unsigned kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                               15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    unsigned code = 28;
    while (kLengthBase[code] > length) --code;
    Symbol(257 + code);
    Bits(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    unsigned dcode = 0, base = 1;
    for (;; ++dcode) {  // distance codes: base 1, 2, 3, 4, 5, 7, 9, 13, ...
      const int extra = dcode < 2 ? 0 : static_cast<int>(dcode / 2 - 1);
      const unsigned next = base + (1u << extra);
      if (distance < next) {
        Code(dcode, 5);
        Bits(static_cast<std::uint32_t>(distance - base), extra);
        return;
      }
      base = next;
    }
  }

  std::vector<std::uint8_t>& out_;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

// The picture at size x size with a palette (index 0 transparent), each
// row led by filter byte 0, in a zlib stream.
bool WritePng(int size, const char* path) {
  if (size < kSize || size % kSize != 0) return false;
  const int scale = size / kSize;
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);
    for (int x = 0; x < size; ++x) {
      const char key = picture[y / scale][x / scale];
      std::uint8_t index = 0;
      for (std::size_t i = 0; i < std::size(kColours); ++i)
        if (kColours[i].key == key) index = static_cast<std::uint8_t>(i + 1);
      raw.push_back(index);
    }
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  Deflater(z).Compress(raw, static_cast<std::size_t>(size) + 1);
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  PutBig32(z, b << 16 | a);
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(size));
  PutBig32(header, static_cast<std::uint32_t>(size));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette
  std::vector<std::uint8_t> palette = {0, 0, 0}, alpha = {0};
  for (const Colour& c : kColours) {
    palette.insert(palette.end(), {c.red, c.green, c.blue});
    alpha.push_back(255);
  }
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngChunk(out, "IHDR", header);
  PngChunk(out, "PLTE", palette);
  PngChunk(out, "tRNS", alpha);
  PngChunk(out, "IDAT", z);
  PngChunk(out, "IEND", {});
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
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

  if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) {
    if (WriteIco(argv[2])) return 0;
    std::perror(argv[2]);
    return 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "--png") == 0) {
    if (WritePng(std::atoi(argv[2]), argv[3])) return 0;
    std::perror(argv[3]);
    return 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--xpm16") == 0) {
    for (const std::string& row : Rows(16)) std::printf("%s\n", row.c_str());
    return 0;
  }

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
