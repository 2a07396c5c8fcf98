#include "modal_watch.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>

ModalWatch::ModalWatch(std::function<void(QWidget*)> action, int timeoutMs)
    : action_(std::move(action)),
      armedAtMs_(QDateTime::currentMSecsSinceEpoch()),
      timeoutMs_(timeoutMs) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalWatch::Poll);
    timer_.start();
}

void ModalWatch::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - armedAtMs_;
    if (modal && !acted_) {
        acted_ = true;
        foundAfterMs_ = elapsed;
        // The action may close the window and so end the loop it runs in;
        // the watch goes on polling in the outer loop afterwards.
        action_(modal);
        return;
    }
    if (elapsed > timeoutMs_) {
        if (modal || !acted_) timedOut_ = true;
        // Bounded: a window that refuses to close must not keep the test here.
        for (int tries = 0; tries < 10 && QApplication::activeModalWidget(); ++tries)
            QApplication::activeModalWidget()->close();
        timer_.stop();
    }
}
