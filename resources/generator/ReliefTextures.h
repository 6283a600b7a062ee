#pragma once
// Grey relief textures of the oil and portrait styles: canvas weaves and fields of brush strokes
// whose bristles leave ridges. All wrap at their edges (a tile joins itself without a seam) and
// are made reliefTextureDensity times finer than the scale the styles draw them at
// (foundation/SxReliefTextureDensity.h), so a full-size picture gets a texel per pixel. Light
// means raised. Fixed seeds make every build write the same bytes.
#include <cstdint>
#include <random>
#include <vector>
#include "BundleWriter.h"

namespace reliefTextures
{
    // A grey field of heights that wraps at its edges.
    class WrappedField
    {
    public:
        WrappedField(int width, int height, double ground = 0.0);

        int width() const noexcept { return w; }
        int height() const noexcept { return h; }
        double& at(int x, int y) noexcept { return values[index(x, y)]; }
        double at(int x, int y) const noexcept { return values[index(x, y)]; }

        // Each value the mean of its (2r + 1)² neighbours, wrapping; passes of it come close to
        // a Gaussian.
        void boxBlur(int radius, int passes);
        // The field stretched between its 0.1 % and 99.9 % heights (a few extremes do not
        // flatten the rest) onto the grey levels low … high, as a grey PNG. The reliefs light
        // the differences of neighbouring levels: a narrow range is a shallow relief.
        Bytes toPng(int low = 0, int high = 255) const;

    private:
        size_t index(int x, int y) const noexcept
        {
            const int wx = ((x % w) + w) % w, wy = ((y % h) + h) % h;
            return (size_t) wy * (size_t) w + (size_t) wx;
        }

        int w, h;
        std::vector<double> values;
    };

    // Value noise that repeats every `period` lattice cells on both axes, smoothly interpolated,
    // in 0 … 1.
    struct PeriodicNoise
    {
        uint32_t seed;
        int period;

        double at(double x, double y) const noexcept;
    };

    // A brush stroke: its start, direction (radians) and curvature (1 / radius, signed; 0 is
    // straight), length and width in texels, bristles across it and how much paint it carries.
    struct Stroke
    {
        double x, y, angle, curvature, length, width;
        int bristles;
        double load;
    };

    // Lays the stroke over the field: its paint covers what lies beneath, each bristle leaving a
    // rounded ridge of its own height and ending at its own place, so the stroke's end frays.
    void paintStroke(WrappedField& field, const Stroke& stroke, std::mt19937& random);

    // A plain weave: warp and weft threads of `threadSpacing` texels, over and under in turn,
    // each thread a little uneven in place and thickness, with the odd thick slub. `unevenness`
    // 0 … 1 (canvas low, linen high).
    struct Weave
    {
        int side;
        double threadSpacing, unevenness;
        uint32_t seed;
    };
    WrappedField wovenCanvas(const Weave& weave);

    // Raw engine output only: the standard distributions differ between libraries.
    inline double unitDraw(std::mt19937& random) { return (double) random() / 4294967296.0; }
}
