#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "BrushTestSupport.h"
#include "GPUImageOpenGLESContext.h"
#include "Sprite.h"
#include "SpriteSheet.h"
#include "gpu/tests/GpuTestSupport.h"
#include <gtest/gtest.h>

// Sheets, dabs and images of the renderer tests.

// A sheet over one opaque white atlas cell, or over a soft radial tip that shows any
// misplaced texel.
struct TipSheet
{
    SpriteSheet sheet;
    SpriteSheetList list;
    explicit TipSheet(bool soft = false, int edge = 8)
    {
        auto* atlas = filledAtlas(edge, edge, 255, 255, 255, 255);
        if (soft)
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x)
                {
                    const float d = std::hypot(x + 0.5f - edge / 2.0f, y + 0.5f - edge / 2.0f) / (edge / 2.0f);
                    uint8_t* p = atlas->getLinePointer(y) + x * 4;
                    p[0] = (uint8_t) std::clamp(255.0f * (1.0f - d), 0.0f, 255.0f);
                    p[1] = (uint8_t) (x * 255 / edge);
                    p[2] = (uint8_t) (y * 255 / edge);
                }
        sheet.loadAtlas(atlas, wholeAtlasDescription(edge, edge), 1.0f);
        list.push_back(&sheet);
        list.matchSheetSizes();
    }
};

// A dab of the sheet's cell 0, colour as A, R, G, B.
inline std::unique_ptr<Sprite> dabAt(const SpriteSheet& sheet, float x, float y, float w, float h, PackedColor colour,
                              float rotation = 0.0f, float opacity = 1.0f)
{
    auto dab = std::make_unique<Sprite>();
    dab->setCell(sheet, 0);
    dab->setPosition(x, y);
    dab->setSize(w, h);
    dab->setRotation(rotation);
    dab->setOpacity(opacity);
    dab->color = colour;
    return dab;
}

inline std::vector<Sprite*> pointersTo(const std::vector<std::unique_ptr<Sprite>>& dabs)
{
    std::vector<Sprite*> p;
    for (const auto& d : dabs)
        p.push_back(d.get());
    return p;
}

inline HeldImage filledImage(int w, int h, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return HeldImage(filledAtlas(w, h, a, r, g, b));
}

inline const uint8_t* pixelAt(const SxImageRgbaBytes& image, int x, int y)
{
    return image.getLinePointer(y) + (size_t) x * 4;
}

inline bool contextAvailable()
{
    return GPUImageOpenGLESContext::isAvailable();
}

// Skips a test without a GLES implementation and drops the shared context after it, so tests
// on other threads of the binary are not refused.
class SpriteRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! contextAvailable())
            GTEST_SKIP() << "no EGL/GLES2 implementation";
    }
    void TearDown() override { GPUImageOpenGLESContext::detachFromThread(); }
};

constexpr PackedColor red = packed::make(255, 255, 0, 0);
