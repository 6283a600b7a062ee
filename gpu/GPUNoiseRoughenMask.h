#pragma once
#include "GPUImageTextureSamplingFilter.h"
#include "GPUTiles.h"
#include <vector>

class SxImageAlphaByte;

// A roughen filter: its shader reads the frame and, on texture unit 4, a noise map the caller
// uploads (`noiseMapSource`), with `seed`, `scale` and the noise map's size in pixels.
class GPUNoiseMapFilter : public GPUImageTextureSamplingFilter
{
public:
    static constexpr int noiseTextureUnit = 4;

    // Builds the program (cached under the name) and sets seed + 1 and scale 1.
    void setUp(const juce::String& name, const juce::String& fragmentSource, float seed);
    // The texture stays the caller's; the size is what `noiseMapSize` receives.
    void setNoiseTexture(GLuint texture, GPUSize size);

protected:
    void bindExtraInputs() override;

private:
    GLuint noiseTexture = 0;
};

// The texture that holds the noise map under one tile, for the filters that read it on unit 4.
class GPUNoiseMapTexture
{
public:
    GPUNoiseMapTexture();
    ~GPUNoiseMapTexture();
    GPUNoiseMapTexture(const GPUNoiseMapTexture&) = delete;
    GPUNoiseMapTexture& operator=(const GPUNoiseMapTexture&) = delete;

    // RGBA bytes of the size, first row first; each filter then reads them with that size.
    void upload(const uint8_t* bytes, GPUSize size, const std::vector<GPUNoiseMapFilter*>& filters);
    GLuint getName() const noexcept { return name; }

private:
    GLuint name;
};

// Roughens the mask's edges in place: a blur (sigma, two passes) and then roughen body 1, or
// body 2 with the variant, against the noise image read at the mask's coordinates (pixels
// beyond the noise image count as 0). False, leaving the mask unchanged, without a GL
// context, for an empty mask, a sigma that is not a finite number, or tiles that cannot fit.
bool gpuNoiseRoughenMask(SxImageAlphaByte& mask, const SxImageAlphaByte& noise, float seed, float sigma,
                         bool variant, int tileLimit = preferredTileEdge);

// Two stages in a row: blur (first sigma, one pass) and body 1, then blur (second sigma, one
// pass) and body 3, against a noise map packed from the two planes. Refuses as above.
bool gpuNoiseRoughenMaskTwoStage(SxImageAlphaByte& mask, const SxImageAlphaByte& noise1,
                                 const SxImageAlphaByte& noise2, float seed, float firstSigma, float secondSigma,
                                 int tileLimit = preferredTileEdge);
