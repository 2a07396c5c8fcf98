// The move-record box: a multi-line text box that shows the game's record.
// It keeps the exact bytes it was last shown, which Process Save writes, and
// shows them with LF line ends, since a text document keeps paragraphs
// rather than line ends.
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

    QPlainTextEdit* Widget() const { return edit_; }

    // Shows `text` (UTF-8, CR LF line ends) with the caret, nothing
    // selected, where byte `caret` of it stands (clamped to its length).
    void Show(const std::string& text, std::size_t caret);
    // The text last shown, byte for byte.
    const std::string& Text() const { return text_; }

private:
    QPlainTextEdit* edit_;
    std::string text_;
};
