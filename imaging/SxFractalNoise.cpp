/*
 * Produces repeatable value noise: a table hash gives each integer lattice point a 16-bit value,
 * and the samplers blend the values around a position. Setup comes first, because init and the
 * setters other than setSeed fill the per-octave tables that the two-dimensional samplers read.
 * Both forms of sample run through sumOctaves and blendCell to latticeValue, one of them keeping
 * corners in a cache held by the caller. The tiled and turbulence variants run their own octave
 * loops, and the warped one calls sample twice. Sampling leaves the noise record itself unchanged.
 */
#include "SxFractalNoise.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Four fixed permutations of 0 … 255. Every noise picture of the program depends on them:
    // never change a value.
    constexpr uint8_t permutations[4][256] = {
    // P0
    {
        211, 49, 87, 153, 162, 229, 50, 233, 76, 21, 178, 205, 224, 11, 1, 133,
        95, 109, 168, 196, 125, 7, 31, 55, 110, 189, 120, 220, 192, 137, 80, 77,
        108, 93, 2, 25, 139, 24, 43, 56, 91, 208, 148, 144, 226, 228, 204, 252,
        13, 190, 83, 246, 98, 122, 99, 44, 73, 34, 67, 46, 216, 195, 245, 147,
        68, 89, 213, 239, 74, 247, 166, 227, 96, 4, 94, 206, 3, 58, 113, 238,
        32, 237, 6, 104, 159, 84, 140, 100, 212, 243, 90, 71, 33, 126, 51, 235,
        236, 161, 28, 254, 134, 132, 223, 155, 150, 106, 234, 193, 210, 175, 9, 214,
        53, 59, 12, 8, 158, 183, 187, 131, 92, 79, 123, 82, 35, 17, 127, 173,
        191, 97, 180, 116, 186, 128, 207, 201, 26, 225, 88, 69, 16, 124, 37, 101,
        176, 66, 129, 244, 62, 249, 70, 199, 42, 38, 217, 57, 251, 160, 152, 145,
        18, 177, 112, 22, 255, 27, 250, 149, 103, 115, 165, 47, 164, 130, 200, 146,
        114, 105, 203, 169, 218, 78, 172, 222, 102, 242, 119, 135, 23, 29, 39, 81,
        197, 163, 232, 171, 86, 61, 241, 219, 45, 194, 240, 85, 10, 154, 0, 248,
        198, 156, 63, 188, 143, 40, 215, 142, 111, 157, 182, 231, 117, 48, 253, 181,
        52, 75, 230, 107, 170, 5, 118, 138, 221, 41, 30, 167, 60, 209, 141, 136,
        179, 174, 72, 54, 15, 202, 36, 65, 64, 19, 151, 121, 185, 20, 184, 14,
    },
    // P1
    {
        142, 36, 229, 236, 51, 185, 89, 116, 4, 125, 176, 183, 225, 231, 13, 129,
        31, 209, 150, 58, 22, 6, 43, 233, 21, 213, 56, 1, 41, 61, 246, 223,
        157, 177, 206, 226, 204, 96, 35, 64, 104, 162, 75, 254, 8, 253, 247, 9,
        147, 42, 194, 250, 115, 189, 218, 182, 235, 20, 167, 53, 180, 166, 144, 139,
        128, 55, 121, 203, 172, 74, 57, 155, 23, 237, 152, 16, 137, 140, 103, 239,
        19, 62, 208, 184, 118, 188, 199, 146, 154, 240, 186, 134, 123, 113, 25, 119,
        178, 68, 224, 110, 98, 187, 171, 148, 190, 78, 17, 99, 161, 143, 220, 30,
        136, 3, 40, 202, 39, 243, 245, 59, 131, 232, 114, 122, 73, 165, 145, 66,
        27, 238, 82, 219, 192, 94, 228, 207, 234, 79, 0, 107, 120, 138, 151, 95,
        45, 84, 32, 65, 52, 47, 196, 106, 198, 72, 111, 2, 77, 67, 248, 158,
        195, 252, 81, 102, 211, 24, 193, 71, 44, 48, 7, 215, 181, 149, 38, 169,
        221, 76, 179, 34, 18, 230, 201, 5, 11, 88, 15, 127, 86, 14, 49, 12,
        241, 83, 133, 108, 170, 164, 197, 91, 97, 101, 135, 205, 60, 105, 124, 54,
        175, 242, 214, 63, 26, 10, 126, 251, 33, 50, 132, 168, 28, 173, 227, 163,
        159, 153, 249, 217, 85, 80, 156, 70, 141, 69, 100, 93, 37, 191, 212, 244,
        130, 160, 174, 92, 222, 112, 216, 117, 109, 255, 29, 87, 90, 200, 210, 46,
    },
    // P2
    {
        14, 189, 160, 196, 252, 105, 25, 192, 210, 248, 142, 81, 40, 251, 140, 161,
        247, 188, 158, 22, 180, 59, 126, 110, 169, 195, 162, 11, 111, 31, 109, 77,
        79, 91, 98, 217, 90, 114, 171, 73, 176, 129, 181, 43, 80, 67, 172, 148,
        220, 24, 85, 144, 153, 197, 58, 74, 135, 130, 118, 155, 89, 63, 179, 167,
        44, 238, 154, 163, 100, 141, 8, 15, 35, 104, 207, 122, 60, 13, 94, 149,
        164, 82, 66, 29, 121, 71, 86, 112, 206, 38, 51, 240, 20, 186, 202, 175,
        115, 2, 219, 99, 173, 228, 53, 16, 128, 124, 205, 131, 9, 32, 159, 236,
        3, 203, 222, 216, 119, 4, 178, 184, 5, 146, 55, 231, 253, 213, 103, 108,
        227, 70, 92, 230, 101, 214, 242, 250, 68, 75, 88, 232, 201, 28, 243, 33,
        254, 198, 106, 97, 62, 64, 165, 50, 34, 49, 218, 30, 107, 194, 233, 21,
        225, 69, 241, 147, 37, 72, 26, 246, 125, 45, 191, 48, 113, 193, 208, 47,
        123, 255, 6, 134, 234, 200, 84, 136, 1, 226, 96, 150, 83, 116, 39, 46,
        56, 215, 41, 239, 168, 36, 237, 52, 229, 190, 152, 244, 19, 117, 0, 223,
        61, 224, 209, 156, 133, 221, 95, 199, 204, 54, 18, 174, 137, 212, 120, 57,
        76, 170, 27, 145, 183, 127, 235, 139, 182, 187, 102, 249, 17, 42, 78, 10,
        166, 23, 211, 87, 93, 245, 138, 177, 12, 185, 151, 65, 132, 7, 143, 157,
    },
    // P3
    {
        88, 18, 93, 91, 242, 140, 3, 66, 119, 172, 228, 247, 139, 252, 202, 157,
        222, 34, 51, 141, 137, 227, 212, 238, 175, 207, 129, 64, 187, 128, 58, 234,
        134, 10, 106, 113, 149, 59, 5, 86, 183, 62, 148, 46, 150, 74, 226, 166,
        146, 142, 82, 69, 22, 105, 136, 8, 32, 60, 235, 211, 13, 38, 17, 159,
        158, 153, 156, 217, 104, 30, 96, 9, 182, 110, 163, 71, 246, 118, 145, 42,
        7, 250, 109, 255, 210, 154, 224, 200, 214, 102, 164, 237, 78, 47, 138, 230,
        124, 33, 41, 193, 189, 229, 120, 152, 16, 63, 239, 240, 167, 203, 98, 94,
        103, 197, 97, 160, 198, 184, 135, 92, 44, 254, 24, 233, 37, 127, 176, 168,
        179, 232, 25, 23, 101, 178, 236, 132, 29, 165, 208, 107, 116, 216, 196, 143,
        215, 61, 111, 57, 84, 53, 1, 195, 225, 75, 206, 95, 2, 12, 121, 155,
        20, 100, 173, 67, 243, 56, 65, 253, 4, 21, 231, 192, 123, 99, 43, 28,
        83, 81, 133, 181, 126, 122, 180, 185, 245, 6, 249, 73, 52, 112, 115, 244,
        39, 70, 117, 40, 90, 76, 209, 190, 77, 177, 186, 241, 19, 162, 0, 68,
        221, 194, 248, 169, 15, 85, 48, 45, 54, 130, 108, 188, 201, 199, 205, 218,
        31, 147, 89, 191, 174, 220, 80, 11, 161, 171, 219, 204, 50, 26, 144, 131,
        87, 14, 114, 251, 35, 79, 27, 125, 36, 223, 213, 49, 72, 151, 170, 55,
    },
    };

    // Maps 0 … 1 onto itself with zero slope at both ends, so neighbouring cells join without a
    // crease; 0.25 becomes 0.0625 · 2.5 = 0.15625.
    inline float smoothStep(float t) noexcept { return t * t * (3.0f - 2.0f * t); }

    // The lattice cell of a coordinate and the position inside it, rounding toward −∞ for
    // negative coordinates.
    struct CellCoordinate
    {
        int cell;
        float fraction;

        explicit CellCoordinate(float v) noexcept
        {
            // The cast truncates toward zero, so negative values step down one more: −0.25 gives
            // cell −1 and fraction 0.75. An exact −2 gives cell −3 and fraction 1, which blends
            // fully to the far corner and so still reads lattice point −2.
            cell = (int) v;
            if (v < 0.0f)
                --cell;
            fraction = v - (float) cell;
        }
    };

    // Brings hash values, 0 … 65535, to 0 … 1.
    constexpr float inverse65535 = 1.0f / 65535.0f;
}

