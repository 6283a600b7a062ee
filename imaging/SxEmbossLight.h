#pragma once
#include <array>
#include <cstdint>

// The light of a bump relief: its direction scaled to 255, and the surface normal's height term
// for the relief depth.
struct EmbossLight
{
    int lx = 0, ly = 0, lz = 0;
    double sinElevation = 0.0;
    int normalZSquared = 0;  // Nz², Nz = int(1530 / max(depth, 1))
    int normalZTimesLz = 0;  // Nz · Lz
    std::array<uint8_t, 256> heights {}; // identity
};

// Azimuth and elevation in degrees.
void setupEmbossLight(EmbossLight& light, float azimuth, float elevation, float depth) noexcept;

// Turns a row of pixels in place into one height byte each (written from the row's start)
// through the table: 1 byte grey, 2 bytes grey then alpha, 3 bytes R, G, B, 4 bytes the
// system's A, R, G, B. Grey is the pixel itself or its Rec. 709 luma; with alpha it is first
// scaled by alpha / 255. Other pixel sizes leave the row unchanged.
void convertRowToHeight(uint8_t* row, int length, int bytesPerPixel, bool hasAlpha,
                        const std::array<uint8_t, 256>& table) noexcept;
