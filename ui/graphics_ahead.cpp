#include "graphics_ahead.h"

#include <system_error>

#include <QGuiApplication>
#include <QOpenGLContext>

GraphicsStackAhead::GraphicsStackAhead() {
    // "wayland" and "wayland-egl" name the same platform.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    try {
        // Asking whether OpenGL runs on other threads makes the platform
        // set up its OpenGL integration, as the first showing would.
        thread_ = std::thread([] { (void)QOpenGLContext::supportsThreadedOpenGL(); });
    } catch (const std::system_error&) {
        // No thread to spare: the showing loads it, as ever.
    }
}

GraphicsStackAhead::~GraphicsStackAhead() {
    if (thread_.joinable()) thread_.join();
}
