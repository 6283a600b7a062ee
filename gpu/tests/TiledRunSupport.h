#pragma once
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include <functional>
#include <optional>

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
