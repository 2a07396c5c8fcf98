// The graphics stack loaded ahead on Wayland only: anywhere else the game
// starts no thread for it and loads no OpenGL library it would not load.
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include "graphics_ahead.h"

namespace {

// Whether a library whose file name starts with `name` is mapped into this
// process. The toolkit links the EGL dispatcher itself (libEGL); what the
// loading adds is the system's EGL driver behind it (libEGL_mesa, say).
bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray needle = QByteArray("/") + name;
    return maps.readAll().contains(needle);
}

}  // namespace

class GraphicsAheadTest : public QObject {
    Q_OBJECT
private slots:
    void loadsOnlyOnWayland();
};

void GraphicsAheadTest::loadsOnlyOnWayland() {
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    {
        const GraphicsStackAhead ahead;
        QCOMPARE(ahead.Started(), wayland);
    }
    // Done by the time it is gone: on Wayland the stack is loaded, elsewhere
    // nothing was.
    QCOMPARE(Mapped("libEGL_"), wayland);
}

QTEST_MAIN(GraphicsAheadTest)
#include "graphics_ahead_test.moc"
