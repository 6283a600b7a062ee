/*
 * Splits an image into superpixels by clustering pixels on Lab colour and position, and can paint
 * or outline the result. Both segment calls follow one path: prepare stores the size, sets the
 * labels to -1 and fills the Lab planes, then seeds are laid on a grid, nudged to a low gradient,
 * refined by clusterSeeds, and the labels are renumbered by enforceConnectivity. The later steps
 * read the size and planes from members, so prepare has to run first, and two runs at once on one
 * object would overwrite each other. Labels are seed indexes until the connectivity pass replaces
 * them.
 */
#include "SxSLIC.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSystemRandom.h"

namespace
{
    // Undoes the sRGB gamma for a channel of 0 … 255, giving 0 … 1. The darkest values use the
    // straight segment: 10 / 255 = 0.0392 is divided by 12.92, while 11 / 255 = 0.0431 already
    // takes the power.
    double linearOf(int c)
    {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }

    // Cube root with a straight segment near zero. At t = 0 it gives 16 / 116, which the 116 · f −
    // 16 in rgbToLab turns into exactly L = 0 for black.
    double labCurve(double t)
    {
        return t > 0.008856 ? std::cbrt(t) : (903.3 * t + 16.0) / 116.0;
    }

    // Words are laid out 0xRRGGBB and the top byte is ignored: 0xFF8000 gives red 255, green 128,
    // blue 0.
    int redOf(uint32_t word) noexcept { return (int) ((word >> 16) & 0xff); }
    int greenOf(uint32_t word) noexcept { return (int) ((word >> 8) & 0xff); }
    int blueOf(uint32_t word) noexcept { return (int) (word & 0xff); }

    // The eight neighbours in the order the seed nudge and the outlines examine them.
    constexpr int around[8][2] = { { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 }, { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 } };
    // Left, up, right, down: the order of the connectivity pass.
    constexpr int straight[4][2] = { { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } };

    // The smallest count whose seed spacing still puts a seed row and column inside the image.
    int validSuperpixelCount(int width, int height, int wished)
    {
        // Widened before multiplying so a large image does not overflow int. The product must be
        // at least 1 or the clamp below gets a reversed range; the segment calls return early on
        // empty sizes.
        const int64_t pixels = (int64_t) width * height;
        int64_t k = std::clamp<int64_t>(wished, 1, pixels);
        const auto fits = [&](int64_t count) {
            const int offset = (int) (std::sqrt((double) pixels / (double) count) / 2.0);
            return offset <= std::min(width, height) - 1;
        };
        // The search starts at the count whose spacing is twice the short side, where the offset
        // just misses. For 100 × 2 and a wish of 1, the offset 7 exceeds 1; the start is 200 / 16
        // = 12 with offset 2, and 13 gives offset 1 and fits. The loop ends because one seed per
        // pixel has offset 0.
        if (!fits(k))
        {
            const double side = 2.0 * std::min(width, height);
            k = std::max<int64_t>(k, (int64_t) ((double) pixels / (side * side)));
            while (!fits(k) && k < pixels)
                ++k;
        }
        return (int) k;
    }
}

// Keeps the five parallel arrays the same length, so one index, which is also the label during
// clustering, addresses a whole seed.
void SLIC::Seeds::add(double sl, double sa, double sb, double sx, double sy)
{
    l.push_back(sl);
    a.push_back(sa);
    b.push_back(sb);
    x.push_back(sx);
    y.push_back(sy);
}

void SLIC::rgbToXyz(int r, int g, int b, double& x, double& y, double& z)
{
    const double lr = linearOf(r), lg = linearOf(g), lb = linearOf(b);
    x = 0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb;
    y = 0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb;
    z = 0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb;
}

// X and Z are divided by the white reference, and Y of white is already about 1. All three curve
// values are therefore nearly equal for greys, which puts a and b near 0.
void SLIC::rgbToLab(int r, int g, int b, double& l, double& a, double& bStar)
{
    double x, y, z;
    rgbToXyz(r, g, b, x, y, z);
    const double fx = labCurve(x / 0.950456), fy = labCurve(y), fz = labCurve(z / 1.088754);
    l = 116.0 * fy - 16.0;
    a = 500.0 * (fx - fy);
    bStar = 200.0 * (fy - fz);
}

