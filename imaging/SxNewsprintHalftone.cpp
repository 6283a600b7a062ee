#include "SxNewsprintHalftone.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    constexpr double pi = 3.14159265358979323846;

    //==============================================================================
    // Spot functions of (x, y), both −1 … 1 across one cell.
    double roundSpot(double x, double y) noexcept { return 1.0 - (x * x + y * y); }
    double lineSpot(double, double y) noexcept { return std::fabs(y); }

    double diamondSpot(double x, double y) noexcept
    {
        const double s = std::fabs(x) + std::fabs(y);
        return s <= 1.0 ? s * s / 2.0 : (2.0 * s * s - 4.0 * (s - 1.0) * (s - 1.0)) / 4.0;
    }

    double outerCorner(double ax, double ay) noexcept { return (ax - 1.0) * (ax - 1.0) + (ay - 1.0) * (ay - 1.0) - 1.0; }

    double psSquareSpot(double x, double y) noexcept
    {
        const double ax = std::fabs(x), ay = std::fabs(y);
        return ax + ay > 1.0 ? outerCorner(ax, ay) : 1.0 - (ax * ax + ay * ay);
    }

    double psDiamondSpot(double x, double y) noexcept
    {
        const double ax = std::fabs(x), ay = std::fabs(y), s = ax + ay;
        if (s <= 0.75)
            return 1.0 - (ax * ax + ay * ay);
        if (s <= 1.23)
            return 1.0 - (0.76 * ay + ax);
        return outerCorner(ax, ay);
    }

    struct SpotFunction
    {
        const char* name;
        double (*value)(double, double) noexcept;
        // Balanced functions are spread evenly already and take their thresholds from the value.
        bool balanced;
    };

    constexpr std::array<SpotFunction, spotfunction::count> spotFunctions { {
        { "Round", roundSpot, false },
        { "Line", lineSpot, false },
        { "Diamond", diamondSpot, true },
        { "PS Square (Euclidean Dot)", psSquareSpot, false },
        { "PS Diamond", psDiamondSpot, false },
    } };

    const SpotFunction& spotFunctionAt(int index) noexcept
    {
        return spotFunctions[(size_t) (index >= 0 && index < spotfunction::count ? index : 0)];
    }

    // The position of cell i of g across the cell, −1 … 1; the one cell of a 1 × 1 matrix is
    // the centre.
    double cellPosition(int i, int g) noexcept
    {
        return g > 1 ? ((double) i / (double) (g - 1) - 0.5) * 2.0 : 0.0;
    }

    // 128² positions of 256 shares: 4 MiB.
    constexpr int tabulatedMatrixLimit = 128;

    int clampMatrixSize(int g) noexcept { return std::clamp(g, 1, maxSpotMatrixSize); }

    // The matrix edge: the cell size (at least 1) times the oversample, to the nearest integer.
    int matrixSizeFor(float cellSize, int oversample) noexcept
    {
        const float edge = std::max(1.0f, std::fabs(cellSize)) * (float) oversample;
        return clampMatrixSize((int) std::lround(std::min(edge, (float) maxSpotMatrixSize)));
    }

    //==============================================================================
    struct ScreenAngle
    {
        double cosine, sine;
    };

    ScreenAngle screenAngle(int degrees) noexcept
    {
        const auto radians = (float) ((double) degrees * pi / 180.0);
        return { (double) std::cos(radians), (double) std::sin(radians) };
    }

    // The oversampled, tent-weighted screen of one call.
    class HalftoneScreen
    {
    public:
        HalftoneScreen(float cellSize, int requestedOversample, int spotFunctionIndex)
            : oversample(std::clamp(requestedOversample, 1, maxHalftoneOversample)),
              g(matrixSizeFor(cellSize, oversample)),
              reach(oversample / 2),
              divisor((reach + 1) * (reach + 1) * (reach + 1) * (reach + 1)),
              thresholds(buildSpotThresholds(spotFunctionIndex, g))
        {
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    weights.push_back(255 * (reach - std::abs(dx) + 1) * (reach - std::abs(dy) + 1));
        }

        // Whether the shares of every value at every screen position are kept: the samples
        // around a pixel depend only on its position in the screen, so each position's answers
        // are counted once, not at every pixel that falls on it. Only for a screen of at most
        // tabulatedMatrixLimit² positions (256 bytes each) that the image covers several times.
        bool tabulate(int64_t pixelCount)
        {
            if (g > tabulatedMatrixLimit || (int64_t) g * g * 4 > pixelCount)
                return false;
            shares.resize((size_t) g * (size_t) g * 256u);
            sx::forEachRowBandOf(g, g * 256, [&](int firstRow, int endRow) {
                for (int ry = firstRow; ry < endRow; ++ry)
                    for (int rx = 0; rx < g; ++rx)
                        tabulatePosition(rx, ry);
            });
            return true;
        }

        bool isTabulated() const noexcept { return ! shares.empty(); }

        // The kept share of a channel value at a screen position. The shares of one value lie
        // together: neighbouring pixels are mostly of like value and at near positions.
        uint8_t shareAt(size_t position, uint8_t value) const noexcept { return shares[(size_t) value * positions() + position]; }

        // The screen positions of the pixels of one row, left to right. The unwrapped screen
        // coordinates move by a few samples from pixel to pixel, so their wrapped values follow
        // by those steps instead of a remainder at every pixel.
        class RowWalk
        {
        public:
            RowWalk(const HalftoneScreen& s, int row, ScreenAngle a) noexcept : screen(s), angle(a), y((double) row * s.oversample) {}

            // The position (row-major index into the matrix) of the row's pixel at the column.
            size_t positionOf(int column) noexcept
            {
                const double x = (double) column * screen.oversample;
                const int64_t rx = floorToInt(x * angle.cosine + y * angle.sine + 0.5);
                const int64_t ry = floorToInt(y * angle.cosine - x * angle.sine + 0.5);
                if (! started)
                {
                    wrappedX = screen.wrap(rx), wrappedY = screen.wrap(ry);
                    started = true;
                }
                else
                {
                    wrappedX = screen.rewrap(wrappedX + rx - unwrappedX);
                    wrappedY = screen.rewrap(wrappedY + ry - unwrappedY);
                }
                unwrappedX = rx, unwrappedY = ry;
                return (size_t) wrappedY * (size_t) screen.g + (size_t) wrappedX;
            }

        private:
            const HalftoneScreen& screen;
            const ScreenAngle angle;
            const double y;
            int64_t unwrappedX = 0, unwrappedY = 0, wrappedX = 0, wrappedY = 0;
            bool started = false;
        };

        // Adds, for each of the channel values, the weights of the samples around the screen
        // position whose threshold lies below the value.
        void accumulate(size_t position, const uint8_t* values, int count, int* sums) const noexcept
        {
            const auto rx = (int64_t) (position % (size_t) g), ry = (int64_t) (position / (size_t) g);
            size_t w = 0;
            for (int dy = -reach; dy <= reach; ++dy)
            {
                const uint8_t* thresholdRow = thresholds.data() + (size_t) wrap(ry + dy) * (size_t) g;
                for (int dx = -reach; dx <= reach; ++dx, ++w)
                {
                    const uint8_t t = thresholdRow[wrap(rx + dx)];
                    // Without a branch: the thresholds follow the picture, which no predictor does.
                    for (int c = 0; c < count; ++c)
                        sums[c] += weights[w] & -(int) (t < values[c]);
                }
            }
        }

        // The sums are never negative: a power-of-two divisor (the usual oversample) is a shift.
        uint8_t share(int sum) const noexcept
        {
            return (uint8_t) std::min(divisorShift >= 0 ? sum >> divisorShift : sum / divisor, 255);
        }

    private:
        // The shares of all 256 values at one screen position: the weight of each threshold,
        // summed up the values (a sample counts for every value above its threshold).
        void tabulatePosition(int rx, int ry) noexcept
        {
            std::array<int, 256> weightAt {};
            size_t w = 0;
            for (int dy = -reach; dy <= reach; ++dy)
            {
                const uint8_t* thresholdRow = thresholds.data() + (size_t) wrap(ry + dy) * (size_t) g;
                for (int dx = -reach; dx <= reach; ++dx, ++w)
                    weightAt[thresholdRow[wrap(rx + dx)]] += weights[w];
            }
            const size_t position = (size_t) ry * (size_t) g + (size_t) rx;
            int sum = 0;
            for (int value = 0; value < 256; ++value)
            {
                shares[(size_t) value * positions() + position] = share(sum);
                sum += weightAt[(size_t) value];
            }
        }

        // std::floor without a library call, exact for the screen's coordinates.
        static int64_t floorToInt(double v) noexcept
        {
            const auto t = (int64_t) v;
            return (double) t > v ? t - 1 : t;
        }

        size_t positions() const noexcept { return (size_t) g * (size_t) g; }

        // A coordinate a few samples outside the matrix, back into it.
        int64_t rewrap(int64_t v) const noexcept
        {
            while (v >= g)
                v -= g;
            while (v < 0)
                v += g;
            return v;
        }

        int64_t wrap(int64_t v) const noexcept
        {
            if (v >= 0 && v < g)
                return v;
            // A 32-bit remainder where it fits: far cheaper than the 64-bit one.
            if (v >= INT32_MIN && v <= INT32_MAX)
                v = (int32_t) v % (int32_t) g;
            else
                v %= g;
            return v < 0 ? v + g : v;
        }

        const int oversample, g, reach, divisor;
        const int divisorShift = (divisor & (divisor - 1)) == 0 ? __builtin_ctz((unsigned) divisor) : -1;
        const std::vector<uint8_t> thresholds;
        std::vector<int> weights;
        std::vector<uint8_t> shares;
    };

    // The screen angles of R, G and B for a type; a shared angle is listed once.
    struct ChannelScreens
    {
        std::array<ScreenAngle, 3> angles;
        bool shared;
    };

    ChannelScreens channelScreens(int type, int angleDegrees) noexcept
    {
        if (type == halftonetype::singleAngle || type == halftonetype::diagonal)
        {
            const ScreenAngle a = screenAngle(type == halftonetype::singleAngle ? angleDegrees : 45);
            return { { a, a, a }, true };
        }
        return { { screenAngle(15), screenAngle(75), screenAngle(0) }, false };
    }
}

