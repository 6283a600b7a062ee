#pragma once
#include <cstdint>

class SxImageAlphaByte;

// Smooth four-octave value noise in one byte plane: the noise maps that roughen the edges of
// the watercolour passes. a is the noise size factor, b the document scale; the lattice cell
// grows with a / 15 × b.

// The band's top-left corner in the whole image: a band continues the whole image's lattice.
struct RoughenBandPosition
{
    float x = 0.0f;
    float y = 0.0f;
};

// Fills every pixel of the band. False, leaving it untouched, when a or b is not a finite
// number above 0 (the lattice divisor would be 0, negative or not a number).
bool renderRoughenNoiseBand(SxImageAlphaByte& band, float a, float b, int32_t seed, RoughenBandPosition position);

// Fills every pixel of the image in two row bands that run at once: the top one on a
// GenerateRoughenImageThread, the bottom one on the calling thread. The same seed, a, b and
// size give the same image whatever the number of threads. False (image untouched) as above.
bool generateRoughenImage(SxImageAlphaByte& image, float a, float b, int32_t seed);

// The worker that renders the top band. It runs as a task of the shared scheduler rather
// than a thread of its own, and the call that made it waits for it without a time limit.
class GenerateRoughenImageThread
{
public:
    GenerateRoughenImageThread(SxImageAlphaByte& topBand, float a, float b, int32_t seed,
                               RoughenBandPosition position) noexcept;
    virtual ~GenerateRoughenImageThread() = default;

    virtual void run();

    const char* getThreadName() const noexcept { return "GenerateRoughenImageThread"; }

private:
    SxImageAlphaByte& band;
    const float a;
    const float b;
    const int32_t seed;
    const RoughenBandPosition position;
};