int32_t noiseLatticeHash16(uint32_t a, uint32_t b) noexcept
{
    // The XOR makes the arguments interchangeable, and equal arguments share key 0. Callers that
    // need x and y told apart must mix one of them beforehand, as latticeValue does.
    const uint32_t key = a ^ b;
    const uint32_t lo = key & 0xff, hi = (key >> 8) & 0xff;
    // Each result byte depends on both key bytes through two chained lookups. The XOR of two bytes
    // is again a byte, so the index stays inside the table.
    const int high = permutations[3][hi ^ permutations[2][lo]];
    const int low = permutations[1][permutations[0][hi] ^ lo];
    return high * 256 + low;
}

//==============================================================================
FractalNoise& FractalNoise::init(int32_t newSeed) noexcept
{
    // The fields are set directly instead of through the setters, so the tables are built once,
    // after all of them are in place. A float holds integers exactly only up to 16777216; larger
    // seeds may be rounded to a neighbour.
    seed = (float) newSeed;
    persistence = 0.5f;
    period = 10.0f;
    wavelength = 1.0f;
    octaveCount = 4;
    rebuildOctaves();
    return *this;
}

// Corners already held in a CellCache belong to the old seed and are not detected as stale, so
// start a new cache after this call.
void FractalNoise::setSeed(int32_t newSeed) noexcept { seed = (float) newSeed; }
void FractalNoise::setPeriod(float newPeriod) noexcept { period = newPeriod; rebuildOctaves(); }
void FractalNoise::setPersistence(float newPersistence) noexcept { persistence = newPersistence; rebuildOctaves(); }
void FractalNoise::setWavelength(float newWavelength) noexcept { wavelength = newWavelength; rebuildOctaves(); }

