/*
 * Holds one connection to the X server, through which windows are watched, their pixels read and
 * pointer input sent. The constructor insists on the DAMAGE and XTEST extensions and asks for news
 * of the root's children; NextEvent then hands out events up to a deadline, and WindowPid and Grab
 * look into the window an event names. X errors are ignored, so a failed lookup shows as a zero
 * pid or an empty picture.
 */
#include "x_session.h"

#include <poll.h>

#include <stdexcept>
#include <unordered_set>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

namespace bench {

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int DistinctColours(const Pixels& pixels) {
    return static_cast<int>(
        std::unordered_set<std::uint32_t>(pixels.rgb.begin(), pixels.rgb.end()).size());
}

double MeanBrightness(const Pixels& pixels) {
    if (pixels.rgb.empty()) return 0;
    double sum = 0;
    // 0xff8000 counts as (255 + 128 + 0) / 3, about 127.7.
    for (std::uint32_t p : pixels.rgb)
        sum += ((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)) / 3.0;
    return sum / static_cast<double>(pixels.rgb.size());
}

namespace {

// Windows come and go while the benchmarks watch them (the window manager's
// frames, the program's own helper windows); a request on one that has just
// gone must not end the benchmark.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    // The handler holds for the whole process, not just this connection, and replaces Xlib's
    // default, which ends the program.
    XSetErrorHandler(IgnoreXErrors);
    root_ = DefaultRootWindow(display_);
    int damageError = 0;
    if (!XDamageQueryExtension(display_, &damageEventBase_, &damageError))
        throw std::runtime_error("the X server has no DAMAGE extension");
    int a, b, c, d;
    if (!XTestQueryExtension(display_, &a, &b, &c, &d))
        throw std::runtime_error("the X server has no XTEST extension");
    netWmPid_ = XInternAtom(display_, "_NET_WM_PID", False);
    // CreateNotify for new top-level windows arrives only after this request; the XSync has the
    // server carry it out before the constructor returns, so a program started later cannot slip
    // by.
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
}

XSession::~XSession() {
    if (display_) XCloseDisplay(display_);
}

int XSession::screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int XSession::screenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

bool XSession::IsDamage(const XEvent& event) const {
    // The server assigns extension event numbers at run time, hence the base.
    return event.type == damageEventBase_ + XDamageNotify;
}

bool XSession::NextEvent(XEvent& event, Clock::time_point deadline) {
    for (;;) {
        // Looks in Xlib's own queue first, as poll cannot see events already read from the socket.
        // When that queue is empty it also flushes, so pending requests reach the server before
        // the wait.
        if (XEventsQueued(display_, QueuedAfterFlush) > 0) {
            XNextEvent(display_, &event);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast cuts towards zero: with 0.4 ms left the count is 0, which passes here, and the
        // poll waits 1 ms.
        if (left.count() < 0) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // Rounded up, so a deadline less than a millisecond away still waits.
        poll(&fd, 1, static_cast<int>(left.count()) + 1);
        if (XEventsQueued(display_, QueuedAfterReading) == 0 && Clock::now() >= deadline)
            return false;
    }
}

void XSession::DiscardEvents() {
    // The round trip brings in events caused by earlier requests, so the loop drops those too.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

Pixels XSession::Grab(Window window, int x, int y, int width, int height) {
    Pixels pixels;
    XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // The empty rgb tells the caller that nothing was read, for instance because the window has
    // gone.
    if (!image) return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.resize(static_cast<std::size_t>(width) * height);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // The 24-bit TrueColor screen of the bench needs no colour map;
            // anything else goes the slow, general way.
            const unsigned long p = direct ? reinterpret_cast<const std::uint32_t*>(
                                                 image->data + row * image->bytes_per_line)[col]
                                           : XGetPixel(image, col, row);
            // Dropping the top byte keeps unused bits from making equal colours look distinct.
            pixels.rgb[static_cast<std::size_t>(row) * width + col] =
                static_cast<std::uint32_t>(p & 0xffffff);
        }
    XDestroyImage(image);
    return pixels;
}

long XSession::WindowPid(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display_, window, netWmPid_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        // Xlib hands out format 32 data as longs, even where a long has 64 bits. Anything else
        // leaves 0, which matches no child's pid.
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

void XSession::MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XFlush(display_);
}

void XSession::ClickLeft() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

}  // namespace bench
