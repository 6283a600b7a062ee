/*
 * Makes tiling height fields and turns them into grey PNGs. paintStroke lays one brush stroke over
 * whatever a field already holds, while wovenCanvas computes a whole field from two crossing
 * families of threads; boxBlur softens a field and toPng stretches it to a grey range. The blur
 * and the noises wrap their indices so that opposite edges join. Random values come from a
 * generator in a fixed order, so adding, removing or reordering a draw changes everything drawn
 * after it.
 */
#include "ReliefTextures.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "ImageEncoding.h"
#include "ValueNoise.h"

namespace reliefTextures
{
    namespace
    {
        constexpr double pi = 3.141592653589793;

        // Eases from 0 at edge0 to 1 at edge1, flat at both ends: a quarter of the way gives
        // 0.156, halfway 0.5. The edges must differ, as their distance is the divisor.
        double smoothstep(double edge0, double edge1, double x) noexcept
        {
            const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
            return t * t * (3.0 - 2.0 * t);
        }

        // One pass of a running mean along one axis, wrapping.
        void boxPass(std::vector<double>& values, int length, int lines, size_t step, size_t lineStep, int radius)
        {
            // The results overwrite the field in place while the running sum still needs the old
            // values, so each line is copied first.
            std::vector<double> line((size_t) length);
            const double scale = 1.0 / (2.0 * radius + 1.0);
            for (int l = 0; l < lines; ++l)
            {
                double* first = values.data() + (size_t) l * lineStep;
                for (int i = 0; i < length; ++i)
                    line[(size_t) i] = first[(size_t) i * step];
                // The remainder of a negative number is negative in C++, hence the second step: −1
                // in a line of 8 becomes 7.
                const auto wrapped = [&](int i) { return line[(size_t) (((i % length) + length) % length)]; };
                double sum = 0.0;
                for (int i = -radius; i <= radius; ++i)
                    sum += wrapped(i);
                for (int i = 0; i < length; ++i)
                {
                    first[(size_t) i * step] = sum * scale;
                    // Moves the window on by one sample, so the cost does not grow with the
                    // radius: with radius 2, going from sample 0 to 1 adds sample 3 and drops
                    // sample −2.
                    sum += wrapped(i + radius + 1) - wrapped(i - radius);
                }
            }
        }

        // Where a texel lies in a stroke's own frame: u along its centre line from the start, v
        // across it (to its left).
        struct StrokeFrame
        {
            explicit StrokeFrame(const Stroke& s)
                : stroke(s), dx(std::cos(s.angle)), dy(std::sin(s.angle)), nx(-dy), ny(dx)
            {
                // An almost straight stroke would have a centre of curvature over a million texels
                // away, so it is treated as a line.
                curved = std::abs(s.curvature) > 1e-6;
                if (curved)
                {
                    // The centre lies one radius, 1 / curvature, along the normal; a negative
                    // curvature puts it on the other side, and the stroke bends that way.
                    cx = s.x + nx / s.curvature;
                    cy = s.y + ny / s.curvature;
                }
            }

            void coordinates(double x, double y, double& u, double& v) const noexcept
            {
                if (! curved)
                {
                    const double rx = x - stroke.x, ry = y - stroke.y;
                    u = rx * dx + ry * dy;
                    v = rx * nx + ry * ny;
                    return;
                }
                // The cross and dot products of the two radii give the signed angle from the start
                // to the texel, and dividing by the curvature turns it into arc length. The angle
                // stays within half a turn either way: at curvature 0.01, u runs from about −314
                // to 314.
                const double rx = x - cx, ry = y - cy, ax = stroke.x - cx, ay = stroke.y - cy;
                u = std::atan2(ax * ry - ay * rx, ax * rx + ay * ry) / stroke.curvature;
                // The sign keeps v positive on the normal's side whichever way the stroke bends:
                // at curvature 0.01 the radius is 100, and a texel 97 from the centre has v = 3.
                v = (stroke.curvature > 0.0 ? 1.0 : -1.0) * (1.0 / std::abs(stroke.curvature) - std::hypot(rx, ry));
            }

            // The centre line's point at distance t from the start.
            void point(double t, double& x, double& y) const noexcept
            {
                if (! curved)
                {
                    x = stroke.x + dx * t;
                    y = stroke.y + dy * t;
                    return;
                }
                // Turns the start's radius about the centre by the angle that t covers, the
                // reverse of what coordinates does for u.
                const double a = stroke.curvature * t, ax = stroke.x - cx, ay = stroke.y - cy;
                x = cx + ax * std::cos(a) - ay * std::sin(a);
                y = cy + ax * std::sin(a) + ay * std::cos(a);
            }

