// Mask growth with a cone-shaped soft edge around the mask's boundary pixels.
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"

namespace
{
    // Cone values by |dx|, |dy| in 0 … r: 255 at the centre falling to 0 at distance r.
    class Cone
    {
    public:
        explicit Cone(int radius) : r(radius), values((size_t) (r + 1) * (size_t) (r + 1))
        {
            for (int dy = 0; dy <= r; ++dy)
                for (int dx = 0; dx <= r; ++dx)
                    values[index(dx, dy)] = compute(dx, dy);
        }
        uint8_t at(int dx, int dy) const noexcept { return values[index(std::abs(dx), std::abs(dy))]; }

    private:
        size_t index(int dx, int dy) const noexcept { return (size_t) dy * (size_t) (r + 1) + (size_t) dx; }
        uint8_t compute(int dx, int dy) const noexcept
        {
            const double ex = dx < 1 ? 0.0 : dx - 0.5, ey = dy < 1 ? 0.0 : dy - 0.5;
            const double d = (ex * ex + ey * ey) / ((double) r * r);
            return d < 1.0 ? (uint8_t) (int) ((1.0 - std::sqrt(d)) * 255.0) : 0;
        }

        int r;
        std::vector<uint8_t> values;
    };

    // The boundary pixels of every row. The last row repeats the transitions of the row above.
    std::vector<uint8_t> transitionPlane(const SxImageAlphaByte& mask, int w, int h)
    {
        std::vector<uint8_t> plane((size_t) w * (size_t) h);
        const auto row = [&](int y) { return mask.getLinePointer(std::clamp(y, 0, h - 1)); };
        const int computed = h > 1 ? h - 1 : h;
        sx::forEachRowBandOf(computed, w, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                findMaskTransitions(row(y - 1), row(y), row(y + 1), w, plane.data() + (size_t) y * (size_t) w);
        });
        if (h > 1)
            std::copy_n(plane.data() + (size_t) (h - 2) * (size_t) w, w, plane.data() + (size_t) (h - 1) * (size_t) w);
        return plane;
    }

    constexpr int none = 1 << 30;

    // One column of nearestTransitionRows: one sweep down for the transitions above, one up
    // for those below.
    void sweepColumn(const std::vector<uint8_t>& transitions, std::vector<int>& nearest, int w, int h, int r, int x)
    {
        int last = -none;
        for (int y = 0; y < h; ++y)
        {
            if (transitions[(size_t) y * (size_t) w + (size_t) x] != 0)
                last = y;
            if (y - last <= r)
                nearest[(size_t) y * (size_t) w + (size_t) x] = last - y;
        }
        last = none;
        for (int y = h - 1; y >= 0; --y)
        {
            if (transitions[(size_t) y * (size_t) w + (size_t) x] != 0)
                last = y;
            int& best = nearest[(size_t) y * (size_t) w + (size_t) x];
            if (last - y <= r && last - y < std::abs(best))
                best = last - y;
        }
    }

    // For every pixel, the signed row offset of the nearest transition of its column within
    // r rows (`none` beyond). Columns are independent: blocks of them run at once.
    std::vector<int> nearestTransitionRows(const std::vector<uint8_t>& transitions, int w, int h, int r)
    {
        std::vector<int> nearest((size_t) w * (size_t) h, none);
        constexpr int blockColumns = 64;
        sx::forEachIndex((w + blockColumns - 1) / blockColumns, [&](int block) {
            for (int x = block * blockColumns; x < std::min(w, (block + 1) * blockColumns); ++x)
                sweepColumn(transitions, nearest, w, h, r, x);
        });
        return nearest;
    }

    // The largest cone value over the transitions within r of each pixel of row y. A count of
    // the columns with a transition in range lets pixels with none nearby skip the look-around.
    void borderRow(const std::vector<int>& nearest, const Cone& cone, int w, int y, int r, std::vector<uint8_t>& out,
                   std::vector<int>& columnsInRange)
    {
        const int* offsets = nearest.data() + (size_t) y * (size_t) w;
        columnsInRange[0] = 0;
        for (int c = 0; c < w; ++c)
            columnsInRange[(size_t) c + 1] = columnsInRange[(size_t) c] + (offsets[c] != none ? 1 : 0);
        for (int x = 0; x < w; ++x)
        {
            out[(size_t) x] = 0;
            if (columnsInRange[(size_t) std::min(x + r, w - 1) + 1] == columnsInRange[(size_t) std::max(x - r, 0)])
                continue;
            uint8_t best = 0;
            for (int c = std::max(x - r, 0); c <= std::min(x + r, w - 1); ++c)
                if (offsets[c] != none)
                    best = std::max(best, cone.at(c - x, offsets[c]));
            out[(size_t) x] = best;
        }
    }

    // One row of destination = max(working, border), through the profile when there is one.
    void growRow(const SxImageAlphaByte& working, SxImageAlphaByte& destination, const std::vector<int>& nearest,
                 const Cone& cone, int w, int y, int r, SxBevelCallback* profile, std::vector<uint8_t>& border,
                 std::vector<int>& columnsInRange)
    {
        borderRow(nearest, cone, w, y, r, border, columnsInRange);
        const uint8_t* source = working.getLinePointer(y);
        uint8_t* target = destination.getLinePointer(y);
        for (int x = 0; x < w; ++x)
        {
            const uint8_t grown = std::max(source[x], border[(size_t) x]);
            if (profile == nullptr)
                target[x] = grown;
            else
            {
                const float shaped = profile->profile((float) grown / 255.0f, (float) x, (float) y, 1.0f);
                target[x] = (uint8_t) (int) (std::clamp(shaped, 0.0f, 1.0f) * 255.0f);
            }
        }
    }

    // destination = max(working, border), passed through the profile when there is one.
    void growWorking(const SxImageAlphaByte& working, SxImageAlphaByte& destination, int radius, SxBevelCallback* profile)
    {
        const int w = std::min(working.width, destination.width), h = std::min(working.height, destination.height);
        if (w <= 0 || h <= 0 || working.isEmpty() || destination.isEmpty())
            return;
        if (radius <= 0)
            return boxBlurAlpha(working, destination, 0.0f); // the plain copy
        // Beyond the larger side every transition is in reach: cap so the cone stays bounded.
        const int r = std::min(radius, std::max(w, h));
        const Cone cone(r);
        const std::vector<int> nearest = nearestTransitionRows(transitionPlane(working, w, h), w, h, r);
        // Rows run in bands, so the profile is asked from several threads at once: profiles
        // are pure functions of their arguments.
        sx::forEachRowBandOf(h, w, [&](int first, int end) {
            std::vector<uint8_t> border((size_t) w);
            std::vector<int> columnsInRange((size_t) w + 1);
            for (int y = first; y < end; ++y)
                growRow(working, destination, nearest, cone, w, y, r, profile, border, columnsInRange);
        });
    }

    // d = trunc(m / 255 · d) over the extent the two share (multiplyAlphaImage needs equal sizes).
    void keepWhereMasked(SxImageAlphaByte& destination, const SxImageAlphaByte& mask)
    {
        const int w = std::min(mask.width, destination.width), h = std::min(mask.height, destination.height);
        for (int y = 0; y < h; ++y)
        {
            uint8_t* d = destination.getLinePointer(y);
            const uint8_t* m = mask.getLinePointer(y);
            for (int x = 0; x < w; ++x)
                d[x] = (uint8_t) (int) ((float) m[x] / 255.0f * (float) d[x]);
        }
    }

    // The grown mask, or the grown inverse when grow is false; `working` holds the inverse then.
    void growOrGrowInverse(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool grow,
                           SxBevelCallback* profile)
    {
        SxHeldImage<SxImageAlphaByte> inverse;
        const SxImageAlphaByte* working = &source;
        if (!grow || &source == &destination)
        {
            inverse.reset(source.clone());
            if (!grow)
                inverse->invert();
            working = inverse.get();
        }
        growWorking(*working, destination, radius, profile);
    }
}

void findMaskTransitions(const uint8_t* above, const uint8_t* current, const uint8_t* below, int width,
                         uint8_t* output) noexcept
{
    for (int x = 0; x < width; ++x)
    {
        bool edge = false;
        if (current[x] >= 128)
        {
            const int left = std::max(x - 1, 0), right = std::min(x + 1, width - 1);
            for (int c = left; c <= right && !edge; ++c)
                edge = above[c] < 128 || below[c] < 128 || current[c] < 128;
        }
        output[x] = edge ? 255 : 0;
    }
}

void growMask(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool grow, SxBevelCallback* profile)
{
    growOrGrowInverse(source, destination, radius, grow, profile);
    if (!grow)
    {
        const SxRectF written = SxRectF::ofImage(std::min(source.width, destination.width),
                                                 std::min(source.height, destination.height));
        destination.invert(&written);
    }
}

void growMaskEdgeBand(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius, bool grow,
                      SxBevelCallback* profile)
{
    const SxHeldImage<SxImageAlphaByte> original(source.clone());
    growOrGrowInverse(*original, destination, radius, grow, profile);
    if (grow)
        original->invert();
    keepWhereMasked(destination, *original);
}
