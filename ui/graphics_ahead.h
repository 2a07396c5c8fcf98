// The graphics stack a Wayland session's first window loads, loaded on a
// thread of its own while the main window is built.
#pragma once

#include <thread>

// On Wayland the toolkit gives a top-level widget window a surface that
// could be drawn with OpenGL, and so loads EGL and the system's OpenGL
// drivers as the first window is shown: some 20 ms in which the program
// only waits, though the game draws everything itself. The toolkit lets
// that loading run on any thread; started here once the application object
// exists, it runs while the window is built, and the showing finds it done
// or under way. On any other platform (X11, offscreen) nothing is loaded
// and no thread is started.
class GraphicsStackAhead {
public:
    GraphicsStackAhead();
    // Waits for the loading to end: the application object must outlive it.
    ~GraphicsStackAhead();
    GraphicsStackAhead(const GraphicsStackAhead&) = delete;
    GraphicsStackAhead& operator=(const GraphicsStackAhead&) = delete;

    // Whether the loading was started on a thread of its own.
    bool Started() const { return thread_.joinable(); }

private:
    std::thread thread_;
};
