#pragma once
#include "GLProgram.h"
#include <GLES2/gl2.h>
#include <cstdint>
#include <memory>
#include <vector>

// Two framebuffers of one size between which a chain of accumulate draws ping-pongs: a draw
// with parity n writes framebuffer 1 when n is even (reading framebuffer 2's texture), else
// framebuffer 2 (reading framebuffer 1's). Needs the shared context current; frees both.
class GPUAccumulationPair
{
public:
    GPUAccumulationPair(int width, int height);
    ~GPUAccumulationPair();
    GPUAccumulationPair(const GPUAccumulationPair&) = delete;
    GPUAccumulationPair& operator=(const GPUAccumulationPair&) = delete;

    bool isComplete() const noexcept { return complete; }
    void clearBoth(const GLfloat (&colour)[4]);
    // Binds the framebuffer that parity n writes and sets the viewport to all of it.
    void bindForDraw(int n);
    // The texture that a draw of parity n reads (the other framebuffer's).
    GLuint textureReadAt(int n) const noexcept { return textures[n % 2 == 0 ? 1 : 0]; }
    // The texture that a draw of parity n wrote.
    GLuint textureWrittenAt(int n) const noexcept { return textures[n % 2 == 0 ? 0 : 1]; }
    // Every pixel of the framebuffer that parity n wrote, as RGBA bytes, first row first.
    std::vector<uint8_t> readBack(int n);

private:
    int width, height;
    GLuint framebuffers[2] {};
    GLuint textures[2] {};
    bool complete = false;
};

// A program that draws over all of the bound framebuffer from textures on fixed units. It
// comes from the shared program cache (built and linked once for the process, under the
// cache's lock), so a call only looks its locations up.
class GPUAccumulateProgram
{
public:
    GPUAccumulateProgram(const juce::String& cacheKey, const juce::String& fragmentSource);

    bool isLinked() const noexcept { return program != nullptr && program->isLinked(); }
    void use() { program->use(); }
    void setFloat(const char* name, float value) const;
    void setInteger(const char* name, int value) const;
    void setVector2(const char* name, float x, float y) const;
    void setVector4(const char* name, const float (&value)[4]) const;
    // Binds the texture to the unit and tells the sampler of that name.
    void bindTexture(const char* samplerName, int unit, GLuint texture) const;
    // The full-screen strip.
    void draw() const;

private:
    std::shared_ptr<GLProgram> program;
    GLint positionAttribute = -1;
    GLint coordinateAttribute = -1;
};

// 1 − the perceived lightness sqrt(0.241 R² + 0.691 G² + 0.068 B²) of one A, R, G, B pixel,
// R, G, B from its bytes 1 to 3 / 255.
float perceivedDarkness(const uint8_t* pixel) noexcept;
