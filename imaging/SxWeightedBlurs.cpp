/*
 * Averages windows of pixels weighted by alpha, by a cosine window or evenly, and maps how far
 * each colour lies from the image's mean. The box blurs here first build a summed-area table, then
 * take each window from four corners, so the cost per pixel does not grow with the radius. The
 * cosine blur runs over columns, then rows, and divides by the collected weights at the end.
 * Windows are cut at the image's edges and divided by what remains in them, so borders do not
 * darken. Bands share the finished tables and write only their own rows.
 */
#include "SxWeightedBlurs.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxLabImages.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"

namespace
{
    // Summed-area table of (alpha, alpha·R, alpha·G, alpha·B, 1) with a zero row and column in
    // front, so any window's sums cost four look-ups.
    class WeightedSums
    {
    public:
        // The vector starts zeroed, which gives the border row and column; the loops fill from
        // cell (1, 1) on.
        explicit WeightedSums(const SxImageRgbaBytes& image)
            : width(image.width), stride((size_t) image.width + 1), sums(stride * ((size_t) image.height + 1))
        {
            for (int y = 0; y < image.height; ++y)
            {
                const uint8_t* p = image.getLinePointer(y);
                Sum row {};
                for (int x = 0; x < width; ++x, p += 4)
                {
                    row[0] += p[0];
                    // A product reaches 65025, so 33026 opaque white pixels would already overflow
                    // a 32-bit int; the sums are 64-bit for that reason.
                    for (int c = 1; c < 4; ++c)
                        row[(size_t) c] += (long long) p[0] * p[c];
                    // Each cell is the cell above plus this row's running sum, so rows must be
                    // filled from top to bottom.
                    Sum& cell = at(x + 1, y + 1);
                    const Sum& above = at(x + 1, y);
                    for (size_t c = 0; c < 4; ++c)
                        cell[c] = above[c] + row[c];
                }
            }
        }

        using Sum = std::array<long long, 4>;

        // Sums over the inclusive window [x0, x1] × [y0, y1].
        Sum window(int x0, int y0, int x1, int y1) const noexcept
        {
            Sum s {};
            // The strip left of the window and the strip above it are taken off, and their
            // overlap, removed twice, is added back. For x 2 … 4 and y 1 … 3 the corners are (5,
            // 4), (2, 4), (5, 1) and (2, 1). A window at x 0 or y 0 reads the zero border instead
            // of needing a special case.
            for (size_t c = 0; c < 4; ++c)
                s[c] = at(x1 + 1, y1 + 1)[c] - at(x0, y1 + 1)[c] - at(x1 + 1, y0)[c] + at(x0, y0)[c];
            return s;
        }

    private:
        Sum& at(int x, int y) noexcept { return sums[(size_t) y * stride + (size_t) x]; }
        const Sum& at(int x, int y) const noexcept { return sums[(size_t) y * stride + (size_t) x]; }

        int width;
        // Must stay declared before sums, whose initialiser reads it: members are built in
        // declaration order.
        size_t stride;
        std::vector<Sum> sums;
    };
}

void boxBlurColorAlphaWeighted(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (source.isEmpty() || source.width != destination.width || source.height != destination.height)
        return;
    const int r = (int) (radius + 0.5f);
    // A radius of 0.4 gives 0.9 and only copies; 0.5 gives 1.0, so r is 1 and the window 3 × 3.
    if (!(radius + 0.5f >= 1.0f))
    {
        if (&source != &destination)
            destination.copyPixelsFrom(source);
        return;
    }
    const WeightedSums sums(source); // read fully before the destination is written
    const int width = source.width, height = source.height;
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const int y0 = std::max(y - r, 0), y1 = std::min(y + r, height - 1);
            uint8_t* out = destination.getLinePointer(y);
            for (int x = 0; x < width; ++x, out += 4)
            {
                const int x0 = std::max(x - r, 0), x1 = std::min(x + r, width - 1);
                const auto s = sums.window(x0, y0, x1, y1);
                // Counts only pixels inside the image: with r = 1, a corner of a larger image has
                // 4, not 9.
                const long long count = (long long) (x1 - x0 + 1) * (y1 - y0 + 1);
                // Alpha is averaged over the pixels, colour over the alpha. An opaque pixel with R
                // 200 and a transparent one give alpha 127 but keep R at 200, so transparent
                // pixels do not darken the edge.
                out[0] = (uint8_t) (s[0] / count);
                // A window without alpha has no colour to average; it becomes 0 and the division
                // by zero is avoided.
                for (size_t c = 1; c < 4; ++c)
                    out[c] = s[0] > 0 ? (uint8_t) (s[c] / s[0]) : 0;
            }
        }
    });
}

