/*
 * Defines one array holding the seven picture paths from the header.
 */
#include "picture_paths.h"

namespace quorvel::pictures {

const char* const kAll[7] = {kBackground, kMarble,   kPickedUpMarble, kHole,
                             kPlainWood,  kIcon,     kVictoryBanner};

}  // namespace quorvel::pictures
