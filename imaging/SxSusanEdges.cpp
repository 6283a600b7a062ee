/*
 * Finds edges in an 8-bit mask and writes them out as a black and white image. Both entry points
 * build a SusanDetector and call computeResponse, then suppressNonMaxima; the order is fixed, as
 * the second reads the responses the first stored and sets the marks. susanEdgesAlpha goes on to
 * thin, which reads both arrays and edits the marks, and then overwrites its input with edges at
 * 0. susanEdgeResponse37 uses the larger disc and a caller's threshold, skips thinning and writes
 * edges as 255 into a second image.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxOutlines.h"

// SUSAN edge detection after Smith and Brady: the USAN area of each pixel (how many of its
// neighbours share its brightness, by a smooth table) gives the edge response; non-maximum
// suppression across the edge direction and a thinning pass leave one-pixel edges.

namespace
{
    struct Offset
    {
        int dx, dy;
    };

    // Edge points carry small marks (1 … 7); everything else is "no edge".
    constexpr uint8_t noEdge = 100;
    bool isEdge(uint8_t mark) noexcept { return mark < 8; }

    // exp(−(d / 20)⁶) · 100 for brightness differences d of −256 … 256.
    const std::array<int, 513>& brightnessTable()
    {
        // Built once, on first use. The result is truncated: d = 0 gives 100, 10 gives 98, 20
        // gives 36, and from about 30 on it is 0. Byte differences stay within ±255, so an index
        // of d + 256 is in range.
        static const std::array<int, 513> table = [] {
            std::array<int, 513> t {};
            for (int d = -256; d <= 256; ++d)
            {
                const double r = std::pow((double) d / 20.0, 2.0);
                t[(size_t) (d + 256)] = (int) (uint8_t) (100.0 * std::exp(-r * r * r));
            }
            return t;
        }();
        return table;
    }

    // The 3 × 3 window and the 37-pixel disc of radius about 3.4, without their centres.
    std::vector<Offset> windowOffsets(int radius)
    {
        std::vector<Offset> offsets;
        for (int dy = -radius; dy <= radius; ++dy)
        {
            // Half widths of the rows: 1 throughout for radius 1, which leaves 8 offsets. For
            // radius 3 the rows hold 3, 5, 7, 7, 7, 5 and 3 cells, 37 in all and 36 without the
            // centre.
            const int half = radius == 1 ? 1 : (std::abs(dy) == 3 ? 1 : std::abs(dy) == 2 ? 2 : 3);
            for (int dx = -half; dx <= half; ++dx)
                if (dx != 0 || dy != 0)
                    offsets.push_back({ dx, dy });
        }
        return offsets;
    }

    // The published constants of the two windows.
    struct SusanWindow
    {
        int radius;
        int threshold;          // the geometric threshold: 730 for 3 × 3, 2650 for the disc
        int gravityMinimum;     // USAN sizes above it may use the centre of gravity
        double gravityDistance; // ... when it lies farther than this share of the USAN size
        // Compares with the responses two steps away as well as one, which demands a wider peak.
        bool twoStepSuppression;
    };

    // Keeps a reference to the mask, which must outlive the detector and stay unchanged until the
    // passes are done. Responses and marks are row by row in the mask's size, one entry per pixel.
    class SusanDetector
    {
    public:
        SusanDetector(const SxImageAlphaByte& mask, const SusanWindow& window)
            : in(mask), w(mask.width), h(mask.height), setting(window), offsets(windowOffsets(window.radius)),
              table(brightnessTable()), response((size_t) w * (size_t) h, 0), marks((size_t) w * (size_t) h, noEdge)
        {
        }

        void computeResponse()
        {
            const int r = setting.radius;
            // Pixels nearer to the border than the radius are left out, as their window would
            // reach outside; their response stays 0.
            for (int y = r; y < h - r; ++y)
                for (int x = r; x < w - r; ++x)
                {
                    // Starts at 100 for the pixel itself, which is not among the offsets. A flat
                    // area sums to 900 in the 3 × 3 window, above 730, so it gives no response;
                    // beside a straight, strong step six of nine cells match, 600, and the
                    // response is 130.
                    int n = 100;
                    for (const Offset& o : offsets)
                        n += similarity(x, y, o);
                    if (n <= setting.threshold)
                        response[index(x, y)] = setting.threshold - n;
                }
        }

        void suppressNonMaxima()
        {
            // One more than the radius, so the neighbours compared also had their response
            // computed. Only marks are written here, so the order in which pixels are visited does
            // not affect the outcome.
            const int margin = setting.radius + 1;
            for (int y = margin; y < h - margin; ++y)
                for (int x = margin; x < w - margin; ++x)
                    if (response[index(x, y)] > 0)
                        suppressAt(x, y);
        }

        void thin();

        const std::vector<uint8_t>& edgeMarks() const noexcept { return marks; }

    private:
        const SxImageAlphaByte& in;
        // Must stay declared before response and marks, whose sizes are computed from these
        // members during construction.
        const int w, h;
        const SusanWindow setting;
        const std::vector<Offset> offsets;
        const std::array<int, 513>& table;
        std::vector<int> response;
        std::vector<uint8_t> marks;

        size_t index(int x, int y) const noexcept { return (size_t) y * (size_t) w + (size_t) x; }
        int value(int x, int y) const noexcept { return in.data[index(x, y)]; }
        int& r(int x, int y) noexcept { return response[index(x, y)]; }
        uint8_t& mark(int x, int y) noexcept { return marks[index(x, y)]; }

        // Does no bounds check: callers keep x and y at least the window's radius away from the
        // border.
        int similarity(int x, int y, const Offset& o) const noexcept
        {
            return table[(size_t) (value(x, y) - value(x + o.dx, y + o.dy) + 256)];
        }

        // a is the step in rows, b in columns. One side is compared strictly and the other not, so
        // of two equal neighbours exactly one can win: with 130 on both sides of a vertical step,
        // the right pixel is kept.
        bool isLocalMaximum(int x, int y, int a, int b) noexcept
        {
            const int m = r(x, y);
            bool maximum = m > r(x + b, y + a) && m >= r(x - b, y - a);
            if (setting.twoStepSuppression)
                maximum = maximum && m > r(x + 2 * b, y + 2 * a) && m >= r(x - 2 * b, y - 2 * a);
            return maximum;
        }

        void suppressAt(int x, int y)
        {
            // Recovers the sum n of computeResponse, since the response was stored as threshold −
            // n.
            const int usan = setting.threshold - r(x, y);
            if (usan > setting.gravityMinimum)
            {
                // The direction from the USAN's centre of gravity, when it lies clearly off the pixel.
                int gx = 0, gy = 0;
                for (const Offset& o : offsets)
                {
                    const int c = similarity(x, y, o);
                    gx += c * o.dx, gy += c * o.dy;
                }
                // The centre of gravity is (gx, gy) / usan; multiplying the limit by usan avoids
                // the division. Beside a vertical step in the 3 × 3 window gx is ±300, gy 0 and
                // usan 600, so 300 > 240 and this branch decides.
                if (std::sqrt((float) (gx * gx + gy * gy)) > (float) (setting.gravityDistance * usan))
                {
                    float z = gx == 0 ? 1000000.0f : (float) gy / (float) gx;
                    const int sign = z < 0.0f ? -1 : 1;
                    z = std::abs(z);
                    int a = 0, b = 1;
                    if (z > 2.0f)
                        a = 1, b = 0;
                    else if (z >= 0.5f)
                        a = sign > 0 ? 1 : -1, b = 1;
                    if (isLocalMaximum(x, y, a, b))
                        mark(x, y) = 1;
                    // Leaves even when the pixel is no maximum, so the second moments cannot
                    // overrule this direction.
                    return;
                }
            }
            // Otherwise from the second moments of the USAN.
            int xx = 0, yy = 0, xy = 0;
            for (const Offset& o : offsets)
            {
                const int c = similarity(x, y, o);
                xx += c * o.dx * o.dx, yy += c * o.dy * o.dy, xy += c * o.dx * o.dy;
            }
            // A USAN stretched along x means a horizontal line, so the comparison runs across it.
            // A one-pixel horizontal line in the 3 × 3 window gives xx = 200 and yy = 0, hence up
            // and down.
            const float z = yy == 0 ? 1000000.0f : (float) xx / (float) yy;
            int a = 0, b = 1;
            if (z > 2.0f)
                a = 1, b = 0;
            else if (z >= 0.5f)
                a = xy > 0 ? -1 : 1, b = 1;
            if (isLocalMaximum(x, y, a, b))
                mark(x, y) = 2;
        }

        int edgeNeighbours(int x, int y) noexcept
        {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && isEdge(mark(x + dx, y + dy)))
                        ++n;
            return n;
        }

        // A scan position to step back to (the scan then moves on by one column from it).
        struct Jump
        {
            bool wanted = false;
            int dx = 0, dy = 0;
        };
        Jump extendLine(int x, int y);
        Jump straightenOrTrim(int x, int y);
        Jump removeIfRedundant(int x, int y);
    };

    // A lone end point grows towards the strongest response opposite its one neighbour.
    SusanDetector::Jump SusanDetector::extendLine(int x, int y)
    {
        // Responses of the 3 × 3 cells, numbered row by row from 0 at the top left to 8 at the
        // bottom right, with 4, the point itself, at 0.
        std::array<int, 9> l {};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                l[(size_t) ((dy + 1) * 3 + dx + 1)] = (dx == 0 && dy == 0) ? 0 : r(x + dx, y + dy);

        // Per neighbour position: the cells cleared and the weights 2, 3, 4 of the far side.
        struct Weights
        {
            // The cleared cells are the existing neighbour and the two beside it, so the line
            // cannot grow back along itself; the cell straight opposite gets 4.
            int clear[3], two[2], three[2], four;
        };
        static const Weights byNeighbour[8] = {
            { { 0, 1, 3 }, { 2, 6 }, { 5, 7 }, 8 }, { { 1, 0, 2 }, { 3, 5 }, { 6, 8 }, 7 },
            { { 2, 1, 5 }, { 0, 8 }, { 3, 7 }, 6 }, { { 3, 0, 6 }, { 1, 7 }, { 2, 8 }, 5 },
            { { 5, 2, 8 }, { 1, 7 }, { 0, 6 }, 3 }, { { 6, 3, 7 }, { 0, 8 }, { 1, 5 }, 2 },
            { { 7, 6, 8 }, { 3, 5 }, { 0, 2 }, 1 }, { { 8, 5, 7 }, { 6, 2 }, { 1, 3 }, 0 },
        };
        // Cell numbers in the same order as byNeighbour, with the centre 4 left out; the two
        // tables must stay in step.
        static const int neighbourCell[8] = { 0, 1, 2, 3, 5, 6, 7, 8 };
        for (int k = 0; k < 8; ++k)
        {
            const int cell = neighbourCell[k];
            if (!isEdge(mark(x + cell % 3 - 1, y + cell / 3 - 1)))
                continue;
            const Weights& wt = byNeighbour[k];
            for (int c : wt.clear)
                l[(size_t) c] = 0;
            for (int c : wt.two)
                l[(size_t) c] *= 2;
            for (int c : wt.three)
                l[(size_t) c] *= 3;
            l[(size_t) wt.four] *= 4;
            break;
        }

        int best = 0, a = 0, b = 0;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (l[(size_t) (row * 3 + column)] > best)
                    best = l[(size_t) (row * 3 + column)], a = row, b = column;
        // With no positive response on the far side the line ends here. On a tie the first cell in
        // reading order wins, because the comparison is strict.
        if (best <= 0)
            return {};
        const uint8_t current = mark(x, y);
        // The mark counts growth: a detected point gives 4, then 5, then 6, and thin does not
        // extend from 6, so an end grows by at most three pixels in a row.
        mark(x + b - 1, y + a - 1) = current < 4 ? 4 : (uint8_t) (current + 1);
        // A point added above or to the left has been passed already.
        if (a + a + b < 3)
            return { true, b - 2, a - 1 };
        return {};
    }

    // Two neighbours: a point that bends a line out of its row is moved back into it, and an
    // odd right angle is cut.
    SusanDetector::Jump SusanDetector::straightenOrTrim(int x, int y)
    {
        const auto on = [&](int dx, int dy) { return isEdge(mark(x + dx, y + dy)) ? 1 : 0; };
        const int b00 = on(-1, -1), b02 = on(1, -1), b20 = on(-1, 1), b22 = on(1, 1);
        // Exactly two diagonal neighbours on the same side; opposite corners form a straight
        // diagonal line and are left alone. mx, my is the cell between the two.
        if (b00 + b02 + b20 + b22 == 2 && ((b00 | b22) & (b02 | b20)))
        {
            int mx, my;
            if (b00)
                b02 ? (mx = 0, my = -1) : (mx = -1, my = 0);
            else
                b02 ? (mx = 1, my = 0) : (mx = 0, my = 1);
            // A marked point has a positive response, also when it was grown or moved, so the
            // division below is well defined.
            const int centre = r(x, y);
            if ((float) r(x + mx, y + my) / (float) centre > 0.7f)
            {
                // The three cells beyond the target must be empty, or the moved point would touch
                // another line.
                const bool rowClear = mx == 0 && !on(0, 2 * my) && !on(-1, 2 * my) && !on(1, 2 * my);
                const bool columnClear = my == 0 && !on(2 * mx, 0) && !on(2 * mx, 1) && !on(2 * mx, -1);
                if (rowClear || columnClear)
                {
                    mark(x, y) = noEdge;
                    mark(x + mx, y + my) = 3;
                }
            }
            return {};
        }
        const int b01 = on(0, -1), b12 = on(1, 0), b21 = on(0, 1), b10 = on(-1, 0);
        // Two side neighbours at a right angle, with at least one arm going on diagonally outward.
        // The two arms touch at their corners, so the line stays connected without the point.
        const bool rightAngle = b01 + b12 + b21 + b10 == 2 && ((b10 | b12) & (b01 | b21))
                             && ((b01 & (on(-1, -2) | on(1, -2))) | (b10 & (on(-2, -1) | on(-2, 1)))
                                 | (b12 & (on(2, -1) | on(2, 1))) | (b21 & (on(-1, 2) | on(1, 2))));
        if (!rightAngle)
            return {};
        mark(x, y) = noEdge;
        return { true, -2, -1 };
    }

    // More neighbours: the point goes when removing it cannot break the line's connectivity.
    SusanDetector::Jump SusanDetector::removeIfRedundant(int x, int y)
    {
        const auto on = [&](int dx, int dy) { return isEdge(mark(x + dx, y + dy)) ? 1 : 0; };
        const int b01 = on(0, -1), b12 = on(1, 0), b21 = on(0, 1), b10 = on(-1, 0);
        if (b01 + b12 + b21 + b10 <= 1)
            return {};
        const int p1 = on(-1, -1) | b01, p2 = on(1, -1) | b12, p3 = on(1, 1) | b21, p4 = on(-1, 1) | b10;
        // Counts the separate groups of edge points around the pixel. North, north-east and east
        // give 2 − 1 = 1, and the point goes; north-west, north and south give 2, and removing the
        // point would part them.
        if ((p1 + p2 + p3 + p4) - ((b01 & p2) + (b12 & p3) + (b21 & p4) + (b10 & p1)) >= 2)
            return {};
        mark(x, y) = noEdge;
        return { true, -2, -1 };
    }

    void SusanDetector::thin()
    {
        // The passes look up to two cells away and may grow a point one cell outside the scanned
        // area; a margin of 4 keeps this inside the image. Images under 9 pixels in either
        // direction are left as they are.
        const int margin = 4;
        for (int y = margin; y < h - margin; ++y)
            for (int x = margin; x < w - margin; ++x)
            {
                if (!isEdge(mark(x, y)))
                    continue;
                const int n = edgeNeighbours(x, y);
                Jump jump;
                if (n == 0)
                    mark(x, y) = noEdge;
                else if (n == 1 && mark(x, y) < 6)
                    jump = extendLine(x, y);
                else if (n == 2)
                    jump = straightenOrTrim(x, y);
                else if (n > 2)
                    jump = removeIfRedundant(x, y);
                if (jump.wanted)
                {
                    // Changes the loop variables themselves, so the rest of the earlier row and
                    // the rows after it are scanned again with the new marks. A jump of −2, −1
                    // from x = 7, y = 9 resumes at x = 6, y = 8.
                    y = std::max(y + jump.dy, margin);
                    x = std::max(x + jump.dx, margin);
                }
            }
    }

    constexpr SusanWindow smallWindow { 1, 730, 250, 0.4, false };
    constexpr SusanWindow discWindow { 3, 2650, 600, 0.9, true };
}

void susanEdgesAlpha(SxImageAlphaByte& mask)
{
    // Such an image has no room for the window and is returned unchanged, not cleared.
    if (mask.isEmpty() || mask.width < 3 || mask.height < 3)
        return;
    SusanDetector detector(mask, smallWindow);
    detector.computeResponse();
    detector.suppressNonMaxima();
    detector.thin();
    const std::vector<uint8_t>& marks = detector.edgeMarks();
    // Writing begins once the passes are done, because the detector reads its brightness from this
    // same mask. The outer two rows and columns cannot hold marks and become 255.
    for (size_t i = 0; i < marks.size(); ++i)
        mask.data[i] = isEdge(marks[i]) ? 0 : 255;
}

void susanEdgeResponse37(const SxImageAlphaByte& mask, SxImageAlphaByte& edges, int threshold)
{
    // On a size mismatch edges keeps its old content.
    if (mask.isEmpty() || edges.width != mask.width || edges.height != mask.height)
        return;
    // The disc of radius 3 fits nowhere, so the result is filled with 0, meaning no edge.
    if (mask.width < 7 || mask.height < 7)
    {
        std::fill(edges.data, edges.data + (size_t) edges.width * (size_t) edges.height, 0);
        return;
    }
    SusanWindow window = discWindow;
    // Replaces the disc's default of 2650. A higher value lets larger USANs respond and so admits
    // weaker edges; the detector copies the window, so it has to be set before construction.
    window.threshold = threshold;
    SusanDetector detector(mask, window);
    detector.computeResponse();
    detector.suppressNonMaxima();
    const std::vector<uint8_t>& marks = detector.edgeMarks();
    for (size_t i = 0; i < marks.size(); ++i)
        edges.data[i] = isEdge(marks[i]) ? 255 : 0;
}
