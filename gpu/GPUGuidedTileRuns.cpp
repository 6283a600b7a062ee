/*
 * Cuts an image into tiles, renders each through a filter and puts the results back, and describes
 * where a tile lies over a field of another size. runGuidedTiles drives the loop and undoes
 * everything on failure; its tile body is expected to build a filter and hand it to
 * renderGuidedTile, which does the upload, the drawing and the copy back. The mapping functions
 * supply the uniforms for filters that follow a field.
 */
#include "GPUGuidedTileRuns.h"
#include "GPUImageFilter.h"
#include "GPUImageRawDataInput.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

GPUFieldMapping fieldMappingUnderTile(const GPUTile& tile, GPUSize imageSize, GPUSize fieldSize,
                                      const GPUSecondaryTile& under) noexcept
{
    // Only fieldScale survives from the whole mapping; the origins and sizes are replaced by those
    // of the tile and its part.
    GPUFieldMapping mapping = wholeFieldMapping(imageSize, fieldSize);
    mapping.tileOrigin = { tile.outer.left, tile.outer.top };
    // Right and bottom are the last pixels inside the rectangle, hence the + 1: left 0 and right
    // 511 make 512 pixels.
    mapping.tileSize = { tile.outer.right - tile.outer.left + 1.0f, tile.outer.bottom - tile.outer.top + 1.0f };
    mapping.partOrigin = { under.rect.left, under.rect.top };
    mapping.partSize = { under.rect.right - under.rect.left + 1.0f, under.rect.bottom - under.rect.top + 1.0f };
    return mapping;
}

GPUFieldMapping wholeFieldMapping(GPUSize imageSize, GPUSize fieldSize) noexcept
{
    GPUFieldMapping mapping;
    mapping.tileSize = imageSize;
    // A field 250 wide under an image 1000 wide gives 0.25. The image must not be empty, as its
    // size is the divisor.
    mapping.fieldScale = { fieldSize.width / imageSize.width, fieldSize.height / imageSize.height };
    mapping.partSize = fieldSize;
    return mapping;
}

void sendFieldMapping(GPUImageFilter& filter, const GPUFieldMapping& mapping)
{
    const auto send = [&filter](GPUSize value, const char* name) { filter.setFloatVector({ value.width, value.height }, name); };
    send(mapping.tileOrigin, "tileOrigin");
    send(mapping.tileSize, "tileSize");
    send(mapping.fieldScale, "fieldScale");
    send(mapping.partOrigin, "fieldPartOrigin");
    send(mapping.partSize, "fieldPartSize");
}

GPUSize sizeOfImage(const SxImageRgbaBytes& image) noexcept
{
    return { (float) image.width, (float) image.height };
}

bool sameSize(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask) noexcept
{
    return image.width == mask.width && image.height == mask.height;
}

SxHeldImage<SxImageRgbaBytes> greyImageOf(const SxImageAlphaByte& mask)
{
    SxHeldImage<SxImageRgbaBytes> grey(new SxImageRgbaBytes(mask.width, mask.height));
    grey->copyFromAlphaImage(mask);
    return grey;
}

bool renderGuidedTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const GPUTile& tile,
                      GPUImageFilter& filter)
{
    GPUImageRawDataInput input;
    {
        // The block frees this copy of the tile once it is uploaded, before the drawing starts.
        const auto pixels = copyOfTileRect(source, tile.outer);
        input.uploadBytes(pixels->data, sizeOfImage(*pixels));
    }
    input.addTarget(&filter);
    input.processData();

    int rowStride = 0;
    const uint8_t* buffer = filter.readPixels(rowStride);
    const int tileWidth = (int) (tile.outer.right - tile.outer.left) + 1;
    // A 512-pixel tile must come back with 2048 bytes per row. Any other stride means that the
    // output is not the tile's size, and nothing is copied.
    const bool complete = buffer != nullptr && rowStride == tileWidth * 4;
    if (complete)
        copyTileBack(image, buffer, rowStride, tile.outer, tile.margins);
    // Runs on failure too, and only after copyTileBack has finished with the buffer.
    filter.freeReadPixels();
    input.cleanup();
    filter.cleanup();
    return complete;
}

bool runGuidedTiles(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const GPUTilePlan& plan,
                    const GuidedTileBody& tileBody)
{
    if (plan.isRefused())
        return false;
    // Tiles overwrite the image one at a time, so this copy is what allows a failure halfway
    // through to be undone.
    const SxHeldImage<SxImageRgbaBytes> before(image.clone());
    for (int column = 0; column < plan.counts.columns; ++column)
        for (int row = 0; row < plan.counts.rows; ++row)
            if (! tileBody(image, source, plan.tile(column, row)))
            {
                image.copyPixelsFrom(*before);
                return false;
            }
    return true;
}
