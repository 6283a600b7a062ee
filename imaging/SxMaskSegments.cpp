#include "SxMaskSegments.h"
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "SxImageAlphaByte.h"

namespace
{
    constexpr int lineThreshold = 100; // mask values above it are line

    // A length or step in whole pixels, at least `low` and no more than the mask's longer side
    // (further reaches find nothing more, and would only size the search buffers).
    int pixelsWithin(float value, int low, const SxImageAlphaByte& mask) noexcept
    {
        const float longest = (float) std::max(mask.width, mask.height);
        return value >= (float) low ? (int) std::min(value, longest) : low;
    }

    // Calls visit(x, y) for every pixel of the integer line, both ends included, until it
    // returns false; answers whether the walk finished.
    template <typename Visit>
    bool walkLine(int x0, int y0, int x1, int y1, Visit&& visit)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;)
        {
            if (!visit(x0, y0))
                return false;
            if (x0 == x1 && y0 == y1)
                return true;
            const int e2 = 2 * error;
            if (e2 >= dy)
            {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx)
            {
                error += dx;
                y0 += sy;
            }
        }
    }

    // The state of one segment search, reused from seed to seed so that only the pixels a
    // search touched need clearing.
    class SegmentSearch
    {
    public:
        SegmentSearch(const SxImageAlphaByte& lineMask, float minimumLength, float maximumLength, float neighbourStep)
            : mask(lineMask),
              step(pixelsWithin(neighbourStep, 1, lineMask)),
              reach(pixelsWithin(maximumLength * 0.7f, 0, lineMask)),
              minimumOffset(pixelsWithin(minimumLength * 0.7f, 0, lineMask)),
              visited((size_t) lineMask.width * (size_t) lineMask.height, 0),
              covered(visited.size(), 0)
        {
        }

        bool isLine(int x, int y) const noexcept { return mask.getLinePointer(y)[x] > lineThreshold; }
        bool isCovered(int x, int y) const noexcept { return covered[index(x, y)] != 0; }

        // The segment from the seed, if there is one; its pixels become covered.
        void searchFrom(int sx, int sy, std::vector<SxSegment>& segments)
        {
            grow(sx, sy);
            const PathPoint seed((float) sx, (float) sy);
            for (const auto& [x, y] : candidatesFarthestFirst(sx, sy))
            {
                const PathPoint end((float) x, (float) y);
                if (isLineAboveThreshold(seed, end, lineThreshold, mask))
                {
                    segments.emplace_back(seed, end);
                    walkLine(sx, sy, x, y, [this](int px, int py) { covered[index(px, py)] = 1; return true; });
                    break;
                }
            }
            for (const auto& [x, y] : collected)
                visited[index(x, y)] = 0;
        }

    private:
        size_t index(int x, int y) const noexcept { return (size_t) y * (size_t) mask.width + (size_t) x; }

        // Breadth-first growth over line pixels, stopped by the first one outside the square.
        void grow(int sx, int sy)
        {
            collected.clear();
            collected.emplace_back(sx, sy);
            visited[index(sx, sy)] = 1;
            const int offsets[4][2] = { { step, 0 }, { -step, 0 }, { 0, step }, { 0, -step } };
            for (size_t head = 0; head < collected.size(); ++head)
            {
                const auto [x, y] = collected[head];
                for (const auto& o : offsets)
                {
                    const int nx = x + o[0], ny = y + o[1];
                    if (!mask.contains(nx, ny) || visited[index(nx, ny)] != 0 || !isLine(nx, ny))
                        continue;
                    visited[index(nx, ny)] = 1;
                    collected.emplace_back(nx, ny);
                    if (std::abs(nx - sx) > reach || std::abs(ny - sy) > reach)
                        return;
                }
            }
        }

        // The collected pixels far enough from the seed, farthest (|dx| + |dy|) first, in
        // collection order among equals: a counting sort, as the distances are small.
        const std::vector<std::pair<int, int>>& candidatesFarthestFirst(int sx, int sy)
        {
            const int largest = std::max(2 * reach, 0);
            keys.clear();
            startOf.assign((size_t) largest + 2, 0u);
            for (const auto& [x, y] : collected)
            {
                const int dx = std::abs(x - sx), dy = std::abs(y - sy);
                const bool usable = (dx > minimumOffset || dy > minimumOffset) && dx < reach && dy < reach;
                // Farthest first: the key counts down from the largest distance.
                const int key = usable ? largest - (dx + dy) : -1;
                keys.push_back(key);
                if (key >= 0)
                    ++startOf[(size_t) key + 1];
            }
            for (size_t k = 1; k < startOf.size(); ++k)
                startOf[k] += startOf[k - 1];

            ordered.resize(startOf.back());
            for (size_t i = 0; i < collected.size(); ++i)
                if (keys[i] >= 0)
                    ordered[(size_t) startOf[(size_t) keys[i]]++] = collected[i];
            return ordered;
        }

        const SxImageAlphaByte& mask;
        const int step, reach, minimumOffset;
        std::vector<uint8_t> visited, covered;
        std::vector<std::pair<int, int>> collected, ordered;
        std::vector<int> keys;
        std::vector<size_t> startOf;
    };
}

bool isLineAboveThreshold(const PathPoint& start, const PathPoint& end, int threshold, const SxImageAlphaByte& mask)
{
    return walkLine((int) start.x, (int) start.y, (int) end.x, (int) end.y,
                    [&](int x, int y) { return mask.contains(x, y) && mask.getLinePointer(y)[x] >= threshold; });
}

void extractMaskSegments(const SxImageAlphaByte& mask, std::vector<SxSegment>& segments, float minimumLength,
                         float maximumLength, float gridStep, float neighbourStep)
{
    if (mask.isEmpty())
        return;

    const int step = pixelsWithin(gridStep, 1, mask);
    SegmentSearch search(mask, minimumLength, maximumLength, neighbourStep);
    for (int y = 0; y < mask.height; y += step)
        for (int x = 0; x < mask.width; x += step)
            if (search.isLine(x, y) && !search.isCovered(x, y))
                search.searchFrom(x, y, segments);
}
