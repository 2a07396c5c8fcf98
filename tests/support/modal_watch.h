// Acting on a modal window from inside the test, so no test waits for a
// person: arm a watch, then call whatever opens the window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

class ModalWatch : public QObject {
    Q_OBJECT
public:
    // Runs `action` once on the first modal widget that becomes active. If
    // none opens, or one is still open `timeoutMs` after arming, every modal
    // widget is closed and timedOut() turns true.
    explicit ModalWatch(std::function<void(QWidget*)> action, int timeoutMs = 5000);

    bool acted() const { return acted_; }
    bool timedOut() const { return timedOut_; }
    // Milliseconds from arming until the modal widget was found.
    qint64 foundAfterMs() const { return foundAfterMs_; }

private:
    void Poll();

    std::function<void(QWidget*)> action_;
    QTimer timer_;
    qint64 armedAtMs_;
    int timeoutMs_;
    bool acted_ = false;
    bool timedOut_ = false;
    qint64 foundAfterMs_ = -1;
};
