/*
 * Keeps the list of targets an output feeds and looks after its one GL texture, creating and
 * deleting it only under a ContextHold. A target is handed the texture name as it is added, so the
 * texture should exist by then; later frames carry only a size and a ready or unavailable signal.
 * Whoever draws or uploads sets outputIsValid, and passFrameTo turns it into that signal.
 */
#include "GPUImageOutput.h"
#include "GPUImageOpenGLESContext.h"
#include "GLTexture.h"
#include <algorithm>

void GPUImageOutput::initializeOutputTextureIfNeeded()
{
    if (outputTexture == 0)
        initializeOutputTexture();
}

void GPUImageOutput::cleanup()
{
    removeAllTargets();
    deleteOutputTexture();
}

// The storage is given later by whoever renders or uploads into the texture.
void GPUImageOutput::initializeOutputTexture()
{
    const ContextHold context;
    // Without the context the name stays 0, so the next initializeOutputTextureIfNeeded tries
    // again.
    if (! context)
        return;
    glActiveTexture(GL_TEXTURE0);
    outputTexture = createLinearClampTexture();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GPUImageOutput::setInputTextureForTarget(GPUImageInput* target, int textureIndex)
{
    target->setInputTexture(outputTexture, textureIndex);
}

void GPUImageOutput::addTarget(GPUImageInput* target, int textureIndex)
{
    if (findTarget(target) != nullptr)
        return;
    // The cached size is dropped whenever the list of targets changes.
    cachedMaximumOutputSize = {};
    setInputTextureForTarget(target, textureIndex);
    targets.push_back({ target, textureIndex });
}

void GPUImageOutput::addTarget(GPUImageInput* target)
{
    addTarget(target, target->nextAvailableTextureIndex());
    if (target->shouldIgnoreUpdates())
        targetToIgnoreForUpdates = target;
}

void GPUImageOutput::removeTarget(GPUImageInput* target)
{
    const auto* entry = findTarget(target);
    if (entry == nullptr)
        return;
    // Copied out first, because entry points into the vector and the erase below invalidates what
    // it refers to.
    const int textureIndex = entry->textureIndex;
    // Pointer distance gives the position: an entry at data() + 2 erases the third target.
    targets.erase(targets.begin() + (entry - targets.data()));
    if (targetToIgnoreForUpdates == target)
        targetToIgnoreForUpdates = nullptr;
    cachedMaximumOutputSize = {};
    target->setInputSize({}, textureIndex);
    target->setInputTexture(0, textureIndex);
}

void GPUImageOutput::removeAllTargets()
{
    cachedMaximumOutputSize = {};
    targets.clear();
}

void GPUImageOutput::deleteOutputTexture()
{
    if (outputTexture != 0)
    {
        const ContextHold context;
        if (context)
            glDeleteTextures(1, &outputTexture);
    }
    outputTexture = 0;
    outputIsValid = false;
}

uint8_t* GPUImageOutput::readPixels(int& rowStride)
{
    rowStride = 0;
    return nullptr;
}

bool GPUImageOutput::readIntoImage(SxImageRgbaBytes&)
{
    return false;
}

void GPUImageOutput::passFrameTo(const Target& target, GPUSize size)
{
    // The size has to arrive first, since the target may render inside newFrameReady.
    target.input->setInputSize(size, target.textureIndex);
    if (outputIsValid)
        target.input->newFrameReady();
    else
        target.input->newFrameUnavailable();
}

const GPUImageOutput::Target* GPUImageOutput::findTarget(const GPUImageInput* input) const
{
    const auto found = std::find_if(targets.begin(), targets.end(), [input](const Target& t) { return t.input == input; });
    // The pointer leads into the vector, so it holds only until targets is next changed.
    return found == targets.end() ? nullptr : &*found;
}
