// Preloaded into a program under the start-up benchmark: notes the moment
// the program first puts pixels into a window, i.e. its first paint reaching
// the X server, and writes that time (CLOCK_MONOTONIC, nanoseconds, decimal)
// to the file descriptor named by QUELVAN_PROBE_FD. Later calls cost one
// load and one branch.
//
// Qt's raster backing store reaches the window by one of these requests:
// a shared-memory image, a plain image, or a copy from a server-side pixmap.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> g_noted{false};

void NoteFirstPaint() {
  if (g_noted.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* fd_text = std::getenv("QUELVAN_PROBE_FD");
  if (fd_text == nullptr) return;
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%lld\n",
                              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  if (n > 0) (void)!write(std::atoi(fd_text), line, static_cast<size_t>(n));
}

// The real function: the toolkit's plugin loads the xcb libraries privately,
// so they are looked up by name when the global scope lacks them.
template <typename Fn>
Fn Next(const char* library, const char* name) {
  void* fn = dlsym(RTLD_NEXT, name);
  if (fn == nullptr) {
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) fn = dlsym(handle, name);
  }
  if (fn == nullptr) {
    std::fprintf(stderr, "first_paint_probe: %s not found\n", name);
    std::abort();
  }
  return reinterpret_cast<Fn>(fn);
}

}  // namespace

// The xcb requests are plain C functions returning a cookie (one unsigned
// int); their arguments are passed on untouched, so they are declared with
// the register-passed shapes they have.
extern "C" {

struct Cookie {
  unsigned int sequence;
};

Cookie xcb_shm_put_image(void* c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t total_width,
                         std::uint16_t total_height, std::uint16_t src_x, std::uint16_t src_y,
                         std::uint16_t src_width, std::uint16_t src_height, std::int16_t dst_x,
                         std::int16_t dst_y, std::uint8_t depth, std::uint8_t format,
                         std::uint8_t send_event, std::uint32_t shmseg, std::uint32_t offset) {
  using Fn = Cookie (*)(void*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
                        std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t,
                        std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t,
                        std::uint32_t);
  static Fn next = Next<Fn>("libxcb-shm.so.0", "xcb_shm_put_image");
  Cookie cookie = next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
                       src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
  NoteFirstPaint();
  return cookie;
}

Cookie xcb_put_image(void* c, std::uint8_t format, std::uint32_t drawable, std::uint32_t gc,
                     std::uint16_t width, std::uint16_t height, std::int16_t dst_x,
                     std::int16_t dst_y, std::uint8_t left_pad, std::uint8_t depth,
                     std::uint32_t data_len, const std::uint8_t* data) {
  using Fn = Cookie (*)(void*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t,
                        std::uint16_t, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                        std::uint32_t, const std::uint8_t*);
  static Fn next = Next<Fn>("libxcb.so.1", "xcb_put_image");
  Cookie cookie =
      next(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
  NoteFirstPaint();
  return cookie;
}

Cookie xcb_copy_area(void* c, std::uint32_t src, std::uint32_t dst, std::uint32_t gc,
                     std::int16_t src_x, std::int16_t src_y, std::int16_t dst_x, std::int16_t dst_y,
                     std::uint16_t width, std::uint16_t height) {
  using Fn = Cookie (*)(void*, std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t,
                        std::int16_t, std::int16_t, std::int16_t, std::uint16_t, std::uint16_t);
  static Fn next = Next<Fn>("libxcb.so.1", "xcb_copy_area");
  Cookie cookie = next(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
  NoteFirstPaint();
  return cookie;
}

}  // extern "C"
