#pragma once
#include <GLES2/gl2.h>

// A size in the filter graph, in pixels; (0, 0) is the zero size.
struct GPUSize
{
    float width = 0.0f;
    float height = 0.0f;

    bool isZero() const noexcept { return width == 0.0f && height == 0.0f; }
    bool operator==(const GPUSize& other) const noexcept { return width == other.width && height == other.height; }
    bool operator!=(const GPUSize& other) const noexcept { return ! (*this == other); }
};

// Rotation modes of a filter's input.
namespace GPURotation
{
    enum : int
    {
        none = 0,
        rotateLeft = 1,
        rotateRight = 2,
        flipVertically = 3,
        flipHorizontally = 4,
        rotateRightFlipVertically = 5
    };

    // Whether the mode turns the image a quarter, so width and height trade places.
    inline bool swapsWidthAndHeight(int mode) noexcept
    {
        return mode == rotateLeft || mode == rotateRight || mode == rotateRightFlipVertically;
    }
}

// Anything in the filter graph that receives a texture. The texture index says which input a
// texture is for when a receiver has several (0 for the first). All calls happen on the thread
// that holds the shared GL context, synchronously: a new frame renders before the call returns.
class GPUImageInput
{
public:
    virtual ~GPUImageInput() = default;

    virtual void newFrameReady() {}
    virtual void setInputTexture(GLuint /*texture*/, int /*textureIndex*/) {}
    virtual int nextAvailableTextureIndex() { return 0; }
    virtual void setInputSize(GPUSize /*size*/, int /*textureIndex*/) {}
    virtual void setInputRotation(int /*rotationMode*/, int /*textureIndex*/) {}
    virtual GPUSize maximumOutputSize() { return {}; }
    virtual void endProcessing() {}
    virtual bool shouldIgnoreUpdates() { return false; }

    // Told instead of newFrameReady when the source has no valid frame (no GL context, or a
    // shader that failed to build): the receiver draws nothing and passes the news on, so a
    // read-back at the end of the chain leaves its image unchanged.
    virtual void newFrameUnavailable() {}
};
