/*
 * Passes a QString through quorvel::VisibleText, which works on UTF-8, and converts the result
 * back.
 */
#include "visible_qtext.h"

#include "visible_text.h"

QString VisibleQText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(
        quorvel::VisibleText(std::string_view(utf8.constData(), utf8.size())));
}