void FractalNoise::setOctaveCount(int32_t count) noexcept
{
    // Only the upper end is limited here. Zero or a negative count is stored as it is, the rebuild
    // then leaves the old tables, and the multi-octave samplers return 0.
    octaveCount = std::min(count, (int32_t) maxOctaves);
    rebuildOctaves();
}

// The field may also be set directly; the tables never hold more than maxOctaves.
int FractalNoise::usedOctaves() const noexcept { return std::clamp((int) octaveCount, 0, maxOctaves); }

void FractalNoise::rebuildOctaves() noexcept
{
    const int count = usedOctaves();
    if (count <= 0)
        return;

    // The first octave has int(period / wavelength) cells per period, but at least 2. When that
    // minimum raises the count, scale brings the frequency back to 1 / wavelength: period 1.5 and
    // wavelength 1 give 2 cells, scale 0.75 and frequency 2 / 1.5 · 0.75 = 1.
    const float ratio = period / wavelength;
    int cells = std::max((int) ratio, 2);
    const float scale = (float) cells > ratio ? ratio / (float) cells : 1.0f;
    float amplitude = 1.0f, total = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        // With the defaults the cells run 10, 19, 37, 72 and the frequencies 1, 1.9, 3.7, 7.2.
        // Unless scale is below 1, each octave thus fits a whole number of cells into the period,
        // which sampleTiledY needs to repeat.
        octaveCells[i] = cells;
        octaveAmplitude[i] = amplitude;
        octaveFrequency[i] = (float) cells / period * scale;
        total += amplitude;
        const int next = (int) ((float) cells * 1.97f);
        cells = next > cells ? next : cells + 1;
        amplitude *= persistence;
    }

    // Dividing by the total keeps the weighted sum within the range of a single octave: 1, 0.5,
    // 0.25, 0.125 add up to 1.875 and become about 0.533, 0.267, 0.133, 0.067.
    for (int i = 0; i < count; ++i)
        octaveAmplitude[i] /= total;
}

