#include <algorithm>
#include <cstring>
#include <vector>
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"

// The scan-line polygon fill. Edges are integer lines stepped with an error term; each edge's
// x on a scan line has a closed form (below), so lines outside the mask cost nothing: the
// work and memory depend on the edges and the mask rows, not on how far the path reaches.

namespace
{
    int64_t ceilDivide(int64_t numerator, int64_t positiveDenominator) noexcept
    {
        return numerator >= 0 ? (numerator + positiveDenominator - 1) / positiveDenominator
                              : -((-numerator) / positiveDenominator);
    }

    struct ScanEdge
    {
        int64_t xTop, yTop, yEnd, dx, dy; // dy > 0

        // x after stepping from yTop to y one line at a time: x += dx / dy, error += 2·(dx mod dy),
        // and one more step towards dx whenever the error leaves −dy … dy. The error stays in
        // (−dy, dy] (or [−dy, dy) for falling x), which fixes the number of extra steps.
        int64_t xAt(int64_t y) const noexcept
        {
            const int64_t lines = y - yTop;
            const int64_t remainder = dx % dy;
            const int64_t x = xTop + lines * (dx / dy);
            if (remainder == 0)
                return x;
            const int64_t extraSteps = ceilDivide(2 * lines * std::abs(remainder) - dy, 2 * dy);
            return remainder > 0 ? x + extraSteps : x - extraSteps;
        }

        // dx/dy of this edge below that of the other, exactly.
        bool hasSmallerSlopeThan(const ScanEdge& other) const noexcept { return dx * other.dy < other.dx * dy; }
    };

    // The edges of the closed path, in the order the scan picks them up: by upper line, and
    // within a line the edge met last first.
    std::vector<ScanEdge> buildEdgeTable(const Path& path)
    {
        std::vector<ScanEdge> edges;
        const int count = path.size();
        edges.reserve((size_t) count);
        for (int i = count - 1; i >= 0; --i)
        {
            const auto& a = path.getReference(i);
            const auto& b = path.getReference((i + 1) % count);
            const int64_t ya = truncToInt(a.y), yb = truncToInt(b.y);
            if (ya == yb)
                continue;
            const auto& upper = ya < yb ? a : b;
            const auto& lower = ya < yb ? b : a;
            const int64_t xTop = truncToInt(upper.x), xEnd = truncToInt(lower.x);
            const int64_t yTop = juce::jmin(ya, yb), yEnd = juce::jmax(ya, yb);
            edges.push_back({ xTop, yTop, yEnd, xEnd - xTop, yEnd - yTop });
        }
        std::stable_sort(edges.begin(), edges.end(),
                         [](const ScanEdge& p, const ScanEdge& q) { return p.yTop < q.yTop; });
        return edges;
    }

    class ScanLineFill
    {
    public:
        ScanLineFill(std::vector<ScanEdge> edgeTable, SxImageAlphaByte& target, uint8_t fillValue)
            : edges(std::move(edgeTable)), mask(target), value(fillValue)
        {
        }

        void run()
        {
            // Edges that start above the mask still decide the order of the active list.
            while (next < edges.size() && edges[next].yTop < 0)
                moveTo(edges[next].yTop);

            int64_t lastLine = -1;
            for (const auto& e : edges)
                lastLine = juce::jmax(lastLine, e.yEnd);
            lastLine = juce::jmin(lastLine, (int64_t) mask.height - 1);

            for (int64_t y = 0; y <= lastLine; ++y)
            {
                moveTo(y);
                fillSpans(y);
            }
        }

    private:
        // Drops the edges that end on line y, then adds the edges that start there.
        void moveTo(int64_t y)
        {
            active.erase(std::remove_if(active.begin(), active.end(), [y](const ScanEdge* e) { return e->yEnd <= y; }),
                         active.end());
            for (; next < edges.size() && edges[next].yTop == y; ++next)
                insertSorted(&edges[next], y);
        }

        // Before the first edge further right, or as far right with a steeper slope.
        void insertSorted(const ScanEdge* edge, int64_t y)
        {
            const int64_t x = edge->xAt(y);
            auto position = std::find_if(active.begin(), active.end(), [&](const ScanEdge* other)
            {
                const int64_t otherX = other->xAt(y);
                return otherX > x || (otherX == x && edge->hasSmallerSlopeThan(*other));
            });
            active.insert(position, edge);
        }

        // Pairs of active edges bound the spans; the pixels under the edges stay as they are.
        void fillSpans(int64_t y)
        {
            uint8_t* row = mask.getLinePointer((int) y);
            for (size_t i = 0; i + 1 < active.size(); i += 2)
            {
                const int64_t first = juce::jmax(active[i]->xAt(y) + 1, (int64_t) 0);
                const int64_t last = juce::jmin(active[i + 1]->xAt(y) - 1, (int64_t) mask.width - 1);
                if (first <= last)
                    std::memset(row + first, value, (size_t) (last - first + 1));
            }
        }

        std::vector<ScanEdge> edges;
        size_t next = 0;
        std::vector<const ScanEdge*> active;
        SxImageAlphaByte& mask;
        const uint8_t value;
    };

    bool sameXY(const PathPoint& a, const PathPoint& b) noexcept
    {
        return a.x == b.x && a.y == b.y;
    }
}

void fillPathIntoMask(Path& path, SxImageAlphaByte& mask, uint8_t value)
{
    if (path.isEmpty())
        return;
    if (!sameXY(path.getFirst(), path.getLast()))
        path.add(path.getFirst());
    if (mask.data == nullptr)
        return;

    ScanLineFill(buildEdgeTable(path), mask, value).run();
}