const char* spotFunctionName(int index) noexcept
{
    return spotFunctionAt(index).name;
}

std::vector<uint8_t> buildSpotThresholds(int spotFunctionIndex, int g)
{
    g = clampMatrixSize(g);
    const SpotFunction& spot = spotFunctionAt(spotFunctionIndex);
    const size_t cells = (size_t) g * (size_t) g;

    std::vector<double> values(cells);
    for (int j = 0; j < g; ++j)
        for (int k = 0; k < g; ++k)
            values[(size_t) j * (size_t) g + (size_t) k]
                = std::clamp(spot.value(cellPosition(k, g), cellPosition(j, g)), -1.0, 1.0);

    std::vector<uint8_t> thresholds(cells);
    if (spot.balanced)
    {
        for (size_t i = 0; i < cells; ++i)
            thresholds[i] = (uint8_t) std::clamp((int) (values[i] * 254.0), 0, 254);
        return thresholds;
    }

    // Ranks by ascending value; equal values keep their index order.
    std::vector<uint32_t> order(cells);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return values[a] < values[b]; });
    for (size_t rank = 0; rank < cells; ++rank)
        thresholds[order[rank]] = (uint8_t) ((uint64_t) rank * 255u / (uint64_t) cells);
    return thresholds;
}

void newsprintHalftoneColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float cellSize,
                            int oversample, int type, int spotFunctionIndex, int angleDegrees)
{
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    if (width <= 0 || height <= 0 || source.isEmpty() || destination.isEmpty())
        return;

    HalftoneScreen screen(cellSize, oversample, spotFunctionIndex);
    const bool tabulated = screen.tabulate((int64_t) width * height);
    const ChannelScreens screens = channelScreens(type, angleDegrees);

    // Each pixel reads only its own source pixel and the screen, so the rows may go in bands,
    // in place too.
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int i = first; i < end; ++i)
        {
            const uint8_t* in = source.getLinePointer(i);
            uint8_t* out = destination.getLinePointer(i);
            HalftoneScreen::RowWalk walks[3] = { { screen, i, screens.angles[0] }, { screen, i, screens.angles[1] },
                                                 { screen, i, screens.angles[2] } };
            for (int j = 0; j < width; ++j, in += 4, out += 4)
            {
                const uint8_t alpha = in[0];
                const uint8_t values[3] = { in[1], in[2], in[3] };
                size_t positions[3];
                positions[0] = walks[0].positionOf(j);
                for (size_t c = 1; c < 3; ++c)
                    positions[c] = screens.shared ? positions[0] : walks[c].positionOf(j);

                out[0] = alpha;
                if (tabulated)
                {
                    for (size_t c = 0; c < 3; ++c)
                        out[c + 1] = screen.shareAt(positions[c], values[c]);
                    continue;
                }
                int sums[3] = { 0, 0, 0 };
                if (screens.shared)
                    screen.accumulate(positions[0], values, 3, sums);
                else
                    for (size_t c = 0; c < 3; ++c)
                        screen.accumulate(positions[c], values + c, 1, sums + c);
                for (int c = 0; c < 3; ++c)
                    out[c + 1] = screen.share(sums[c]);
            }
        }
    });
}

void thresholdByPattern(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                        const SxImageAlphaByte& pattern)
{
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    if (pattern.isEmpty() || source.isEmpty() || destination.isEmpty())
        return;

    constexpr int smoothQuality = 3;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source.getLinePointer(y);
        uint8_t* out = destination.getLinePointer(y);
        const auto py = (float) std::min(y, pattern.height - 1);
        for (int x = 0; x < width; ++x, in += 4, out += 4)
        {
            const uint8_t d = pattern.getInterpolatedPixel((float) std::min(x, pattern.width - 1), py, smoothQuality);
            out[0] = in[0];
            for (int c = 1; c < 4; ++c)
                out[c] = d < in[c] ? 255 : 0;
        }
    }
}
