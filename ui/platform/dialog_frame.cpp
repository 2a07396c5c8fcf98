#include "platform/dialog_frame.h"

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
}
