#pragma once
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include <functional>

using ImagePass = std::function<bool(SxImageRgbaBytes&)>;

// Runs the pass over two copies of the picture, untiled and in tiles of at most the limit, and
// expects them to agree within one level, and the pass to have changed something.
inline void expectTiledEqualsUntiled(const char* name, const SxImageRgbaBytes& picture, const ImagePass& pass,
                                     int tileLimit = 300)
{
    HeldImage whole(picture.clone()), tiled(picture.clone());
    ASSERT_TRUE(pass(*whole)) << name;
    {
        const ScopedReportedTextureLimit lowered(tileLimit);
        ASSERT_TRUE(pass(*tiled)) << name;
    }
    EXPECT_LE(largestDifference(bytesOf(*tiled), bytesOf(*whole)), 1) << name;
    EXPECT_GT(largestDifference(bytesOf(*whole), bytesOf(picture)), 0) << name << " changed nothing";
}
