// The move-record box: a multi-line text box whose text reads back exactly
// as it was written, CR LF line ends included.
#pragma once

#include <cstddef>
#include <string>

class QPlainTextEdit;
class QWidget;

class RecordBox {
public:
    // Creates the text box `name` on `parent`: multi-line, vertical scroll
    // bar only, arrow pointer, empty.
    RecordBox(const char* name, QWidget* parent);

    QPlainTextEdit* widget() const { return edit_; }

    // The whole text, byte for byte as last set (UTF-8).
    const std::string& text() const { return text_; }
    void setText(const std::string& text);

    // The caret as a byte offset into text(), 0 .. text().size(); it is the
    // selection start, with nothing selected.
    std::size_t caret() const { return caret_; }
    void setCaret(std::size_t position);

private:
    QPlainTextEdit* edit_;
    std::string text_;
    std::size_t caret_ = 0;
};