void cosineWindowBlurPlane(const FloatPlane& source, FloatPlane& destination, float radius, const IntRect* area)
{
    if (source.values == nullptr || destination.values == nullptr || source.width != destination.width
        || source.height != destination.height)
        return;
    const int width = source.width, height = source.height;
    const int r = std::max((int) (radius + 0.5f), 0);
    std::vector<float> weights((size_t) (2 * r + 1));
    // Dividing by r + 1 keeps the outermost weights above zero: r = 1 gives 0.5, 1, 0.5. With r =
    // 0 the only weight is 1 and values pass unchanged.
    for (int k = -r; k <= r; ++k)
        weights[(size_t) (k + r)] = (float) ((std::cos((double) k / (r + 1) * 3.141592) + 1.0) * 0.5);

    // Column pass: weighted sums of values and of the weights that fell inside the image.
    const size_t count = (size_t) width * (size_t) height;
    // These planes cover the whole image even when an area is given, because the row pass reads up
    // to r columns beside it. The source is fully read before the destination is written, so both
    // may share one plane.
    std::vector<float> values(count), weightSums(count);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < width; ++x)
            {
                float v = 0.0f, w = 0.0f;
                // k is cut so that y + k stays in 0 … height − 1: at y = 1 with r = 3 it starts at
                // −1.
                for (int k = std::max(-r, -y); k <= std::min(r, height - 1 - y); ++k)
                {
                    const float weight = weights[(size_t) (k + r)];
                    v += weight * source.values[(size_t) (y + k) * (size_t) width + (size_t) x];
                    w += weight;
                }
                values[(size_t) y * (size_t) width + (size_t) x] = v;
                weightSums[(size_t) y * (size_t) width + (size_t) x] = w;
            }
    });

    IntRect written { 0, 0, width - 1, height - 1 };
    if (area != nullptr)
        written = { std::max(area->left, 0), std::max(area->top, 0), std::min(area->right, width - 1),
                    std::min(area->bottom, height - 1) };
    // An area wholly outside the image ends up empty here, and the destination keeps its values.
    if (written.bottom < written.top || written.right < written.left)
        return;
    // Bands count from 0, so written.top is added back to reach the real rows.
    sx::forEachRowBandOf(written.bottom - written.top + 1, written.right - written.left + 1, [&](int first, int end) {
        for (int y = written.top + first; y < written.top + end; ++y)
            for (int x = written.left; x <= written.right; ++x)
            {
                float v = 0.0f, w = 0.0f;
                for (int k = std::max(-r, -x); k <= std::min(r, width - 1 - x); ++k)
                {
                    const size_t i = (size_t) y * (size_t) width + (size_t) (x + k);
                    v += weights[(size_t) (k + r)] * values[i];
                    // Weighting the column weights the same way gives the full two-dimensional
                    // weight. With r = 1 it is 4 inside the image but 1.5 · 1.5 = 2.25 at a
                    // corner, and dividing by it keeps a flat plane flat.
                    w += weights[(size_t) (k + r)] * weightSums[i];
                }
                destination.values[(size_t) y * (size_t) width + (size_t) x] = w > 0.0f ? v / w : 0.0f;
            }
    });
}

void colorDistanceFromMean(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (source.isEmpty() || source.width != destination.width || source.height != destination.height)
        return;
    // From here on the destination is the work image and the source is not read again.
    convertToLabBytes(source, destination);
    const size_t count = (size_t) destination.width * (size_t) destination.height;
    std::array<long long, 3> sums {};
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            sums[c] += destination.data[i * 4 + c + 1];
    std::array<int, 3> mean {};
    for (size_t c = 0; c < 3; ++c)
        mean[c] = std::clamp((int) (sums[c] / (long long) count), 0, 255);

    // The mean was taken before this blur, from the unblurred bytes. The blur evens out fine
    // detail, so the distances below describe neighbourhoods rather than single pixels.
    blurColor(destination, destination, radius);
    int largest = 0;
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* p = destination.data + i * 4;
        const int dr = p[1] - mean[0], dg = p[2] - mean[1], db = p[3] - mean[2];
        // The largest possible sum, 3 · 255 · 255, divided by 765 is 255, so d fits a byte.
        // Differences of 30, 40 and 0 give 2500 / 765 = 3, and sums below 765 give 0.
        const int d = (dg * dg + db * db + dr * dr) / 765;
        p[1] = p[2] = p[3] = (uint8_t) d;
        largest = std::max(largest, d);
    }
    // Every distance is 0, so the three bytes are already black and there is nothing to stretch;
    // going on would divide by zero.
    if (largest == 0)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* p = destination.data + i * 4;
        // Stretches the distances so that the largest becomes 255: with a largest of 51, a
        // distance of 10 becomes 50.
        p[1] = p[2] = p[3] = (uint8_t) std::clamp((int) ((float) p[1] * 255.0f / (float) largest), 0, 255);
    }
}

