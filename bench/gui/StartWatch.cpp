// Starts a program under the X server of $DISPLAY and reports, in one line, how long it
// took from launch until its main window was mapped and until that window showed its first
// painted frame, and the program's peak resident memory:
//
//   start-watch [--settle MS] [--timeout MS] PROGRAM [ARGS...]
//   map_ms=143.2 paint_ms=171.9 cpu_ms=120.4 maxrss_kb=36912
//
// The program needs no help from inside: the watcher listens for the mapping of a new
// top-level window and then reads a few rows of the window back until one holds a pixel
// other than the black of an unpainted window (run the X server with a black root, e.g.
// Xvfb -br). After the first frame it lets the program run for the settle time, ends it
// with SIGTERM and takes the processor time it used and its peak resident size from the
// kernel's accounting of the child.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int ReadMs(const char* text) {
  int value = 0;
  const std::string_view s(text);
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size() || value < 0) {
    std::fprintf(stderr, "start-watch: not a number of milliseconds: %s\n", text);
    std::exit(2);
  }
  return value;
}

// Whether any of three rows (top quarter, middle, bottom quarter) of the window holds a
// pixel that is not black.
bool Painted(Display* display, Window window, int width, int height) {
  for (int y : {height / 4, height / 2, 3 * height / 4}) {
    XImage* row = XGetImage(display, window, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (!row) return false;  // not viewable yet
    bool any = false;
    for (int x = 0; x < width && !any; ++x) any = XGetPixel(row, x, 0) != 0;
    XDestroyImage(row);
    if (any) return true;
  }
  return false;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Prints a number with one decimal without the C library's locale.
std::string Fixed1(double value) {
  char buf[64];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("?");
}

}  // namespace

int main(int argc, char** argv) {
  int settleMs = 500;
  int timeoutMs = 20000;
  int first = 1;
  while (first < argc && argv[first][0] == '-' && argv[first][1] == '-') {
    const std::string_view opt(argv[first]);
    if (opt == "--settle" && first + 1 < argc) {
      settleMs = ReadMs(argv[first + 1]);
      first += 2;
    } else if (opt == "--timeout" && first + 1 < argc) {
      timeoutMs = ReadMs(argv[first + 1]);
      first += 2;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: start-watch [--settle MS] [--timeout MS] PROGRAM [ARGS...]\n");
    return 2;
  }

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "start-watch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[first], argv + first);
    std::perror("start-watch: exec");
    _exit(127);
  }

  double mapped = -1, painted = -1;
  Window window = 0;
  int width = 0, height = 0;
  const int fd = ConnectionNumber(display);
  while (painted < 0 && NowMs() - start < timeoutMs) {
    while (XPending(display)) {
      XEvent ev;
      XNextEvent(display, &ev);
      if (ev.type != MapNotify || window || ev.xmap.override_redirect) continue;
      XWindowAttributes attrs;
      if (!XGetWindowAttributes(display, ev.xmap.window, &attrs) || attrs.width < 100 || attrs.height < 100)
        continue;
      mapped = NowMs();
      window = ev.xmap.window;
      width = attrs.width;
      height = attrs.height;
    }
    if (window && Painted(display, window, width, height)) {
      painted = NowMs();
      break;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "start-watch: the program ended before its window showed\n");
      return 1;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, window ? 1 : 2);
  }
  if (painted >= 0) {
    while (NowMs() - painted < settleMs) usleep(10000);
  }
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  XCloseDisplay(display);
  if (painted < 0) {
    std::fprintf(stderr, "start-watch: no painted window within %d ms\n", timeoutMs);
    return 1;
  }
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  std::printf("map_ms=%s paint_ms=%s cpu_ms=%s maxrss_kb=%ld\n", Fixed1(mapped - start).c_str(),
              Fixed1(painted - start).c_str(), Fixed1(cpu).c_str(), usage.ru_maxrss);
  return 0;
}
