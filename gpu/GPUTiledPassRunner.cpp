#include "GPUTiledPassRunner.h"
#include "GLTexture.h"
#include "GPUImageFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUImageRawDataInput.h"
#include "GPUTiles.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>

namespace
{
    GPUSize sizeOf(const SxImageRgbaBytes& image) { return { (float) image.width, (float) image.height }; }

    // A new input for the bytes drives the chain once; the input goes when the chain has run.
    void runChainOn(const SxImageRgbaBytes& source, GPUImageInput& firstFilter)
    {
        GPUImageRawDataInput input;
        input.uploadBytes(source.data, sizeOf(source));
        input.addTarget(&firstFilter);
        input.processData();
        input.cleanup();
    }

    // The chain's read-back of a tile of the given width, handed to the copy step; false (and
    // nothing copied) when the chain gave no output or one of another width.
    template <typename CopyBack>
    bool readTileBack(GPUImageOutput& lastFilter, int tileWidth, CopyBack&& copyBack)
    {
        int rowStride = 0;
        const uint8_t* buffer = lastFilter.readPixels(rowStride);
        const bool complete = buffer != nullptr && rowStride == tileWidth * 4;
        if (complete)
            copyBack(buffer, rowStride);
        lastFilter.freeReadPixels();
        return complete;
    }

    // The one-tile case works in place: the chain reads the image and writes straight back.
    bool runSingleTile(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter)
    {
        runChainOn(image, firstFilter);
        return lastFilter.readIntoImage(image);
    }

    bool runTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, GPUImageInput& firstFilter,
                 GPUImageOutput& lastFilter, const GPUTile& tile)
    {
        const int width = (int) (tile.outer.right - tile.outer.left) + 1;
        runChainOn(*copyOfTileRect(source, tile.outer), firstFilter);
        return readTileBack(lastFilter, width, [&](const uint8_t* buffer, int rowStride) {
            copyTileBack(image, buffer, rowStride, tile.outer, tile.margins);
        });
    }

    // Every tile from the unprocessed copy; at the first tile that gives nothing the image gets
    // the copy back, so a failed run changes nothing.
    bool runAllTiles(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter,
                     const GPUTilePlan& plan, const GPUTileStart& onTileStart)
    {
        const SxHeldImage<SxImageRgbaBytes> source(image.clone());
        for (int column = 0; column < plan.counts.columns; ++column)
            for (int row = 0; row < plan.counts.rows; ++row)
            {
                const auto tile = plan.tile(column, row);
                if (onTileStart)
                    onTileStart(tile);
                if (! runTile(image, *source, firstFilter, lastFilter, tile))
                {
                    image.copyPixelsFrom(*source);
                    return false;
                }
            }
        return true;
    }
}

bool createFramebufferWithTexture(GLuint& framebuffer, GLuint& texture, int width, int height)
{
    const ContextHold context;
    if (! context)
        return false;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    texture = createLinearClampTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

int queryMaxTextureSize()
{
    const ContextHold context;
    if (! context)
        return 0;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return reportedTextureLimit((int) size);
}

bool fitsInOneTexture(int size)
{
    return size >= 1 && size <= queryMaxTextureSize();
}

bool runFilterChainInTiles(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter,
                           float overlap, int tileLimit, const GPUTileStart& onTileStart,
                           std::initializer_list<GPUSize> secondaries)
{
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    const auto plan = planTilesWithSecondaries(sizeOf(image), overlap, tileLimit, queryMaxTextureSize(), secondaries);
    if (plan.isRefused())
        return false;
    if (! plan.isSingleTile())
        return runAllTiles(image, firstFilter, lastFilter, plan, onTileStart);
    if (onTileStart)
        onTileStart(plan.tile(0, 0));
    return runSingleTile(image, firstFilter, lastFilter);
}

bool gpuPassThroughImage(SxImageRgbaBytes& image)
{
    // No message-manager lock: the caller may be a worker that the message thread waits for.
    const ContextHold context;
    if (! context || image.isEmpty())
        return false;
    GPUImageFilter filter;
    filter.initWithShaders(defaultVertexShaderSource, passThroughFragmentShaderSource());
    runChainOn(image, filter);
    const bool copied = readTileBack(filter, image.width, [&](const uint8_t* buffer, int rowStride) {
        copyBufferToImage(image, buffer, rowStride);
    });
    filter.cleanup();
    return copied;
}