void SLIC::convertToLab(const uint32_t* pixels)
{
    // Assigning new planes frees those of the last run.
    const size_t count = (size_t) width * (size_t) height;
    planeL.assign(count, 0.0);
    planeA.assign(count, 0.0);
    planeB.assign(count, 0.0);
    // Each pixel depends on its own word alone and is written to its own index, so bands can run
    // in any order.
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (size_t i = (size_t) firstRow * (size_t) width; i < (size_t) endRow * (size_t) width; ++i)
            rgbToLab(redOf(pixels[i]), greenOf(pixels[i]), blueOf(pixels[i]), planeL[i], planeA[i], planeB[i]);
    });
}

// Uses the current width and height without setting them, so they must already match the slices.
// l, a and b need one buffer of width × height doubles for each slice, owned by the caller.
void SLIC::convertStackToLab(const std::vector<const uint32_t*>& slices, const std::vector<double*>& l,
                             const std::vector<double*>& a, const std::vector<double*>& b)
{
    depth = (int) slices.size();
    const size_t count = (size_t) width * (size_t) height;
    for (size_t s = 0; s < slices.size(); ++s)
        for (size_t i = 0; i < count; ++i)
            rgbToLab(redOf(slices[s][i]), greenOf(slices[s][i]), blueOf(slices[s][i]), l[s][i], a[s][i], b[s][i]);
}

// Squared Lab differences between left and right plus those between up and down. No root is taken,
// as perturbSeeds only compares the values. Border pixels lack a neighbour on one side and keep 0,
// the lowest possible value; an image under 3 pixels wide or high is all zeros, so its seeds stay
// put.
std::vector<double> SLIC::detectLabEdges() const
{
    std::vector<double> edges((size_t) width * (size_t) height, 0.0);
    const auto squared = [](double v) { return v * v; };
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
        {
            const size_t i = (size_t) y * (size_t) width + (size_t) x, up = i - (size_t) width, down = i + (size_t) width;
            const double dx = squared(planeL[i - 1] - planeL[i + 1]) + squared(planeA[i - 1] - planeA[i + 1]) + squared(planeB[i - 1] - planeB[i + 1]);
            const double dy = squared(planeL[up] - planeL[down]) + squared(planeA[up] - planeA[down]) + squared(planeB[up] - planeB[down]);
            edges[i] = dx + dy;
        }
    return edges;
}

void SLIC::addSeedAt(Seeds& seeds, int x, int y) const
{
    const size_t i = (size_t) y * (size_t) width + (size_t) x;
    seeds.add(planeL[i], planeA[i], planeB[i], x, y);
}

// The number of seeds follows from the layout and can differ from the wish. For 100 × 100 and 4,
// step is 50 and offset 25: row 25 gets x = 25 and 75, row 75 is shifted to x = 50 and its next
// seed at 100 falls outside, leaving 3. The count must come from validSuperpixelCount, or there
// may be no seed at all.
SLIC::Seeds SLIC::placeSeedsForCount(int superpixelCount) const
{
    Seeds seeds;
    const double step = std::sqrt((double) width * height / (double) superpixelCount);
    const int offset = (int) (step / 2.0);
    for (int r = 0;; ++r)
    {
        const int y = (int) (r * step + offset);
        if (y > height - 1)
            break;
        // Odd rows shift by half a step: a hexagonal layout.
        const int shift = (r & 1) != 0 ? offset * 2 : offset;
        for (int c = 0;; ++c)
        {
            const int x = (int) (c * step + shift);
            if (x > width - 1)
                break;
            addSeedAt(seeds, x, y);
        }
    }
    return seeds;
}

SLIC::Seeds SLIC::placeSeedsForStep(int step) const
{
    Seeds seeds;
    const int xStrips = std::max(1, (int) (width / (double) step + 0.5)), yStrips = std::max(1, (int) (height / (double) step + 0.5));
    // The rounding remainder is shared among the strips so the grid spans the image. Width 105
    // with step 10 gives 11 strips and an error of -5 / 11 each; the last seed lands at 100 + 5 -
    // 4 = 101 rather than 105, which would be outside.
    const double xError = (width - step * xStrips) / (double) xStrips, yError = (height - step * yStrips) / (double) yStrips;
    const int offset = step / 2;
    for (int j = 0; j < yStrips; ++j)
        for (int i = 0; i < xStrips; ++i)
        {
            // Held inside: with a step near twice the side the spread error would leave it.
            const int x = std::clamp(i * step + offset + (int) (i * xError), 0, width - 1);
            const int y = std::clamp(j * step + offset + (int) (j * yError), 0, height - 1);
            addSeedAt(seeds, x, y);
        }
    return seeds;
}

