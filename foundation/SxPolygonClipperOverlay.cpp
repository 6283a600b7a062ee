#include "SxPolygonClipperOverlay.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace polygon_overlay
{
namespace
{
    enum Owner : int { subjectOwner = 0, clipOwner = 1 };

    Point operator-(const Point& a, const Point& b) noexcept { return { a.x - b.x, a.y - b.y }; }
    double cross(const Point& a, const Point& b) noexcept { return a.x * b.y - a.y * b.x; }
    double dot(const Point& a, const Point& b) noexcept { return a.x * b.x + a.y * b.y; }
    double squaredDistance(const Point& a, const Point& b) noexcept { return dot(a - b, a - b); }

    struct Edge
    {
        Point a, b;
        int owner = subjectOwner;
    };

    // A point where an edge is to be cut, at parameter t along it.
    struct Cut
    {
        int edge = 0;
        double t = 0.0;
        Point point;
    };

    // A distinct piece of boundary between two welded vertices (lo < hi), with how many input
    // edges of each polygon run along it.
    struct Piece
    {
        int lo = 0, hi = 0;
        int count[2] = { 0, 0 };
    };

    bool isInsideResult(int operation, bool inSubject, bool inClip) noexcept
    {
        switch (operation)
        {
            case ClipOperation::difference:   return inSubject && !inClip;
            case ClipOperation::intersection: return inSubject && inClip;
            case ClipOperation::exclusiveOr:  return inSubject != inClip;
            default:                          return inSubject || inClip;
        }
    }

    //==============================================================================
    // Gives every point within the tolerance of an earlier one that earlier point's index,
    // through a grid of cells several tolerances wide: most points need only their own cell.
    class VertexWelder
    {
    public:
        VertexWelder(const Point& gridOrigin, double weldDistance)
            : origin(gridOrigin), tolerance(weldDistance), cellSize(weldDistance * 8.0) {}

        int indexOf(const Point& p)
        {
            const double x = p.x - origin.x, y = p.y - origin.y, limit = tolerance * tolerance;
            for (int64_t cy = cellOf(y - tolerance); cy <= cellOf(y + tolerance); ++cy)
                for (int64_t cx = cellOf(x - tolerance); cx <= cellOf(x + tolerance); ++cx)
                {
                    const auto found = cells.find({ cx, cy });
                    if (found == cells.end())
                        continue;
                    for (int index : found->second)
                        if (squaredDistance(points[(size_t) index], p) <= limit)
                            return index;
                }
            points.push_back(p);
            cells[{ cellOf(x), cellOf(y) }].push_back((int) points.size() - 1);
            return (int) points.size() - 1;
        }

        const std::vector<Point>& getPoints() const noexcept { return points; }

    private:
        struct KeyHash
        {
            // splitmix64's finaliser: neighbouring cells spread over all buckets.
            size_t operator()(const std::pair<int64_t, int64_t>& k) const noexcept
            {
                uint64_t h = (uint64_t) k.first * 0x9E3779B97F4A7C15ULL + (uint64_t) k.second;
                h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
                h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
                return (size_t) (h ^ (h >> 31));
            }
        };

        int64_t cellOf(double offset) const noexcept { return (int64_t) std::floor(offset / cellSize); }

        Point origin;
        double tolerance, cellSize;
        std::vector<Point> points;
        std::unordered_map<std::pair<int64_t, int64_t>, std::vector<int>, KeyHash> cells;
    };

    //==============================================================================
    // The even-odd inside states of both polygons on each side of every piece, from one sweep
    // upward through the scan beams between consecutive vertex heights. Pieces meet only at
    // their ends, so the order of the pieces across a beam never changes inside it: the active
    // list changes only where pieces start and end, and the face on the left (−x) of a piece
    // is the face on the right of the piece before it. A horizontal piece takes the face above
    // it from the active piece just left of its middle.
    class ParitySweep
    {
    public:
        // Bit 0 the subject, bit 1 the clip; left and right looking from lo to hi.
        struct Sides
        {
            uint8_t left = 0, right = 0;
        };

        ParitySweep(const std::vector<Point>& vertexList, const std::vector<Piece>& pieceList)
            : vertices(vertexList), pieces(pieceList), spans(pieceList.size()), measured(pieceList.size(), 0),
              active(Order { this })
        {
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                Point a = vertices[(size_t) pieces[i].lo], b = vertices[(size_t) pieces[i].hi];
                if (b.y < a.y)
                    std::swap(a, b);
                spans[i] = { a, b, a.y == b.y ? 0.0 : (b.x - a.x) / (b.y - a.y) };
            }
        }

        std::vector<Sides> run()
        {
            std::vector<int> starts, ends, horizontals;
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                auto& list = isHorizontal((int) i) ? horizontals : starts;
                list.push_back((int) i);
                if (!isHorizontal((int) i))
                    ends.push_back((int) i);
            }
            const auto byBottom = [this](int l, int r) { return spans[(size_t) l].bottom.y < spans[(size_t) r].bottom.y; };
            const auto byTop = [this](int l, int r) { return spans[(size_t) l].top.y < spans[(size_t) r].top.y; };
            std::sort(starts.begin(), starts.end(), byBottom);
            std::sort(horizontals.begin(), horizontals.end(), byBottom);
            std::sort(ends.begin(), ends.end(), byTop);

            std::vector<double> heights;
            for (const auto& span : spans)
                heights.insert(heights.end(), { span.bottom.y, span.top.y });
            std::sort(heights.begin(), heights.end());
            heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

            handles.resize(pieces.size());
            size_t nextStart = 0, nextEnd = 0, nextHorizontal = 0;
            for (double height : heights)
            {
                sweepY = height;
                for (; nextEnd < ends.size() && spans[(size_t) ends[nextEnd]].top.y == height; ++nextEnd)
                    active.erase(handles[(size_t) ends[nextEnd]]);
                const size_t first = nextStart;
                while (nextStart < starts.size() && spans[(size_t) starts[nextStart]].bottom.y == height)
                    ++nextStart;
                insertStarting(starts.begin() + (std::ptrdiff_t) first, starts.begin() + (std::ptrdiff_t) nextStart);
                for (; nextHorizontal < horizontals.size() && spans[(size_t) horizontals[nextHorizontal]].bottom.y == height; ++nextHorizontal)
                    measureAbove(horizontals[nextHorizontal]);
            }
            return sides();
        }

    private:
        struct Span
        {
            Point bottom, top;
            double dx = 0.0; // x change per unit of y
        };

        struct Order
        {
            const ParitySweep* sweep;
            bool operator()(int l, int r) const noexcept { return sweep->isBefore(l, r); }
        };

        static constexpr int probe = -1;

        bool isHorizontal(int i) const noexcept { return spans[(size_t) i].bottom.y == spans[(size_t) i].top.y; }

        uint8_t oddMask(int i) const noexcept
        {
            const auto& count = pieces[(size_t) i].count;
            return (uint8_t) ((count[0] & 1) | ((count[1] & 1) << 1));
        }

        // The face on the right (+x) of an active piece.
        uint8_t rightOf(int i) const noexcept { return measured[(size_t) i] ^ oddMask(i); }

        double xAtSweep(int i) const noexcept
        {
            if (i == probe)
                return probeX;
            const auto& span = spans[(size_t) i];
            if (span.bottom.y == sweepY)
                return span.bottom.x;
            if (span.top.y == sweepY)
                return span.top.x;
            return span.bottom.x + (sweepY - span.bottom.y) * span.dx;
        }

        // Left to right at the sweep height; pieces leaving one vertex by their slope.
        bool isBefore(int l, int r) const noexcept
        {
            const double xl = xAtSweep(l), xr = xAtSweep(r);
            if (xl != xr)
                return xl < xr;
            if (l == probe || r == probe)
                return l == probe && r != probe;
            const double dl = spans[(size_t) l].dx, dr = spans[(size_t) r].dx;
            return dl != dr ? dl < dr : l < r;
        }

        // Pieces starting at the sweep height, taken left to right so that each one's left
        // neighbour is already measured.
        void insertStarting(std::vector<int>::iterator begin, std::vector<int>::iterator end)
        {
            std::sort(begin, end, [this](int l, int r) { return isBefore(l, r); });
            for (auto i = begin; i != end; ++i)
            {
                const auto placed = active.insert(*i).first;
                handles[(size_t) *i] = placed;
                measured[(size_t) *i] = placed == active.begin() ? 0 : rightOf(*std::prev(placed));
            }
        }

        // For a horizontal piece, the face above it (+y).
        void measureAbove(int i)
        {
            probeX = (spans[(size_t) i].bottom.x + spans[(size_t) i].top.x) * 0.5;
            const auto after = active.lower_bound(probe);
            measured[(size_t) i] = after == active.begin() ? 0 : rightOf(*std::prev(after));
        }

        std::vector<Sides> sides() const
        {
            std::vector<Sides> result(pieces.size());
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                const Point a = vertices[(size_t) pieces[i].lo], b = vertices[(size_t) pieces[i].hi];
                // The measured face (−x, or above for a horizontal piece) lies on the left of
                // a piece running upward, or of a horizontal one running toward +x.
                const bool measuredOnLeft = isHorizontal((int) i) ? b.x > a.x : b.y > a.y;
                const uint8_t other = measured[i] ^ oddMask((int) i);
                result[i] = measuredOnLeft ? Sides { measured[i], other } : Sides { other, measured[i] };
            }
            return result;
        }

        const std::vector<Point>& vertices;
        const std::vector<Piece>& pieces;
        std::vector<Span> spans;
        std::vector<uint8_t> measured; // the face on the −x side, or above a horizontal piece
        double sweepY = 0.0, probeX = 0.0;
        std::set<int, Order> active;
        std::vector<std::set<int, Order>::iterator> handles;
    };

    //==============================================================================
    class Overlay
    {
    public:
        Overlay(int operationCode, const ClipPolygon& subject, const ClipPolygon& clip) : operation(operationCode)
        {
            addEdges(subject, subjectOwner);
            addEdges(clip, clipOwner);
            chooseTolerance();
        }

        std::vector<Ring> run()
        {
            if (edges.empty())
                return {};
            findCuts();
            buildPieces();
            findBoundary();
            return traceRings();
        }

    private:
        void addEdges(const ClipPolygon& polygon, Owner owner)
        {
            for (int c = 0; c < polygon.contourCount; ++c)
            {
                const auto& contour = polygon.contours[c];
                for (int i = 0; i < contour.vertexCount; ++i)
                {
                    const auto& from = contour.vertices[i];
                    const auto& to = contour.vertices[(i + 1) % contour.vertexCount];
                    if (from.x != to.x || from.y != to.y)
                        edges.push_back({ { from.x, from.y }, { to.x, to.y }, owner });
                }
            }
        }

        // Welding and on-edge tests work within a few thousand units of rounding of the
        // coordinates' size, far below any distance that matters in pixels.
        void chooseTolerance()
        {
            if (edges.empty())
                return;
            Point low = edges[0].a, high = edges[0].a;
            for (const auto& e : edges)
                for (const auto& p : { e.a, e.b })
                {
                    low = { std::min(low.x, p.x), std::min(low.y, p.y) };
                    high = { std::max(high.x, p.x), std::max(high.y, p.y) };
                }
            const double extent = std::max(high.x - low.x, high.y - low.y);
            const double magnitude = std::max({ std::abs(low.x), std::abs(low.y), std::abs(high.x), std::abs(high.y) });
            tolerance = std::max(extent * 1.0e-11, magnitude * 1.0e-14);
            origin = low;
        }

        //==============================================================================
        // Every pair of edges whose x ranges meet is tested once, in order of their left ends.
        void findCuts()
        {
            std::vector<int> order(edges.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = (int) i;
            const auto minX = [this](int i) { return std::min(edges[(size_t) i].a.x, edges[(size_t) i].b.x); };
            const auto maxX = [this](int i) { return std::max(edges[(size_t) i].a.x, edges[(size_t) i].b.x); };
            std::sort(order.begin(), order.end(), [&](int l, int r) { return minX(l) < minX(r); });

            for (size_t i = 0; i < order.size(); ++i)
            {
                const double reach = maxX(order[i]) + tolerance;
                for (size_t j = i + 1; j < order.size() && minX(order[j]) <= reach; ++j)
                    if (yRangesMeet(edges[(size_t) order[i]], edges[(size_t) order[j]]))
                        cutPair(order[i], order[j]);
            }
        }

        bool yRangesMeet(const Edge& e, const Edge& f) const noexcept
        {
            return std::min(e.a.y, e.b.y) <= std::max(f.a.y, f.b.y) + tolerance
                && std::min(f.a.y, f.b.y) <= std::max(e.a.y, e.b.y) + tolerance;
        }

        void cutPair(int ei, int fi)
        {
            const Edge& e = edges[(size_t) ei];
            const Edge& f = edges[(size_t) fi];
            // Ends lying on the other edge: touching vertices and shared stretches.
            bool touching = false;
            for (const auto& end : { f.a, f.b })
                touching |= cutAtPointOnEdge(end, ei);
            for (const auto& end : { e.a, e.b })
                touching |= cutAtPointOnEdge(end, fi);
            if (!touching)
                cutAtCrossing(ei, fi);
        }

        // True when the point lies on the edge, a vertex of it included; cuts the edge there
        // when the point lies between its ends.
        bool cutAtPointOnEdge(const Point& p, int edgeIndex)
        {
            const Edge& e = edges[(size_t) edgeIndex];
            const double limit = tolerance * tolerance;
            if (squaredDistance(p, e.a) <= limit || squaredDistance(p, e.b) <= limit)
                return true;
            const Point d = e.b - e.a;
            const double t = dot(p - e.a, d) / dot(d, d);
            if (t <= 0.0 || t >= 1.0)
                return false;
            const Point foot { e.a.x + t * d.x, e.a.y + t * d.y };
            if (squaredDistance(p, foot) > limit)
                return false;
            cuts.push_back({ edgeIndex, t, p });
            return true;
        }

        void cutAtCrossing(int ei, int fi)
        {
            const Edge& e = edges[(size_t) ei];
            const Edge& f = edges[(size_t) fi];
            const Point de = e.b - e.a, df = f.b - f.a;
            const double d1 = cross(df, e.a - f.a), d2 = cross(df, e.b - f.a);
            const double d3 = cross(de, f.a - e.a), d4 = cross(de, f.b - e.a);
            const auto opposite = [](double p, double q) { return (p < 0.0 && q > 0.0) || (p > 0.0 && q < 0.0); };
            if (!opposite(d1, d2) || !opposite(d3, d4))
                return;
            const double t = d1 / (d1 - d2);
            const Point crossing { e.a.x + t * de.x, e.a.y + t * de.y };
            // Both edges are cut at the very same point, so the pieces meet exactly.
            cuts.push_back({ ei, t, crossing });
            cuts.push_back({ fi, d3 / (d3 - d4), crossing });
        }

        //==============================================================================
        void buildPieces()
        {
            std::sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r)
                      { return l.edge != r.edge ? l.edge < r.edge : l.t < r.t; });

            VertexWelder welder(origin, tolerance);
            std::map<std::pair<int, int>, int> pieceOf;
            size_t nextCut = 0;
            for (size_t e = 0; e < edges.size(); ++e)
            {
                int previous = welder.indexOf(edges[e].a);
                const auto addPieceTo = [&](int vertex)
                {
                    if (vertex != previous)
                        addPiece(pieceOf, previous, vertex, edges[e].owner);
                    previous = vertex;
                };
                for (; nextCut < cuts.size() && cuts[nextCut].edge == (int) e; ++nextCut)
                    addPieceTo(welder.indexOf(cuts[nextCut].point));
                addPieceTo(welder.indexOf(edges[e].b));
            }
            vertices = welder.getPoints();
        }

        void addPiece(std::map<std::pair<int, int>, int>& pieceOf, int from, int to, int owner)
        {
            const auto key = std::make_pair(std::min(from, to), std::max(from, to));
            auto found = pieceOf.find(key);
            if (found == pieceOf.end())
            {
                found = pieceOf.emplace(key, (int) pieces.size()).first;
                pieces.push_back({ key.first, key.second, { 0, 0 } });
            }
            ++pieces[(size_t) found->second].count[owner];
        }

        //==============================================================================
        void findBoundary()
        {
            const auto sides = ParitySweep(vertices, pieces).run();
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                const bool insideLeft = isInsideResult(operation, sides[i].left & 1, sides[i].left & 2);
                const bool insideRight = isInsideResult(operation, sides[i].right & 1, sides[i].right & 2);
                if (insideLeft && !insideRight)
                    boundary.push_back({ pieces[i].lo, pieces[i].hi });
                else if (insideRight && !insideLeft)
                    boundary.push_back({ pieces[i].hi, pieces[i].lo });
            }
        }

        //==============================================================================
        // At each vertex the walk takes the outgoing boundary edge with the sharpest left
        // turn, which keeps it on the one face to its left.
        std::vector<Ring> traceRings() const
        {
            std::vector<std::vector<int>> outgoing(vertices.size());
            for (size_t i = 0; i < boundary.size(); ++i)
                outgoing[(size_t) boundary[i].first].push_back((int) i);

            std::vector<int> next(boundary.size(), -1);
            for (size_t i = 0; i < boundary.size(); ++i)
                next[i] = sharpestLeftTurn(boundary[i], outgoing[(size_t) boundary[i].second]);

            std::vector<Ring> rings;
            std::vector<bool> used(boundary.size(), false);
            for (size_t start = 0; start < boundary.size(); ++start)
            {
                if (used[start])
                    continue;
                Ring ring;
                for (int e = (int) start; e >= 0 && !used[(size_t) e]; e = next[(size_t) e])
                {
                    used[(size_t) e] = true;
                    ring.points.push_back(vertices[(size_t) boundary[(size_t) e].first]);
                }
                removeStraightVertices(ring.points);
                if (ring.points.size() < 3)
                    continue;
                ring.hole = signedArea(ring.points) < 0.0;
                rings.push_back(std::move(ring));
            }
            return rings;
        }

        int sharpestLeftTurn(const std::pair<int, int>& incoming, const std::vector<int>& candidates) const
        {
            const Point in = vertices[(size_t) incoming.second] - vertices[(size_t) incoming.first];
            int best = -1;
            double bestTurn = 0.0;
            for (int candidate : candidates)
            {
                const auto& out = boundary[(size_t) candidate];
                const Point d = vertices[(size_t) out.second] - vertices[(size_t) out.first];
                const double turn = std::atan2(cross(in, d), dot(in, d));
                if (best < 0 || turn > bestTurn)
                {
                    best = candidate;
                    bestTurn = turn;
                }
            }
            return best;
        }

        // Drops the vertices that lie on the straight line through their neighbours, in one
        // pass: each removal may make its predecessor straight, then the seam is closed.
        void removeStraightVertices(std::vector<Point>& ring) const
        {
            std::vector<Point> kept;
            kept.reserve(ring.size());
            for (const auto& point : ring)
            {
                kept.push_back(point);
                while (kept.size() >= 3 && isStraightThrough(kept[kept.size() - 3], kept[kept.size() - 2], kept.back()))
                    kept.erase(kept.end() - 2);
            }
            size_t first = 0;
            for (bool removed = true; removed && kept.size() - first >= 3;)
            {
                const size_t last = kept.size() - 1;
                removed = true;
                if (isStraightThrough(kept[last - 1], kept[last], kept[first]))
                    kept.pop_back();
                else if (isStraightThrough(kept[last], kept[first], kept[first + 1]))
                    ++first;
                else
                    removed = false;
            }
            ring.assign(kept.begin() + (std::ptrdiff_t) first, kept.end());
        }

        bool isStraightThrough(const Point& before, const Point& here, const Point& after) const noexcept
        {
            const Point span = after - before;
            const double length = std::sqrt(dot(span, span));
            if (length <= tolerance)
                return false;
            return std::abs(cross(span, here - before)) / length <= tolerance && dot(here - before, after - here) >= 0.0;
        }

        static double signedArea(const std::vector<Point>& ring) noexcept
        {
            double twice = 0.0;
            for (size_t i = 0; i < ring.size(); ++i)
                twice += cross(ring[i], ring[(i + 1) % ring.size()]);
            return twice * 0.5;
        }

        const int operation;
        double tolerance = 0.0;
        Point origin;
        std::vector<Edge> edges;
        std::vector<Cut> cuts;
        std::vector<Point> vertices;
        std::vector<Piece> pieces;
        std::vector<std::pair<int, int>> boundary; // directed, inside on the left
    };
}

std::vector<Ring> overlay(int operation, const ClipPolygon& subject, const ClipPolygon& clip)
{
    return Overlay(operation, subject, clip).run();
}
}
