#pragma once
#include <cstdint>

// A 16-bit hash of an integer lattice coordinate: the key is a XOR b, of which only the low
// 16 bits count. All of the program's value noise is built on it.
int32_t noiseLatticeHash16(uint32_t a, uint32_t b) noexcept;

// Multi-octave value noise. A plain record held by its caller: configure with init, then the
// setters (each rebuilds the octave tables), then sample.
struct FractalNoise
{
    static constexpr int maxOctaves = 8;

    float seed = 0.0f;        // an integer stored as a float
    float persistence = 0.5f; // amplitude factor from one octave to the next
    float period = 10.0f;     // in sample units
    float wavelength = 1.0f;  // lattice cell of the first octave, in sample units
    int32_t octaveCells[maxOctaves] {};
    float octaveAmplitude[maxOctaves] {}; // the used octaves' weights sum to 1
    float octaveFrequency[maxOctaves] {}; // sample coordinate to lattice coordinate
    int32_t octaveCount = 4;

    // Defaults with the seed, tables built.
    FractalNoise& init(int32_t newSeed) noexcept;
    // Only stores the seed: the tables do not depend on it.
    void setSeed(int32_t newSeed) noexcept;
    void setPeriod(float newPeriod) noexcept;
    void setPersistence(float newPersistence) noexcept;
    void setWavelength(float newWavelength) noexcept;
    // Limited to maxOctaves, the size of the tables.
    void setOctaveCount(int32_t count) noexcept;
    void rebuildOctaves() noexcept;

    // Two-dimensional fractal value noise in [0, 1]; 0 without octaves.
    float sample(float x, float y) const noexcept;
    // The lattice corners each octave used last. Neighbouring samples mostly fall in the same
    // cells, so a kernel that walks pixels reuses them; one cache serves one noise, unchanged.
    struct CellCache
    {
        int32_t cellX[maxOctaves] {}, cellY[maxOctaves] {};
        float corners[maxOctaves][4] {};
        bool filled[maxOctaves] {};
    };
    // Equals sample(x, y) exactly.
    float sample(float x, float y, CellCache& cache) const noexcept;
    // Repeats in y every period units.
    float sampleTiledY(float x, float y) const noexcept;
    // Sum of the octaves' absolute deviations from the middle.
    float sampleTurbulence(float x, float y) const noexcept;
    // sample at a position displaced by sample itself; modes 1 and 5 shift both axes, mode 2
    // replaces y; any other mode gives 0.
    float sampleWarped(float x, float y, int32_t mode) const noexcept;
    // One octave of one-dimensional value noise in [0, 1], independent of the octave tables.
    float sample1D(float x) const noexcept;

private:
    int usedOctaves() const noexcept;
    int latticeValue(int x, int y) const noexcept;
    template <typename Corner>
    float blendCell(float fx, float fy, Corner corner) const noexcept;
    // The octaves summed as sample does, each octave's cell blended from cellValue(octave,
    // cellX, cellY, dx, dy).
    template <typename CellValue>
    float sumOctaves(float x, float y, CellValue cellValue) const noexcept;
};