            // Only a reference, so the stroke has to outlive the frame.
            const Stroke& stroke;
            // The order matters: members are initialised as declared, and nx and ny are made from
            // dy and dx.
            double dx, dy, nx, ny, cx = 0.0, cy = 0.0;
            bool curved = false;
        };

        // The height is a factor on the paint; start and end are distances along the stroke in
        // texels.
        struct Bristle
        {
            double height, start, end;
        };

        // A bristle's rounded ridge across its width (0 … 1): sin(π q)^0.6, from a table.
        double ridgeProfile(double q) noexcept
        {
            static const std::vector<double> table = [] {
                // 256 steps need 257 points, so that the last step has an end to interpolate
                // towards.
                std::vector<double> t(257);
                for (size_t i = 0; i < t.size(); ++i)
                    t[i] = std::pow(std::sin(pi * (double) i / 256.0), 0.6);
                return t;
            }();
            const double at = std::clamp(q, 0.0, 1.0) * 256.0;
            // Capped for q = 1, which lands on 256: step 255 with a fraction of 1 reads the final
            // point without going past it.
            const auto i = std::min((size_t) at, (size_t) 255);
            return table[i] + (table[i + 1] - table[i]) * (at - (double) i);
        }

        // Each bristle's height and ends; neighbours clump a little.
        std::vector<Bristle> drawBristles(const Stroke& stroke, std::mt19937& random)
        {
            // At least one bristle, since paintStroke indexes up to size − 1.
            std::vector<Bristle> bristles((size_t) std::max(stroke.bristles, 1));
            // Values in braces are evaluated left to right, so each bristle always draws its
            // height, start and end in that order.
            for (Bristle& b : bristles)
                b = { 0.5 + 0.5 * unitDraw(random), 0.08 * stroke.length * unitDraw(random),
                      stroke.length * (0.72 + 0.28 * unitDraw(random)) };
            std::vector<Bristle> clumped = bristles;
            // Reads the untouched heights, so the smoothing does not creep along the brush: 0.5,
            // 1, 0.5 makes the middle one 0.75. The outermost bristles keep theirs.
            for (size_t i = 1; i + 1 < bristles.size(); ++i)
                clumped[i].height = (bristles[i - 1].height + 2.0 * bristles[i].height + bristles[i + 1].height) * 0.25;
            return clumped;
        }

        // Whole texels with both ends included; a stroke near an edge gives values outside the
        // tile.
        struct Box
        {
            int left, top, right, bottom;
        };

