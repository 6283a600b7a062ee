#pragma once
// Seeded value noise for the generated textures: the same bytes on every build and library.
#include <cmath>
#include <cstdint>

namespace generatedNoise
{
    inline uint32_t hashBits(uint32_t v) noexcept
    {
        v ^= v >> 16;
        v *= 0x21f0aaadu;
        v ^= v >> 15;
        v *= 0x735a2d97u;
        v ^= v >> 15;
        return v;
    }

    // The lattice's values (lattice(i, j) at whole i, j) smoothly interpolated at (x, y).
    template <typename Lattice>
    double smoothLattice(double x, double y, Lattice lattice) noexcept
    {
        const int x0 = (int) std::floor(x), y0 = (int) std::floor(y);
        const double fx = x - x0, fy = y - y0;
        const double sx = fx * fx * (3.0 - 2.0 * fx), sy = fy * fy * (3.0 - 2.0 * fy);
        const double top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
        const double bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
        return top + (bottom - top) * sy;
    }

    // Value noise on an integer lattice of the seed, smoothly interpolated, in 0 … 1.
    struct ValueNoise
    {
        uint32_t seed;

        double lattice(int x, int y) const noexcept
        {
            return (double) hashBits(seed ^ hashBits((uint32_t) x * 0x8da6b343u ^ hashBits((uint32_t) y * 0xd8163841u)))
                   / 4294967296.0;
        }

        double at(double x, double y) const noexcept
        {
            return smoothLattice(x, y, [this](int i, int j) { return lattice(i, j); });
        }

        // Octaves halving in size and weight from a cell of `cell` pixels.
        double fractal(double x, double y, double cell, int octaves) const noexcept
        {
            double sum = 0.0, weight = 1.0, total = 0.0;
            for (int o = 0; o < octaves; ++o, weight *= 0.5, cell *= 0.5)
            {
                sum += weight * ValueNoise { seed + (uint32_t) o * 7919u }.at(x / cell, y / cell);
                total += weight;
            }
            return sum / total;
        }
    };
}
