#include "drawn_title_bar.h"

#include <algorithm>

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace {

// The toolkit draws the decorations itself when a window of ours already
// shown has a frame around its client area: under X11 the window manager's
// frame would count too, and under a compositor that draws the decorations
// the toolkit's window has none.
bool ToolkitDrawsDecorations() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) {
        return window->isVisible() && !window->frameMargins().isNull();
    });
}

constexpr int kSidePadding = 6;

}  // namespace

void DrawnTitleBar::AddWhereNeeded(QDialog& dialog) {
    if (!ToolkitDrawsDecorations()) return;
    // A frameless window asks for no buttons: the toolkit drops the
    // frameless hint from flags that ask for a close button.
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    new DrawnTitleBar(dialog);
}

DrawnTitleBar::DrawnTitleBar(QDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
    setObjectName(QStringLiteral("DrawnTitleBar"));
    setFocusPolicy(Qt::NoFocus);
    const int height = fontMetrics().height() + 10;
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("DrawnTitleBarClose"));
    close->setText(QStringLiteral("\u00d7"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFixedSize(height - 4, height - 4);
    // Closed as the compositor's close would close it.
    connect(close, &QToolButton::clicked, &dialog, &QDialog::close);
    setFixedHeight(height);
    dialog.installEventFilter(this);
}

bool DrawnTitleBar::eventFilter(QObject* watched, QEvent* event) {
    // The content is all there by the first showing; a showing again (to
    // bring the dialog in front) finds it already moved.
    if (event->type() == QEvent::Show && !placed_) PlaceAboveContent();
    if (event->type() == QEvent::WindowTitleChange) update();
    // A laid-out dialog takes its size as it is shown: the bar spans it.
    if (event->type() == QEvent::Resize && placed_) SpanDialog();
    return QWidget::eventFilter(watched, event);
}

void DrawnTitleBar::PlaceAboveContent() {
    placed_ = true;
    const int height = this->height();
    if (QLayout* layout = dialog_.layout()) {
        // A laid-out dialog (the message box) makes room through its
        // layout, which places and sizes the content anew.
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() + height);
        layout->setContentsMargins(margins);
        layout->activate();
    } else {
        for (QObject* child : dialog_.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && widget != this && !widget->isWindow())
                widget->move(widget->pos() + QPoint(0, height));
        }
        dialog_.resize(dialog_.width(), dialog_.height() + height);
    }
    SpanDialog();
    raise();
}

void DrawnTitleBar::SpanDialog() {
    setGeometry(0, 0, dialog_.width(), height());
    auto* close = findChild<QToolButton*>();
    close->move(width() - close->width() - 2, 2);
}

void DrawnTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    painter.setPen(palette().color(QPalette::ButtonText));
    const QRect text = rect().adjusted(kSidePadding, 0, -height() - kSidePadding, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(dialog_.windowTitle(), Qt::ElideRight, text.width()));
}

void DrawnTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dialog_.windowHandle() != nullptr)
        dialog_.windowHandle()->startSystemMove();
}
