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
// `open` only beneath `helpFolder`, by a name quorvel::help::PictureInFolder
// allows, only as PNG, and decoded within the side limit and the document's
// pixel budget (help_budget.h); each is decoded at most once, and one that
// is read but cannot be decoded is charged to the budget all the same.
// Every other picture is the blank one. Returns how many pictures could not
// be decoded (the decoder's complaints are not printed).
int AddHelpPictures(QTextDocument& document, const QString& helpFolder,
                    const std::vector<std::string>& pictures,
                    const quorvel::help::PictureOpener& open = quorvel::help::OpenPicture);
