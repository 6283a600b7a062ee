#pragma once

class SxImageRgbaBytes;

// Directional blur: each pixel becomes the alpha-weighted mean of the pixels along a line of
// int(length) steps from it at the angle (radians), and with bothDirections also the opposite
// way. The line stops at the image edge. A length below 1 writes nothing. Source and
// destination may be the same image; the extent the two share is written.
void motionBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float length, float angle,
                     bool bothDirections);
