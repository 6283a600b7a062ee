#pragma once

class SxImageAlphaByte;

// Line art from grey masks (255 is ink). Source and destination may be the same mask.

// Ink outline: a median of radius int((detail · 9 + 3) · scale), inverted unless keepTone,
// Sobel edges amplified by strength · 5, a contrast lift, and a soft blur of scale · 1.75; with
// glow > 0 the darkest tones (below 27 · glow), blurred, are screened on top. The source is
// left holding the median (inverted unless keepTone), which callers use as a flattened grey.
void inkOutlineAlpha(SxImageAlphaByte& source, SxImageAlphaByte& destination, float strength, float detail, float glow,
                     bool keepTone, float scale);

// Sobel edge magnitude min(|gx| + |gy|, 255); the border pixels are 0.
void sobelEdgesAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination);

// Each pixel's ratio to its local mean (blurAlpha at the radius), clamped to 0 … 1 and scaled
// to 255 (0 over 0 gives 0), then levels from 120 to 255 with gamma amount · 0.5 − 0.1. The
// masks have the same size.
void normalizeByLocalMeanAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                               float amount);
