#include "dialog_frame.h"

#include <QKeyEvent>

#include "modal_in_front.h"

namespace {

// A dialog closes itself on Escape unless told otherwise; ours close only
// from their button or their title bar.
class NoCancelKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void SetDialogFrame(QDialog& dialog, const QString& title, QPoint designPosition,
                    QSize clientSize) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Moving before the first show marks the position as chosen, so the
    // dialog opens where it was designed and is not centred on its owner.
    dialog.move(designPosition);
    dialog.resize(clientSize);
    dialog.installEventFilter(new NoCancelKey(&dialog));
    new ModalInFront(dialog);
}
