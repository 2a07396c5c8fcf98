#include "display_check.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previous = nullptr;
QStringList heldBack;

// What is known about the display the platform could not open.
QString WhatIsMissing() {
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty())
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    QStringList tried;
    if (!x11.isEmpty()) tried << QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(x11);
    if (!wayland.isEmpty())
        tried << QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(wayland);
    return QStringLiteral("could not connect to ") + tried.join(QStringLiteral(" or "));
}

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application is made is the
        // platform plugin's: no display could be opened.
        std::fprintf(stderr, "Quorvel needs a graphical display: %s\n",
                     WhatIsMissing().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const char* category = context.category ? context.category : "";
    if (qstrncmp(category, "qt.qpa", 6) == 0) {
        heldBack << message;
        return;
    }
    if (previous) previous(type, context, message);
}

}  // namespace

void ExpectDisplay() { previous = qInstallMessageHandler(HoldBack); }

void DisplayFound() {
    qInstallMessageHandler(previous);
    for (const QString& message : heldBack)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    heldBack.clear();
}
