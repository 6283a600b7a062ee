/*
 * Builds the curves, masks and pictures the mask tests feed in, and compares or counts the masks
 * that come out. The pictures depend on their arguments alone, since the noise starts from a fixed
 * value, so a failing test fails the same way again. The comparing helpers work on plain bytes,
 * row after row.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include "SelectMaskData.h"
#include "SxImageAlphaByte.h"

namespace masktest
{
    // A closed outline of corners around the inclusive-exclusive box.
    inline SxBezierCurve rectangleCurve(float left, float top, float right, float bottom, bool positive = true)
    {
        SxBezierCurve curve;
        curve.closed = true;
        curve.positivePath = positive;
        // Corners go round the box from the top left by way of the top right; the closed flag
        // joins the last one back to the first, so no corner is repeated.
        for (const PathPoint& p : { PathPoint(left, top), PathPoint(right, top), PathPoint(right, bottom), PathPoint(left, bottom) })
            curve.anchors.push_back(BezierAnchor(p));
        return curve;
    }

    inline SxImageAlphaByte filled(const std::vector<SxBezierCurve>& curves, int width, int height)
    {
        SxImageAlphaByte mask(width, height);
        fillCurvesIntoMask(curves, mask);
        return mask;
    }

    inline int countValue(const SxImageAlphaByte& mask, uint8_t value)
    {
        int n = 0;
        for (int i = 0; i < mask.width * mask.height; ++i)
            n += mask.data[i] == value;
        return n;
    }

    inline bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        // The sizes are compared first, and a mismatch ends the expression before any byte is
        // read, so b is not read past its end.
        return a.width == b.width && a.height == b.height
            && std::equal(a.data, a.data + (size_t) a.width * (size_t) a.height, b.data);
    }
}

#include "SxImageRgbaBytes.h"
#include <cmath>

namespace masktest
{
    // A photo-like subject: a shaded, textured ellipse (the subject) on a busy background of
    // stripes and noise, so edges, focus and colour models all have real work.
    inline SxHeldImage<SxImageRgbaBytes> subjectPicture(int width, int height, float cx, float cy, float rx, float ry)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        uint32_t noise = 12345u;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                // The top five bits give 0 to 31, so n runs from −16 to 15; the subject takes half
                // of it, −8 to 7.
                const int n = (int) (noise >> 27) - 16;
                const float dx = ((float) x - cx) / rx, dy = ((float) y - cy) / ry;
                // Squared distance in units of the radii: 0 at the centre, 1 on the ellipse's
                // outline. Both radii must be non-zero.
                const float d = dx * dx + dy * dy;
                int r, g, b;
                if (d <= 1.0f)
                {
                    // Brightness falls from 1 at the centre to 0.65 at the rim, so red goes from
                    // 230 to about 149 before the noise.
                    const float shade = 1.0f - 0.35f * d;
                    r = (int) (230 * shade) + n / 2;
                    g = (int) (120 * shade) + n / 2;
                    b = (int) (40 * shade) + n / 2;
                }
                else
                {
                    // Bands six pixels wide that move one pixel left every two rows: in row 0
                    // columns 0 to 5 are stripe and 6 to 11 are not, and in row 12 it is the other
                    // way round.
                    const bool stripe = ((x + y / 2) / 6) % 2 == 0;
                    r = (stripe ? 40 : 70) + n;
                    g = (stripe ? 110 : 150) + n;
                    b = (stripe ? 170 : 120) + n;
                }
                const auto c = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
                image->setPixel(packed::make(255, c(r), c(g), c(b)), x, y);
            }
        return image;
    }

    inline SxHeldImage<SxImageRgbaBytes> uniformPicture(int width, int height, PackedColor colour)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(colour, x, y);
        return image;
    }

    inline void fillMask(SxImageAlphaByte& mask, uint8_t value)
    {
        std::fill(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, value);
    }

    // Pixels whose set-or-clear state (value ≥ 128) differs.
    inline int differingPixels(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        // The loop takes its length from a alone, so both masks must have the same size.
        int n = 0;
        for (int i = 0; i < a.width * a.height; ++i)
            n += (a.data[i] >= 128) != (b.data[i] >= 128);
        return n;
    }
}
