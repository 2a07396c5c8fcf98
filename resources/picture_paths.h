#pragma once

// Where the game's pictures live inside the program's compiled resources
// (library quorvel_resources).  Each is an uncompressed bitmap: the tiles and
// the background in 256 colours, the icon in 16.
namespace quorvel::pictures {

inline constexpr const char* kBackground = ":/pictures/background.bmp";
inline constexpr const char* kMarble = ":/pictures/ball.bmp";
inline constexpr const char* kPickedUpMarble = ":/pictures/ball2.bmp";
inline constexpr const char* kHole = ":/pictures/ball3.bmp";
inline constexpr const char* kPlainWood = ":/pictures/ball4.bmp";
inline constexpr const char* kIcon = ":/pictures/icon.bmp";
inline constexpr const char* kVictoryBanner = ":/pictures/congratulation.bmp";

}  // namespace quorvel::pictures