// Moves each seed to the pixel of lowest gradient among its own and the eight around it, so it is
// less likely to start on an edge. The comparison is strict, so a seed stays where it is on a tie.
void SLIC::perturbSeeds(Seeds& seeds, const std::vector<double>& edges) const
{
    for (size_t n = 0; n < seeds.size(); ++n)
    {
        const int ox = (int) seeds.x[n], oy = (int) seeds.y[n];
        size_t best = (size_t) oy * (size_t) width + (size_t) ox;
        const size_t start = best;
        for (const auto& o : around)
        {
            const int nx = ox + o[0], ny = oy + o[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                continue;
            const size_t i = (size_t) ny * (size_t) width + (size_t) nx;
            if (edges[i] < edges[best])
                best = i;
        }
        if (best != start)
        {
            // Colour has to move together with position, since clustering measures both from the
            // seed.
            seeds.x[n] = (double) (best % (size_t) width);
            seeds.y[n] = (double) (best / (size_t) width);
            seeds.l[n] = planeL[best];
            seeds.a[n] = planeA[best];
            seeds.b[n] = planeB[best];
        }
    }
}

// Alternates between giving pixels to the nearest seed in reach and moving seeds to the mean of
// their pixels. The labels must arrive as -1: a pixel no window has covered keeps that value and
// is left out of the means. Step sets both the half-width of the window and the weight of spatial
// distance.
void SLIC::clusterSeeds(Seeds& seeds, int32_t* labels, int step, int iterations) const
{
    const int offset = step < 10 ? (int) (1.5 * step) : step;
    const size_t count = (size_t) width * (size_t) height, k = seeds.size();
    std::vector<double> maxColorDistance(k, 100.0);
    const double spatialFactor = 1.0 / ((double) step * step);
    std::vector<double> colorDistance(count, 0.0), bestDistance(count);
    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        // Centres have moved since the last pass, so old distances no longer compare. Labels are
        // not reset, and a pixel that drops out of every window keeps its previous one.
        std::fill(bestDistance.begin(), bestDistance.end(), DBL_MAX);
        // Each band of rows visits the seeds in list order, so every pixel sees the seeds in
        // the same order as in one pass over the whole image and the result is the same.
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            for (size_t n = 0; n < k; ++n)
            {
                // The window is cut to the band's own rows, so no two bands write the same pixel;
                // a seed out of reach gives y0 ≥ y1 and does nothing.
                const int y0 = std::max(firstRow, (int) std::max(0.0, seeds.y[n] - offset));
                const int y1 = std::min(endRow, (int) std::min((double) height, seeds.y[n] + offset));
                const int x0 = (int) std::max(0.0, seeds.x[n] - offset), x1 = (int) std::min((double) width, seeds.x[n] + offset);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        const size_t i = (size_t) y * (size_t) width + (size_t) x;
                        const double dl = planeL[i] - seeds.l[n], da = planeA[i] - seeds.a[n], db = planeB[i] - seeds.b[n];
                        const double dxs = x - seeds.x[n], dys = y - seeds.y[n];
                        const double dc = dl * dl + da * da + db * db, ds = dxs * dxs + dys * dys;
                        colorDistance[i] = dc;
                        const double d = dc / maxColorDistance[n] + ds * spatialFactor;
                        // Strict, so on equal distances the seed earlier in the list wins; this
                        // makes the fixed seed order matter.
                        if (d < bestDistance[i])
                        {
                            bestDistance[i] = d;
                            labels[i] = (int32_t) n;
                        }
                    }
            }
        });
        // Raised only after all bands are done, so they divide by the same values throughout a
        // pass. The divisor starts at 100 and never shrinks, so it cannot be zero.
        for (size_t i = 0; i < count; ++i)
            if (labels[i] >= 0)
                maxColorDistance[(size_t) labels[i]] = std::max(maxColorDistance[(size_t) labels[i]], colorDistance[i]);

        std::vector<double> sums(k * 5, 0.0);
        std::vector<int> members(k, 0);
        for (size_t i = 0; i < count; ++i)
        {
            if (labels[i] < 0)
                continue;
            double* s = &sums[(size_t) labels[i] * 5];
            s[0] += planeL[i];
            s[1] += planeA[i];
            s[2] += planeB[i];
            s[3] += (double) (i % (size_t) width);
            s[4] += (double) (i / (size_t) width);
            ++members[(size_t) labels[i]];
        }
        for (size_t n = 0; n < k; ++n)
        {
            // A seed without pixels is divided by 1 instead of 0, leaving zeros rather than NaN.
            // It stays in the list so that labels keep matching seed indexes.
            const double inverse = 1.0 / std::max(1, members[n]);
            const double* s = &sums[n * 5];
            seeds.l[n] = s[0] * inverse;
            seeds.a[n] = s[1] * inverse;
            seeds.b[n] = s[2] * inverse;
            seeds.x[n] = s[3] * inverse;
            seeds.y[n] = s[4] * inverse;
        }
    }
}

