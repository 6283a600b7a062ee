#pragma once
#include "GPUImageInput.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;

// Base of everything in the graph that produces a texture: keeps the targets it feeds, in the
// order added, with the texture index given to each. Targets are not owned.
class GPUImageOutput : public GPUImageInput
{
public:
    // When true, an output that adds this object with addTarget(target) skips it on updates.
    bool shouldIgnoreUpdatesToThisTarget = false;

    bool shouldIgnoreUpdates() override { return shouldIgnoreUpdatesToThisTarget; }

    // The set-up operation: concrete filters override it to build their programs.
    virtual void initializeOutputTextureIfNeeded();
    // Frees the GL objects and forgets the targets; needs the context, call before deleting.
    virtual void cleanup();
    virtual void initializeOutputTexture();
    virtual void setInputTextureForTarget(GPUImageInput* target, int textureIndex);
    // Adding a target that is already there changes nothing, whatever the index.
    virtual void addTarget(GPUImageInput* target, int textureIndex);
    // At the target's next free index; remembers it as the one to skip when it asks to be.
    virtual void addTarget(GPUImageInput* target);
    // Tells the target it has no input any more (zero size, texture 0) and forgets it; the
    // caller still owns it.
    virtual void removeTarget(GPUImageInput* target);
    // Forgets every target without telling them.
    virtual void removeAllTargets();
    virtual void deleteOutputTexture();
    // The target that frame updates skip; null for none.
    virtual void setTargetToIgnoreForUpdates(GPUImageInput* target) { targetToIgnoreForUpdates = target; }
    virtual void forceProcessingAtSize(GPUSize /*size*/) {}
    virtual void forceProcessingAtSizeRespectingAspect(GPUSize /*size*/) {}
    // RGBA bytes of the output, first image row first, with the row stride in bytes; null (and
    // stride 0) when there is no valid output. Valid until freeReadPixels.
    virtual uint8_t* readPixels(int& rowStride);
    virtual void freeReadPixels() {}
    // Writes the output into an image of the same size; false, leaving it unchanged, when the
    // sizes differ or there is no valid output.
    virtual bool readIntoImage(SxImageRgbaBytes& image);

    GLuint getOutputTexture() const noexcept { return outputTexture; }
    GPUSize getInputTextureSize() const noexcept { return inputTextureSize; }
    bool hasValidOutput() const noexcept { return outputIsValid; }
    int getTargetCount() const noexcept { return (int) targets.size(); }
    GPUImageInput* getTarget(int position) const { return targets.at((size_t) position).input; }
    int getTargetTextureIndex(int position) const { return targets.at((size_t) position).textureIndex; }

protected:
    struct Target
    {
        GPUImageInput* input;
        int textureIndex;
    };

    // Hands this output's frame to one target: its size, then the frame or the news that
    // there is none.
    void passFrameTo(const Target& target, GPUSize size);
    const Target* findTarget(const GPUImageInput* input) const;

    std::vector<Target> targets;
    GLuint outputTexture = 0;
    GPUSize inputTextureSize;
    GPUSize cachedMaximumOutputSize;
    GPUSize forcedMaximumSize;
    bool overrideInputSize = false;
    GPUImageInput* targetToIgnoreForUpdates = nullptr;
    // Whether the output texture holds a frame that was really drawn.
    bool outputIsValid = false;
};