namespace
{
    // The box blur of a plane through a summed-area table in double precision, which holds the
    // sums of 16-bit and float planes of any working size exactly enough.
    template <typename Value, typename Round>
    void boxBlurPlane(const Value* in, Value* out, int width, int height, float radius, const IntRect* area, Round round)
    {
        IntRect written { 0, 0, width - 1, height - 1 };
        if (area != nullptr)
            written = { std::max(area->left, 0), std::max(area->top, 0), std::min(area->right, width - 1),
                        std::min(area->bottom, height - 1) };
        const int r = (int) (radius + 0.5f);
        if (!(radius + 0.5f >= 1.0f))
        {
            // Within one plane the values are already in place. Otherwise only the area is copied,
            // and the rest of the output stays as it was.
            if (in != out)
                for (int y = written.top; y <= written.bottom; ++y)
                    for (int x = written.left; x <= written.right; ++x)
                        out[(size_t) y * (size_t) width + (size_t) x] = in[(size_t) y * (size_t) width + (size_t) x];
            return;
        }
        const size_t stride = (size_t) width + 1;
        // The whole plane is summed even for a small area, since windows reach r pixels beyond it.
        // The table is complete before any output is written, so in and out may be the same plane.
        std::vector<double> sums(stride * ((size_t) height + 1), 0.0);
        for (int y = 0; y < height; ++y)
        {
            double row = 0.0;
            for (int x = 0; x < width; ++x)
            {
                row += (double) in[(size_t) y * (size_t) width + (size_t) x];
                sums[(size_t) (y + 1) * stride + (size_t) (x + 1)] = sums[(size_t) y * stride + (size_t) (x + 1)] + row;
            }
        }
        const auto at = [&](int x, int y) { return sums[(size_t) y * stride + (size_t) x]; };
        if (written.bottom < written.top || written.right < written.left)
            return;
        sx::forEachRowBandOf(written.bottom - written.top + 1, written.right - written.left + 1, [&](int first, int end) {
            for (int y = written.top + first; y < written.top + end; ++y)
            {
                const int y0 = std::max(y - r, 0), y1 = std::min(y + r, height - 1);
                for (int x = written.left; x <= written.right; ++x)
                {
                    const int x0 = std::max(x - r, 0), x1 = std::min(x + r, width - 1);
                    const double sum = at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
                    // The mean is formed in double, and the caller's round decides how it is
                    // stored.
                    out[(size_t) y * (size_t) width + (size_t) x] = round(sum / ((double) (x1 - x0 + 1) * (y1 - y0 + 1)));
                }
            }
        });
    }
}

void boxBlurFloatPlane(const FloatPlane& source, FloatPlane& destination, float radius, const IntRect* area)
{
    if (source.values == nullptr || destination.values == nullptr || source.width != destination.width
        || source.height != destination.height)
        return;
    boxBlurPlane(source.values, destination.values, source.width, source.height, radius, area,
                 [](double v) { return (float) v; });
}

void boxBlurShortPlane(const ShortPlane& source, ShortPlane& destination, float radius, const IntRect* area)
{
    if (source.values.empty() || source.width != destination.width || source.height != destination.height)
        return;
    // Fractions are dropped: a mean of 10.7 is stored as 10.
    boxBlurPlane(source.values.data(), destination.values.data(), source.width, source.height, radius, area,
                 // The nudge keeps an exact mean of whole numbers from truncating one below.
                 [](double v) { return (uint16_t) std::clamp((int) (v + 1.0e-9), 0, 65535); });
}