        // Follows the centre line through 17 points rather than just its ends, because a bent
        // stroke can bulge well beyond them; reach adds the stroke's half width.
        Box boundsOf(const StrokeFrame& frame, double reach)
        {
            double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
            for (int i = 0; i <= 16; ++i)
            {
                double x, y;
                frame.point(frame.stroke.length * i / 16.0, x, y);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            return { (int) std::floor(left - reach), (int) std::floor(top - reach), (int) std::ceil(right + reach),
                     (int) std::ceil(bottom + reach) };
        }

        // How thick a thread is along its length: uneven over 64 texels, with the odd slub of
        // about 32 (the noises repeat once a tile).
        double threadThickness(const PeriodicNoise& lumps, const PeriodicNoise& slubs, double along, double unevenness)
        {
            const double lump = (lumps.at(along / 64.0, 0.5) - 0.5) * 2.0;
            // Noise below 0.78 adds nothing, which keeps slubs rare; from 0.95 on they have their
            // full size.
            const double slub = smoothstep(0.78, 0.95, slubs.at(along / 32.0, 0.5));
            return 1.0 + unevenness * (0.22 * lump + 0.45 * slub);
        }

        // Offset and width are in texels, thickness is a factor on the height and the phase is in
        // radians.
        struct Thread
        {
            double offset, width, thickness, wanderPhase;
        };

        // The offset shifts a thread by up to a quarter of the spacing at unevenness 1. The width
        // varies even at unevenness 0.
        std::vector<Thread> drawThreads(int count, double spacing, double unevenness, std::mt19937& random)
        {
            std::vector<Thread> threads((size_t) count);
            for (Thread& t : threads)
                t = { (unitDraw(random) - 0.5) * 0.5 * spacing * unevenness, spacing * (0.75 + 0.25 * unitDraw(random)),
                      1.0 - 0.3 * unevenness * unitDraw(random), unitDraw(random) * 2.0 * pi };
            return threads;
        }

        // The height of a thread family at one texel (`across` the threads and `along` them):
        // the nearest thread's rounded section, rising over the crossing threads and dipping
        // under them in turn; the warp (sign 1) is over where the weft (sign −1) is under.
        struct ThreadFamily
        {
            // Refers to the caller's vector, which has to outlive the family.
            const std::vector<Thread>& threads;
            double spacing, wanderAmplitude, sign;
            int side;
            uint32_t seed;
            double unevenness;

            double heightAt(double across, double along) const
            {
                const int count = (int) threads.size();
                const int nearest = (int) std::floor(across / spacing);
                double best = 0.0;
                // Offset and wander can bring a neighbour over this texel, so the threads on both
                // sides are tried as well.
                for (int k = nearest - 1; k <= nearest + 1; ++k)
                {
                    // Only the index wraps; k itself places the centre. With 64 threads, k = −1 is
                    // thread 63 lying half a spacing before the tile's edge, which is how threads
                    // carry on across it.
                    const int i = ((k % count) + count) % count;
                    const Thread& t = threads[(size_t) i];
                    // Whole numbers of waves a side, 3 and 11, bring each thread back to where it
                    // began at the tile's edge.
                    const double wander = wanderAmplitude * (std::sin(2.0 * pi * along / side * 3.0 + t.wanderPhase)
                                                             + 0.6 * std::sin(2.0 * pi * along / side * 11.0 + 2.0 * t.wanderPhase));
                    const double centre = (k + 0.5) * spacing + t.offset + wander;
                    // Runs from −1 to 1 across the thread's width; outside that the thread has no
                    // height here.
                    const double d = (across - centre) / (0.5 * t.width);
                    if (d * d >= 1.0)
                        continue;
                    // The seeds differ by thread, so no two share their lumps. The side has to be
                    // a multiple of 64 for the ends to join: 512 gives 8 lumps along a thread.
                    const PeriodicNoise lumps { seed + 0x100u + (uint32_t) i, side / 64 };
                    const PeriodicNoise slubs { seed + 0x9000u + (uint32_t) i, side / 32 };
                    const double section = std::sqrt(1.0 - d * d);
                    // The cosine reaches 1 or −1 at the middle of each crossing, and odd threads
                    // are flipped. Thread 0 of the warp is therefore over at crossing 0, where
                    // thread 0 of the weft, with the opposite sign, is under. In the height below,
                    // that is a factor of 1 against 0.24.
                    const double over = sign * ((i & 1) != 0 ? -1.0 : 1.0) * std::cos(pi * (along / spacing - 0.5));
                    // Each crossing pulled a little tighter or looser than its neighbours.
                    const int crossing = (((int) std::floor(along / spacing)) % count + count) % count;
                    const double pull = generatedNoise::ValueNoise { seed + 0x777u }.lattice(i, crossing) - 0.5;
                    const double h = section * t.thickness * threadThickness(lumps, slubs, along, unevenness)
                                     * (0.62 + 0.38 * over) * (1.0 + unevenness * 0.8 * pull);
                    // The highest thread wins where neighbours overlap; adding them would raise a
                    // ridge between them.
                    best = std::max(best, h);
                }
                return best;
            }
        };
    }

    //==========================================================================
    WrappedField::WrappedField(int width, int height, double ground)
        : w(width), h(height), values((size_t) width * (size_t) height, ground)
    {
        if (width <= 0 || height <= 0)
            throw std::invalid_argument("empty relief field");
    }

    // A pass along the rows and then one along the columns averages a square, and repeating the
    // pair comes close to a Gaussian blur. A radius or pass count of 0 leaves the field as it is.
    void WrappedField::boxBlur(int radius, int passes)
    {
        for (int p = 0; p < passes && radius > 0; ++p)
        {
            boxPass(values, w, h, 1, (size_t) w, radius);
            boxPass(values, h, w, (size_t) w, 1, radius);
        }
    }

    Bytes WrappedField::toPng(int low, int high) const
    {
        // nth_element reorders what it searches, so it works on a copy.
        std::vector<double> sorted = values;
        const auto quantile = [&](double q) {
            const auto nth = sorted.begin() + (ptrdiff_t) (q * (double) (sorted.size() - 1));
            std::nth_element(sorted.begin(), nth, sorted.end());
            return *nth;
        };
        // The lowest and highest thousandth are left out, so that a few extreme texels don't
        // flatten the contrast of the rest. In a 512 × 512 field these are the values ranked 262
        // and 261880, counted from 0.
        const double bottom = quantile(0.001), top = quantile(0.999);
        // A flat field has no range; dividing by 1 instead turns all of it to low.
        const double range = top > bottom ? top - bottom : 1.0;
        std::vector<uint8_t> grey(values.size());
        // Low and high have to lie within 0 … 255, as the result is stored in a byte. A value
        // halfway between bottom and top, with 20 and 220, becomes 120.
        for (size_t i = 0; i < values.size(); ++i)
            grey[i] = (uint8_t) std::lround(low + std::clamp((values[i] - bottom) / range, 0.0, 1.0) * (high - low));
        return encodeGreyPng(w, h, grey);
    }

