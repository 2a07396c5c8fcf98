// Every picture the game draws, as the window tests see it: the link of a
// test that uses this routes the game's calls of
// quorvel::pictures::DrawPicture through a tally (GNU ld --wrap), so what
// is drawn, how often and at which ratio is seen without the game keeping
// any account of it.
#pragma once

#include <utility>
#include <vector>

#include <QImage>

#include "drawn_picture.h"

namespace window_test {

// Every drawing so far, in the order each began, with its ratio.
std::vector<std::pair<quorvel::pictures::Picture, double>> PictureDraws();

// A drawing of the test's own, to compare with; not tallied.
QImage DrawUntallied(quorvel::pictures::Picture picture, double ratio);

}  // namespace window_test
