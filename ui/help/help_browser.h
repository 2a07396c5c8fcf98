// The help window's text. Everything it may show is handed to its document
// before it is laid out (help_pictures.h); whatever else the document asks
// for gets nothing. Assistive tools read it as help_text_accessible.h says,
// and Tab goes from link to link as help_reading.h says.
#pragma once

#include <QTextBrowser>

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent);

protected:
    bool focusNextPrevChild(bool next) override;
    QVariant loadResource(int type, const QUrl& name) override;
};
