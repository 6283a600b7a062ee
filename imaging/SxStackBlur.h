#pragma once

class SxImageRgbaBytes;

// Tent-shaped blur of all four channels: rows, then columns, each with the weights
// r + 1 − |k| for k = −r … r (r = int(radius)), edges clamped. A radius below 1 copies. Source
// and destination may be the same image; the extent the two share is written.
void stackBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);
