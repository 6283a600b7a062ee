/*
 * Reads tone curves at one input or as a whole 256-entry table. A point list first gains its flat
 * ends, then a ToneSpline takes it over and computes the second derivatives once; evaluate finds
 * the interval that holds x and reads that cubic piece on a grid of 1/255 steps. The single-value
 * functions build a spline on each call, while the table shares one across its entries.
 */
#include "SxToneCurveLookup.h"
#include <algorithm>
#include "SxToneAdjust.h"

namespace
{
    constexpr float levelStep = 1.0f / 255.0f;
    constexpr int tableSize = 256;

    // Interval tests differ between the list and the four-point forms at the right end.
    enum class RightEnd
    {
        inclusive,
        exclusive
    };

    PathPoint endPoint(float x, float y) noexcept { return PathPoint(x, y, 1.0f); }

    // An empty list stays empty, which evaluate reads as the identity. A lone point (0.5, 0.3)
    // becomes (0, 0.3), (0.5, 0.3), (1, 0.3), a constant curve.
    std::vector<PathPoint> withFlatEnds(std::vector<PathPoint> points)
    {
        if (points.empty())
            return points;
        if (points.front().x != 0.0f)
            points.insert(points.begin(), endPoint(0.0f, points.front().y));
        if (points.back().x != 1.0f)
            points.push_back(endPoint(1.0f, points.back().y));
        return points;
    }

    // A prepared curve: its points and the spline's second derivatives at them.
    class ToneSpline
    {
    public:
        explicit ToneSpline(std::vector<PathPoint> preparedPoints) : points(std::move(preparedPoints))
        {
            std::vector<juce::Point<float>> knots;
            knots.reserve(points.size());
            for (const auto& p : points)
                knots.emplace_back(p.x, p.y);
            secondDerivatives = splineSecondDerivatives(knots);
        }

        float evaluate(float x, RightEnd rightEnd) const noexcept
        {
            if (points.size() < 2)
                return points.empty() ? std::clamp(x, 0.0f, 1.0f) : std::clamp(points.back().y, 0.0f, 1.0f);

            for (size_t i = 0; i + 1 < points.size(); ++i)
            {
                const float x0 = points[i].x, x1 = points[i + 1].x;
                // On a knot shared by two pieces the inclusive test picks the left piece, the
                // exclusive test the right one. In the exclusive form x = 1 matches no piece and
                // takes the last point's y after the loop.
                const bool inside = x >= x0 && (rightEnd == RightEnd::inclusive ? x <= x1 : x < x1);
                if (inside)
                    return std::clamp(onGrid(i, x), 0.0f, 1.0f);
            }
            return std::clamp(points.back().y, 0.0f, 1.0f);
        }

    private:
        // The spline piece i read at the first grid level from its start that reaches x.
        float onGrid(size_t i, float x) const noexcept
        {
            const PathPoint& a = points[i];
            const PathPoint& b = points[i + 1];
            float g = a.x;
            // The grid counts from a.x: with a.x = 0.25 and x = 0.3, g stops after 13 steps at
            // about 0.301.
            while (x > g && g <= b.x)
            {
                // Far from 0 … 1 the step no longer moves a float: stop there rather than spin.
                const float next = g + levelStep;
                if (next == g)
                    break;
                g = next;
            }

            const float h = b.x - a.x;
            // Either no grid level is left before the piece ends, or two points share one x;
            // returning here keeps h = 0 out of the division.
            if (g > b.x || h <= 0.0f)
                return b.y;

            const float t = (g - a.x) / h, s = 1.0f - t;
            return ((t * t * t - t) * secondDerivatives[i + 1] + (s * s * s - s) * secondDerivatives[i]) * h * h / 6.0f
                   + b.y * t + a.y * s;
        }

        std::vector<PathPoint> points;
        // Matches points index for index, but is empty below two points, so evaluate has to return
        // before indexing it.
        std::vector<float> secondDerivatives;
    };
}

float evaluateToneCurve(float x, const std::vector<PathPoint>& points)
{
    return ToneSpline(withFlatEnds(points)).evaluate(x, RightEnd::inclusive);
}

float evaluateToneCurve4(float x, PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3)
{
    return ToneSpline(withFlatEnds({ p0, p1, p2, p3 })).evaluate(x, RightEnd::exclusive);
}

std::vector<int> buildToneCurveTable(const std::vector<PathPoint>& points)
{
    std::vector<int> table(tableSize);
    if (points.empty())
    {
        for (int i = 0; i < tableSize; ++i)
            table[(size_t) i] = i;
        return table;
    }

    std::vector<PathPoint> clamped = points;
    for (auto& p : clamped)
        p.x = std::clamp(p.x, 0.0f, 1.0f);

    // One spline for all 256 levels: the curve is the same at every entry.
    const ToneSpline spline(withFlatEnds(std::move(clamped)));
    // The clamp in evaluate keeps entries within 0 … 255; a curve value of 0.5 gives 127.5 and is
    // stored as 127.
    for (int i = 0; i < tableSize; ++i)
        table[(size_t) i] = (int) (spline.evaluate((float) i / 255.0f, RightEnd::inclusive) * 255.0f);
    return table;
}
