#include "focus_button.h"

#include <QKeyEvent>
#include <QPalette>
#include <QStyleOptionButton>

#include <deque>

namespace {

// The style keeps the pictures of a button it has drawn under a key that
// holds the palette's cache key, and every dialog made afresh gives its
// button a palette of its own (the victory dialog's yellow is set anew on
// each), with a key of its own although the colours are the same: each
// won game would add pictures to the cache until it is full. The first
// palette seen with these colours is drawn with instead, so the same
// colours find the same pictures. A few sets of colours are kept, for the
// two dialogs and a change of the desktop's colours.
const QPalette& SharedPalette(const QPalette& palette) {
    static std::deque<QPalette> seen;
    for (const QPalette& known : seen)
        if (known == palette) return known;
    constexpr std::size_t kKept = 4;
    if (seen.size() == kKept) seen.pop_front();
    seen.push_back(palette);
    return seen.back();
}

}  // namespace

FocusButton::FocusButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // A dialog makes its first auto-default button the default one when it
    // opens, and Enter would then close the About dialog while its picture
    // holds the focus. Our dialogs have no default button at all.
    setAutoDefault(false);
    setDefault(false);
}

void FocusButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void FocusButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    option->palette = SharedPalette(option->palette);
}
