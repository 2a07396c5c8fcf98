// The pictures of a help document, read and decoded before the document is
// laid out, so the layout never reads a file itself.
#pragma once

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "help_file_access.h"

class QTextDocument;

// What is shown in place of a picture that may not or cannot be shown: a
// transparent pixel (the toolkit would otherwise load something of its own).
QImage BlankPicture();

// Gives `document` each of `pictures` (names as the help file wrote them)
// under the name quorvel::help::PictureName gives it. A picture is read with
// `open` only from a path that quorvel::help::PicturePath allows inside
// `helpFolder`, only as PNG, and decoded only if its header's size keeps it
// within the side limit and the whole document within the pixel budget
// (help_budget.h); each is decoded at most once. Every other picture is the
// blank one.
void AddHelpPictures(QTextDocument& document, const QString& helpFolder,
                     const std::vector<std::string>& pictures,
                     const quorvel::help::PictureOpener& open = quorvel::help::OpenPicture);
