// A help file's text made ready for the viewer: HTML rebuilt within the
// budgets, or plain text checked against them.
#pragma once

#include <QString>
#include <string>
#include <vector>

struct HelpPage {
    bool ok = false;
    bool rich = false;                  // HTML (else plain text)
    QString text;                       // what the viewer shows, when ok
    std::vector<std::string> pictures;  // the pictures the HTML names (help_document.h)
    QString fault;                      // why it is not shown, when not ok
};

// Text that looks like HTML is read as HTML, anything else as plain text.
HelpPage PrepareHelpPage(const QString& fileText);
