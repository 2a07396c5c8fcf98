/*
 * Turns help text into a page: plain text is only checked and passed on unchanged, while text that
 * looks like HTML is rebuilt, its fault and picture names carried over.
 */
#include "help_page.h"

#include <QTextDocument>

#include "help_document.h"

HelpPage PrepareHelpPage(const QString& fileText) {
    HelpPage page;
    const std::string utf8 = fileText.toStdString();
    if (!Qt::mightBeRichText(fileText)) {
        // An empty fault means the text passed.
        page.fault = QString::fromStdString(quorvel::help::CheckPlainHelpText(utf8));
        page.ok = page.fault.isEmpty();
        if (page.ok) page.text = fileText;
        return page;
    }
    quorvel::help::HelpDocument document = quorvel::help::BuildHelpDocument(utf8);
    page.rich = true;
    page.ok = document.ok;
    page.fault = QString::fromStdString(document.fault);
    page.text = QString::fromStdString(document.html);
    page.pictures = std::move(document.pictures);
    return page;
}
