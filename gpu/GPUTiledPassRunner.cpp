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
    // Holds the shared context for the scope of a call; false when it could not be taken.
    class ContextHold
    {
    public:
        ContextHold() : held(GPUImageOpenGLESContext::acquire()) {}
        ~ContextHold()
        {
            if (held)
                GPUImageOpenGLESContext::release();
        }
        ContextHold(const ContextHold&) = delete;
        ContextHold& operator=(const ContextHold&) = delete;
        explicit operator bool() const noexcept { return held; }

    private:
        bool held;
    };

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

    // The chain's read-back of a tile of the given width, handed to the copy step; nothing
    // when the chain gave no output or one of another width.
    template <typename CopyBack>
    void readTileBack(GPUImageOutput& lastFilter, int tileWidth, CopyBack&& copyBack)
    {
        int rowStride = 0;
        const uint8_t* buffer = lastFilter.readPixels(rowStride);
        if (buffer != nullptr && rowStride == tileWidth * 4)
            copyBack(buffer, rowStride);
        lastFilter.freeReadPixels();
    }

    // The one-tile case works in place: the chain reads the image and writes straight back.
    void runSingleTile(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter)
    {
        runChainOn(image, firstFilter);
        lastFilter.readIntoImage(image);
    }

    void runTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, GPUImageInput& firstFilter,
                 GPUImageOutput& lastFilter, const SxRectF& outer, const SxRectF& margins)
    {
        const int width = (int) (outer.right - outer.left) + 1;
        const int height = (int) (outer.bottom - outer.top) + 1;
        {
            SxHeldImage<SxImageRgbaBytes> tile(new SxImageRgbaBytes(width, height));
            blitPixelRect(*tile, source, outer, SxRectF::ofImage(width, height));
            runChainOn(*tile, firstFilter);
        }
        readTileBack(lastFilter, width, [&](const uint8_t* buffer, int rowStride) {
            copyTileBack(image, buffer, rowStride, outer, margins);
        });
    }
}

bool createFramebufferWithTexture(GLuint& framebuffer, GLuint& texture, int width, int height)
{
    if (! GPUImageOpenGLESContext::acquire())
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
    return (int) size;
}

bool runFilterChainInTiles(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter,
                           float overlap, int tileLimit)
{
    const ContextHold context;
    const int tileEdge = tileEdgeFor(queryMaxTextureSize(), tileLimit);
    if (! context || tileEdge <= 0 || image.isEmpty())
        return false;

    const GPUSize size = sizeOf(image);
    const auto counts = getTileCounts(size, tileEdge);
    if (counts.isSingleTile())
    {
        runSingleTile(image, firstFilter, lastFilter);
        return true;
    }

    const SxHeldImage<SxImageRgbaBytes> source(image.clone());
    // An overlap beyond the image's extent widens nothing further.
    const float largestUsefulOverlap = std::max(size.width, size.height);
    const int pixelOverlap = overlap > 0.0f ? (int) std::min(overlap, largestUsefulOverlap) : 0;
    for (int column = 0; column < counts.columns; ++column)
        for (int row = 0; row < counts.rows; ++row)
        {
            SxRectF margins { 0.0f, 0.0f, 0.0f, 0.0f };
            const SxRectF outer = getOverlappingTileRect(size, tileEdge, column, row, pixelOverlap, margins);
            runTile(image, *source, firstFilter, lastFilter, outer, margins);
        }
    return true;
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
    bool copied = false;
    readTileBack(filter, image.width, [&](const uint8_t* buffer, int rowStride) {
        copyBufferToImage(image, buffer, rowStride);
        copied = true;
    });
    filter.cleanup();
    return copied;
}