// Flood-fills each 4-connected region of equal labels in row order and numbers the regions afresh
// from 0, so a label found in two separate places becomes two. Pixels still at -1 form regions
// like the others, so no negative label remains. Returns the number of labels.
int SLIC::enforceConnectivity(int32_t* labels, int superpixelCount) const
{
    const size_t count = (size_t) width * (size_t) height;
    std::vector<int32_t> fresh(count, -1);
    // A quarter of the average superpixel size. For 10000 pixels and 100 superpixels it is 25: a
    // region of 25 pixels is absorbed, one of 26 is kept.
    const size_t limit = count / (size_t) std::max(1, superpixelCount) / 4;
    int32_t next = 0, adjacent = 0;
    std::vector<size_t> region;
    for (size_t start = 0; start < count; ++start)
    {
        if (fresh[start] >= 0)
            continue;
        fresh[start] = next;
        const int sx0 = (int) (start % (size_t) width), sy0 = (int) (start / (size_t) width);
        // Must look before the fill, while the labelled neighbours still belong to earlier
        // regions. The last one found wins. Only the very first pixel has none, and adjacent is
        // then 0.
        for (const auto& o : straight)
        {
            const int nx = sx0 + o[0], ny = sy0 + o[1];
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && fresh[(size_t) ny * (size_t) width + (size_t) nx] >= 0)
                adjacent = fresh[(size_t) ny * (size_t) width + (size_t) nx];
        }
        region.assign(1, start);
        // The region doubles as the queue: it grows while being walked, so it is indexed rather
        // than iterated.
        for (size_t q = 0; q < region.size(); ++q)
        {
            const int x = (int) (region[q] % (size_t) width), y = (int) (region[q] / (size_t) width);
            for (const auto& o : straight)
            {
                const int nx = x + o[0], ny = y + o[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const size_t i = (size_t) ny * (size_t) width + (size_t) nx;
                if (fresh[i] < 0 && labels[i] == labels[start])
                {
                    fresh[i] = next;
                    region.push_back(i);
                }
            }
        }
        // An absorbed region does not advance next, so its number is reused and the labels stay
        // without gaps. If the first region is small it takes 0, which the first region kept then
        // shares.
        if (region.size() <= limit)
            for (size_t i : region)
                fresh[i] = adjacent;
        else
            ++next;
    }
    // Copied only at the end, because the fill compares old labels and would confuse them with new
    // numbers if they were replaced in place.
    std::copy(fresh.begin(), fresh.end(), labels);
    // When every region was small they all took label 0 without counting it.
    return std::max<int32_t>(next, count > 0 ? 1 : 0);
}

void SLIC::prepare(const uint32_t* pixels, int w, int h, int32_t* labels)
{
    width = w;
    height = h;
    std::fill(labels, labels + (size_t) w * (size_t) h, -1);
    convertToLab(pixels);
}

// An empty image returns a count of 0 with the labels untouched. Otherwise labels must hold w × h
// entries.
void SLIC::segmentForCount(const uint32_t* pixels, int w, int h, int32_t* labels, int& labelCount, int superpixelCount)
{
    labelCount = 0;
    if (w <= 0 || h <= 0)
        return;
    const int k = validSuperpixelCount(w, h, superpixelCount);
    prepare(pixels, w, h, labels);
    Seeds seeds = placeSeedsForCount(k);
    perturbSeeds(seeds, detectLabEdges());
    // Far wider than the seed spacing, so windows overlap heavily. For 100 × 100 and 100
    // superpixels the spacing is 10 and step becomes 5 · 12 = 60.
    const int step = 5 * (int) (std::sqrt((double) w * h / (double) k) + 2.0);
    clusterSeeds(seeds, labels, step, 5);
    labelCount = (int) seeds.size();
    labelCount = enforceConnectivity(labels, k);
}