    // Lattice indices wrap before the lookup, so cell −1 reads the same value as cell period − 1
    // and the noise repeats every period cells. The period must be above 0.
    double PeriodicNoise::at(double x, double y) const noexcept
    {
        const generatedNoise::ValueNoise noise { seed };
        return generatedNoise::smoothLattice(x, y, [&](int i, int j) {
            return noise.lattice(((i % period) + period) % period, ((j % period) + period) % period);
        });
    }

    // Visits each texel in the stroke's bounds, finds its place in the stroke's frame and blends
    // paint in there. Strokes cover one another, so the order of calls shows in the picture.
    void paintStroke(WrappedField& field, const Stroke& stroke, std::mt19937& random)
    {
        const StrokeFrame frame(stroke);
        const std::vector<Bristle> bristles = drawBristles(stroke, random);
        const double half = stroke.width * 0.5, length = stroke.length;
        const auto n = (double) bristles.size();
        const Box box = boundsOf(frame, half + 1.0);
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
            {
                double u, v;
                frame.coordinates(x + 0.5, y + 0.5, u, v);
                const double a = v / half;
                if (u < 0.0 || u > length || std::abs(a) >= 1.0)
                    continue;
                // Spreads the width over the bristles: with 20 of them, a = 0.53 gives 15.3, which
                // is bristle 15 at 0.3 of its own width.
                const double across = (a + 1.0) * 0.5 * n;
                // Guards against rounding up to n at the very edge.
                const size_t index = std::min((size_t) across, bristles.size() - 1);
                const Bristle& b = bristles[index];
                // The paint thins out towards the sides and the ends, where the bristles part.
                const double cover = smoothstep(b.start, b.start + 0.15 * length, u)
                                     * (1.0 - smoothstep(b.end - 0.3 * length, b.end, u))
                                     * (1.0 - smoothstep(0.55, 1.0, std::abs(a)));
                if (cover <= 0.0)
                    continue;
                const double ridge = ridgeProfile(across - (double) index);
                // More paint where the stroke starts, and a little pushed up along its sides.
                const double body = 0.8 + 0.2 * (1.0 - u / length);
                const double rim = 0.1 * smoothstep(0.5, 0.85, std::abs(a));
                // The grooves between bristles keep 0.6 of the body, so the ridges stand on a
                // layer of paint instead of reaching down to the ground.
                const double height = stroke.load * (body * (0.6 + 0.4 * b.height * ridge) + rim);
                double& here = field.at(x, y);
                // Moves towards the stroke's height instead of adding to it, so overlapping
                // strokes don't pile up: 0.4 under a stroke of 0.8 with cover 0.25 becomes 0.5.
                here += (height - here) * cover;
            }
    }

    WrappedField wovenCanvas(const Weave& weave)
    {
        // An even number of threads a side, so over and under join across the tile's edge.
        const int count = std::max(2, 2 * (int) std::lround(weave.side / weave.threadSpacing / 2.0));
        // The spacing is worked out again from the rounded count so the threads fill the side
        // exactly: side 512 with a wanted spacing of 7 gives 74 threads about 6.92 apart.
        const double spacing = (double) weave.side / count;
        std::mt19937 random(weave.seed);
        // Both families draw from one generator, so the warp has to come before the weft for a
        // seed to give the same cloth.
        const std::vector<Thread> warp = drawThreads(count, spacing, weave.unevenness, random);
        const std::vector<Thread> weft = drawThreads(count, spacing, weave.unevenness, random);
        const double wander = 0.2 * spacing * weave.unevenness;
        const ThreadFamily warps { warp, spacing, wander, 1.0, weave.side, weave.seed, weave.unevenness };
        // A changed seed, because warp and weft threads share the same indices and would otherwise
        // get the same lumps and slubs.
        const ThreadFamily wefts { weft, spacing, wander, -1.0, weave.side, weave.seed ^ 0x5a5a5a5au, weave.unevenness };
        // The fibres of the threads and the size filling the weave's hollows.
        const PeriodicNoise fibres { weave.seed + 7u, weave.side / 2 };
        const PeriodicNoise sizing { weave.seed + 11u, weave.side / 32 };

        WrappedField field(weave.side, weave.side);
        for (int y = 0; y < weave.side; ++y)
            for (int x = 0; x < weave.side; ++x)
            {
                const double cx = x + 0.5, cy = y + 0.5;
                // The warp runs down the tile and the weft across it, so the weft takes the
                // coordinates swapped.
                const double threads = std::max(warps.heightAt(cx, cy), wefts.heightAt(cy, cx));
                const double grain = 0.14 * (fibres.at(cx / 2.0, cy / 2.0) - 0.5);
                const double fill = 0.18 * sizing.at(cx / 32.0, cy / 32.0);
                // The filling shows only where it is higher than the threads. The grain lies over
                // both and can take a value slightly below 0, which toPng's stretch allows for.
                field.at(x, y) = std::max(threads, fill) + grain;
            }
        return field;
    }
}
