#include "picture_draws.h"

#include <mutex>

using quorvel::pictures::Picture;

// The names GNU ld gives the wrapped function and the original under
// --wrap=<the mangled name of quorvel::pictures::DrawPicture>.
QImage WrappedDrawPicture(Picture picture, double ratio) asm(
    "__wrap__ZN7quorvel8pictures11DrawPictureENS0_7PictureEd");
QImage RealDrawPicture(Picture picture,
                       double ratio) asm("__real__ZN7quorvel8pictures11DrawPictureENS0_7PictureEd");

namespace {

// Pictures are drawn ahead on threads of their own.
std::mutex& TallyLock() {
    static std::mutex lock;
    return lock;
}

std::vector<std::pair<Picture, double>>& Tally() {
    static std::vector<std::pair<Picture, double>> draws;
    return draws;
}

}  // namespace

QImage WrappedDrawPicture(Picture picture, double ratio) {
    {
        const std::lock_guard<std::mutex> hold(TallyLock());
        Tally().emplace_back(picture, ratio);
    }
    return RealDrawPicture(picture, ratio);
}

namespace window_test {

std::vector<std::pair<Picture, double>> PictureDraws() {
    const std::lock_guard<std::mutex> hold(TallyLock());
    return Tally();
}

QImage DrawUntallied(Picture picture, double ratio) { return RealDrawPicture(picture, ratio); }

}  // namespace window_test