void SLIC::segmentForStep(const uint32_t* pixels, int w, int h, int32_t* labels, int& labelCount, int step)
{
    labelCount = 0;
    if (w <= 0 || h <= 0)
        return;
    // Keeps half a step inside the short side, and the step above zero for the divisions that
    // follow. A 10 × 200 image allows at most 19, whose offset is 9.
    step = std::clamp(step, 1, std::max(1, 2 * std::min(w, h) - 1));
    prepare(pixels, w, h, labels);
    Seeds seeds = placeSeedsForStep(step);
    perturbSeeds(seeds, detectLabEdges());
    clusterSeeds(seeds, labels, step, 10);
    labelCount = (int) seeds.size();
    // The count truncates to 0 when the step squared exceeds the pixel count, as with 10 × 10 and
    // step 19; enforceConnectivity raises it to 1 before dividing.
    labelCount = enforceConnectivity(labels, (int) ((double) w * h / ((double) step * step)));
}

// Replaces the image by one random colour per superpixel. Pixels are read as four bytes each with
// no padding between rows, and the first byte is not used.
void SLIC::paintRandomColors(SxImageRgbaBytes& image, int superpixelCount)
{
    const size_t count = (size_t) image.width * (size_t) image.height;
    if (count == 0)
        return;
    std::vector<uint32_t> words(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* p = image.data + i * 4;
        words[i] = ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | p[3];
    }
    std::vector<int32_t> labels(count);
    int labelCount = 0;
    segmentForCount(words.data(), image.width, image.height, labels.data(), labelCount, superpixelCount);
    std::vector<PackedColor> colours((size_t) std::max(1, labelCount));
    for (PackedColor& c : colours)
    {
        // Separate declarators fix the order of the three draws; as arguments of one call their
        // order would be unspecified.
        const float r = systemRandomFloat(), g = systemRandomFloat(), b = systemRandomFloat();
        c = packed::make(255, (uint8_t) (r * 255), (uint8_t) (g * 255), (uint8_t) (b * 255));
    }
    auto* out = reinterpret_cast<PackedColor*>(image.data);
    for (size_t i = 0; i < count; ++i)
        out[i] = colours[(size_t) std::clamp(labels[i], 0, (int) colours.size() - 1)];
}

// Marks pixels with at least two differing neighbours, not counting those already marked. At a
// straight vertical border the left pixel sees three on its right and is marked; the right pixel
// then sees only the one below left, as the other two are taken, so the line stays one pixel wide.
void SLIC::drawContours(uint32_t* pixels, const int32_t* labels, int width, int height, uint32_t color)
{
    std::vector<bool> taken((size_t) width * (size_t) height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t i = (size_t) y * (size_t) width + (size_t) x;
            int differing = 0;
            for (const auto& o : around)
            {
                const int nx = x + o[0], ny = y + o[1];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const size_t n = (size_t) ny * (size_t) width + (size_t) nx;
                differing += !taken[n] && labels[n] != labels[i];
            }
            if (differing > 1)
            {
                pixels[i] = color;
                taken[i] = true;
            }
        }
}

// White contour with a black rim. Marked pixels still count as differing here, so both sides of a
// border turn white and the line is two pixels wide.
void SLIC::drawContoursTwoColors(uint32_t* pixels, const int32_t* labels, int width, int height)
{
    const size_t count = (size_t) width * (size_t) height;
    std::vector<bool> onContour(count, false);
    std::vector<size_t> contour;
    const auto forNeighbours = [&](size_t i, auto&& visit) {
        const int x = (int) (i % (size_t) width), y = (int) (i / (size_t) width);
        for (const auto& o : around)
        {
            const int nx = x + o[0], ny = y + o[1];
            if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                visit((size_t) ny * (size_t) width + (size_t) nx);
        }
    };
    for (size_t i = 0; i < count; ++i)
    {
        int differing = 0;
        forNeighbours(i, [&](size_t n) { differing += labels[n] != labels[i]; });
        if (differing > 1)
        {
            onContour[i] = true;
            contour.push_back(i);
        }
    }
    // Painting waits until the whole contour is known; otherwise the black rim of one pixel could
    // cover a contour pixel not yet found.
    for (size_t i : contour)
    {
        pixels[i] = 0xFFFFFF;
        forNeighbours(i, [&](size_t n) {
            if (!onContour[n])
                pixels[n] = 0;
        });
    }
}
