#pragma once
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include "SxImageFileReader.h"
#include <functional>
#include <optional>

// A photograph of the system's backgrounds (mate-backgrounds) scaled to the size, as tiling
// meets it in use: edges, texture and flat parts at once. Null where the package is missing.
inline HeldImage photographAt(int width, int height)
{
    SxOpenedImageFile opened = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
    if (! opened.isOk())
        return {};
    HeldImage photo = std::move(opened.image);
    photo->resize(width, height, ResampleQuality::automatic);
    return photo;
}

using ImagePass = std::function<bool(SxImageRgbaBytes&)>;

// The tiled-equals-untiled check for passes that take no tile limit of their own: the limit
// reaches them as the driver's reported texture limit.
inline void expectTiledEqualsUntiled(const char* name, const SxImageRgbaBytes& picture, const ImagePass& pass)
{
    expectTiledEqualsUntiled(picture, name, [&](SxImageRgbaBytes& image, int tileLimit) {
        std::optional<ScopedReportedTextureLimit> lowered;
        if (tileLimit < 4000)
            lowered.emplace(tileLimit);
        return pass(image);
    });
}
