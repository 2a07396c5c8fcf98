#include "display_check.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previous = nullptr;
// Everything said while the application is made: each display platform
// that cannot start says why in its own words, some of them in no logging
// category at all (the Wayland plugin's), so nothing is let through until
// one has started.
QStringList heldBack;

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// One clause for each platform the toolkit tried, read from what the
// platforms said: the display that was asked for (DISPLAY, -display,
// WAYLAND_DISPLAY) and the reason it failed, never a display that was not
// tried.
QString WhatFailed(const QString& fatal) {
    static const QRegularExpression x11(QStringLiteral("^could not connect to display (.*)$"));
    static const QRegularExpression wayland(
        QStringLiteral("^Failed to create wl_display \\((.*)\\)$"));
    static const QRegularExpression unknown(
        QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression unloadable(
        QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$"));

    QStringList clauses;
    bool explained = false;  // the last platform tried has said why it failed
    for (const QString& message : heldBack) {
        if (const auto m = x11.match(message); m.hasMatch()) {
            const QString display = m.captured(1).trimmed();
            clauses << (display.isEmpty()
                            ? QStringLiteral("X11: DISPLAY is not set")
                            : QStringLiteral("X11 display %1: could not connect").arg(display));
            explained = true;
        } else if (const auto m = wayland.match(message); m.hasMatch()) {
            const QString socket = Env("WAYLAND_DISPLAY");
            clauses << QStringLiteral("Wayland display %1: could not connect (%2)")
                           .arg(socket.isEmpty() ? QStringLiteral("wayland-0") : socket,
                                m.captured(1));
            explained = true;
        } else if (const auto m = unknown.match(message); m.hasMatch()) {
            QString clause =
                QStringLiteral("the display platform \"%1\", which does not exist here")
                    .arg(m.captured(1));
            if (const auto list = available.match(fatal); list.hasMatch())
                clause += QStringLiteral(" (there are: %1)").arg(list.captured(1));
            clauses << clause;
            explained = true;
        } else if (const auto m = unloadable.match(message); m.hasMatch()) {
            if (!explained)
                clauses << QStringLiteral("display platform %1: could not be started")
                               .arg(m.captured(1));
            explained = false;
        }
    }
    if (clauses.isEmpty()) return QStringLiteral("no display platform could be started");
    return QStringLiteral("tried ") + clauses.join(QStringLiteral("; then "));
}

void HoldBack(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application is made is the
        // toolkit's: no display platform could be started.
        std::fprintf(stderr, "Quorvel needs a graphical display: %s\n",
                     WhatFailed(message).simplified().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldBack << message;
}

}  // namespace

void ExpectDisplay() { previous = qInstallMessageHandler(HoldBack); }

void DisplayFound() {
    qInstallMessageHandler(previous);
    for (const QString& message : heldBack)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    heldBack.clear();
}