int FractalNoise::latticeValue(int x, int y) const noexcept
{
    const int seedInt = (int) seed;
    // The row is hashed with the seed before x joins in; a bare XOR of x and y would give (1, 2)
    // and (2, 1) the same value. The cast goes through int because converting a negative float
    // straight to unsigned is undefined.
    const uint32_t rowKey = (uint32_t) (int) ((float) noiseLatticeHash16((uint32_t) seedInt, (uint32_t) y) + seed) & 0xffff;
    return noiseLatticeHash16((uint32_t) x, rowKey);
}

// Smoothstep interpolation of the four corners of one cell: rows first, then between the rows.
template <typename Corner>
float FractalNoise::blendCell(float fx, float fy, Corner corner) const noexcept
{
    const float sx = smoothStep(fx), sy = smoothStep(fy);
    // Each corner is requested exactly once, as (dx, dy) offsets from the cell.
    const float c00 = corner(0, 0), c10 = corner(1, 0), c01 = corner(0, 1), c11 = corner(1, 1);
    const float a = c00 + (c10 - c00) * sx;
    const float b = c01 + (c11 - c01) * sx;
    return a + (b - a) * sy;
}

template <typename CellValue>
float FractalNoise::sumOctaves(float x, float y, CellValue cellValue) const noexcept
{
    const int count = usedOctaves();
    if (count < 1)
        return 0.0f;

    // The sum stays on the hash's 0 … 65535 scale until the return. A value of 40000 at weight
    // 0.5333 adds 21332, its fraction dropped, so summing in float or reordering the octaves would
    // change existing pictures slightly.
    int accumulated = 0;
    for (int i = 0; i < count; ++i)
    {
        const float f = octaveFrequency[i];
        const CellCoordinate cx(f * x), cy(f * y);
        const float v = blendCell(cx.fraction, cy.fraction, [&](int dx, int dy) {
            return cellValue(i, cx.cell, cy.cell, dx, dy);
        });
        // The running sum is cut to an integer after every octave.
        accumulated = (int) (v * octaveAmplitude[i] + (float) accumulated);
    }
    return (float) accumulated * inverse65535;
}

float FractalNoise::sample(float x, float y) const noexcept
{
    return sumOctaves(x, y, [this](int, int cellX, int cellY, int dx, int dy) {
        return (float) latticeValue(cellX + dx, cellY + dy);
    });
}

float FractalNoise::sample(float x, float y, CellCache& cache) const noexcept
{
    return sumOctaves(x, y, [this, &cache](int octave, int cellX, int cellY, int dx, int dy) {
        float* corners = cache.corners[octave];
        // The filled flag is needed because a fresh cache holds cell (0, 0) in its zeroed fields,
        // which would otherwise pass for a hit. After a miss the first corner request fills all
        // four, and the other three read them.
        if (! cache.filled[octave] || cache.cellX[octave] != cellX || cache.cellY[octave] != cellY)
        {
            // Bit 0 of k is the x offset and bit 1 the y offset, matching the index dx + 2 · dy
            // used for reading.
            for (int k = 0; k < 4; ++k)
                corners[k] = (float) latticeValue(cellX + (k & 1), cellY + (k >> 1));
            cache.cellX[octave] = cellX;
            cache.cellY[octave] = cellY;
            cache.filled[octave] = true;
        }
        return corners[dx + 2 * dy];
    });
}

