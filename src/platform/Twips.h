#pragma once
#include <cmath>

// Window sizes, positions and margins are given in twips (1/1440 inch); the screen has 15 twips
// per pixel (96 dots per inch), the unit the windows are drawn in.
namespace Twips {
constexpr int perPixel = 15;
inline int toPixels(double twips) { return int(std::lround(twips / perPixel)); }
inline int fromPixels(double pixels) { return int(std::lround(pixels * perPixel)); }
}