float FractalNoise::sampleTiledY(float x, float y) const noexcept
{
    const int count = usedOctaves();
    if (count < 1)
        return 0.0f;

    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float f = octaveFrequency[i];
        // The octave tables are zero until the first rebuild, and the remainder below must not
        // divide by 0.
        const int cells = std::max(octaveCells[i], 1);
        // Truncation equals rounding down only from 0 upward, unlike in CellCoordinate, so this
        // method expects coordinates that are not negative.
        const int yCell = (int) (f * y);
        const int xCell = (int) (f * x);
        // The lower row wraps too, so the last cell blends back into the first: with 10 cells,
        // cell 9 uses rows 9 and 0. Moving y by a period of 10 at frequency 1.9 advances 19 cells,
        // a full turn of that octave.
        const int rows[2] = { yCell % cells, (yCell % cells + 1) % cells };
        const float fx = f * x - (float) xCell, fy = f * y - (float) yCell;
        // Here the seed offsets the x coordinate instead of forming a row key.
        const auto corner = [&](int dx, int dy) {
            return (float) noiseLatticeHash16((uint32_t) rows[dy], (uint32_t) (int) ((float) (xCell + dx) + seed));
        };
        const float sy = smoothStep(fy);
        // This blends along y first, then along x, and sums in float without the integer cut of
        // sumOctaves.
        const float left = (corner(0, 0) + (corner(0, 1) - corner(0, 0)) * sy) * octaveAmplitude[i];
        const float right = (corner(1, 0) + (corner(1, 1) - corner(1, 0)) * sy) * octaveAmplitude[i];
        sum += left + (right - left) * smoothStep(fx);
    }
    return sum * inverse65535;
}

float FractalNoise::sampleTurbulence(float x, float y) const noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < usedOctaves(); ++i)
    {
        const float f = octaveFrequency[i];
        const CellCoordinate cx(f * x), cy(f * y);
        const float v = blendCell(cx.fraction, cy.fraction, [&](int dx, int dy) {
            return (float) latticeValue(cx.cell + dx, cy.cell + dy) * inverse65535;
        });
        // Folds the octave around its middle: 0.2 and 0.8 both give 0.6, and 0.5 gives 0. With
        // weights summing to 1 the result stays in 0 … 1.
        sum += std::abs((v - 0.5f) * 2.0f) * octaveAmplitude[i];
    }
    return sum;
}

float FractalNoise::sampleWarped(float x, float y, int32_t mode) const noexcept
{
    if (mode == 1 || mode == 5)
    {
        // The first sample lies in 0 … 1, so the shift is at most one wavelength and equal on both
        // axes: 0.5 at wavelength 4 moves (10, 20) to (12, 22).
        const float c = sample(x, y);
        return sample(x + c * wavelength, y + c * wavelength);
    }
    if (mode == 2)
    {
        // Here y is stretched sixfold and only then displaced: the same numbers give (10, 2 +
        // 120).
        const float c = sample(x, y);
        return sample(x, c * wavelength + 6.0f * y);
    }
    return 0.0f;
}

float FractalNoise::sample1D(float x) const noexcept
{
    const uint32_t seedInt = (uint32_t) (int) seed;
    // The fraction below is taken from this masked cell, so x should lie from 0 to below 65536. At
    // cell 65535 the neighbour 65536 hashes like cell 0, since the hash ignores higher bits.
    const int cell = (int) x & 0xffff;
    const float a = (float) noiseLatticeHash16(seedInt, (uint32_t) cell) * inverse65535;
    const float b = (float) noiseLatticeHash16(seedInt, (uint32_t) (cell + 1)) * inverse65535;
    return a + (b - a) * smoothStep(x - (float) cell);
}
