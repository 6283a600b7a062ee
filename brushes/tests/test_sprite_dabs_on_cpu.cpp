// The dab pass on the CPU against the GPU pass it stands in for: the same dab list, the same
// picture within a level, whatever the thread count.
#include <limits>
#include <random>
#include "RendererTestSupport.h"
#include "SpriteDabsOnCpu.h"
#include "SpriteRendererMultiplyBrush.h"
#include "SxRowBands.h"

namespace
{
    // Two soft tips side by side, coloured differently, so a dab that reads the wrong cell,
    // texel or channel shows.
    struct TwoTipSheet
    {
        SpriteSheet sheet;
        SpriteSheetList list;
        TwoTipSheet()
        {
            constexpr int edge = 32;
            auto* atlas = new SxImageRgbaBytes(2 * edge, edge);
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < 2 * edge; ++x)
                {
                    const int cx = x % edge;
                    const float d = std::hypot(cx + 0.5f - edge / 2.0f, y + 0.5f - edge / 2.0f) / (edge / 2.0f);
                    uint8_t* p = atlas->getLinePointer(y) + x * 4;
                    p[0] = (uint8_t) std::clamp(255.0f * (1.1f - d), 0.0f, 255.0f);
                    p[1] = (uint8_t) (x < edge ? 40 + cx * 6 : 230);
                    p[2] = (uint8_t) (x < edge ? 200 : 30 + y * 7);
                    p[3] = (uint8_t) ((cx * y) % 97 + 100);
                }
            sheet.loadAtlas(atlas,
                            atlasDescription({ { "count", "2" }, { "1_x", "0" }, { "1_y", "0" }, { "1_width", "32" },
                                               { "1_height", "32" }, { "2_x", "32" }, { "2_y", "0" },
                                               { "2_width", "32" }, { "2_height", "32" } }),
                            1.0f);
            list.push_back(&sheet);
            list.matchSheetSizes();
        }
    };

    // Seeded dabs as a paint layer lays them: many sizes, any turn, some half off the target,
    // some faded, both cells.
    std::vector<std::unique_ptr<Sprite>> scatteredDabs(const SpriteSheet& sheet, int width, int height, int count)
    {
        std::mt19937 random(29);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<std::unique_ptr<Sprite>> dabs;
        for (int i = 0; i < count; ++i)
        {
            const float side = 6.0f + 74.0f * unit(random);
            auto dab = dabAt(sheet, unit(random) * (float) (width + 60) - 30.0f - side / 2.0f,
                             unit(random) * (float) (height + 60) - 30.0f - side / 2.0f, side, side * (0.6f + unit(random)),
                             packed::make(255, 0, 0, 0), unit(random) * 6.2831853f, unit(random) < 0.3f ? 0.6f : 1.0f);
            dab->setCell(sheet, unit(random) < 0.5f ? 0 : 1);
            dabs.push_back(std::move(dab));
        }
        return dabs;
    }

    HeldImage white(int width, int height) { return filledImage(width, height, 255, 255, 255, 255); }

    int differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }
}

// Both roads cover the same pixels and read the same texels; a texture coordinate's last bit
// may round one filter weight the other way, by a level, and where such a pixel is painted
// over again the level may grow by one more: a few bytes in a thousand at most.
TEST_F(SpriteRendererTest, TheCpuMultiplyRoadPaintsWhatTheGpuPassPaints)
{
    const TwoTipSheet tips;
    const int w = 240, h = 180;
    const auto dabs = scatteredDabs(tips.sheet, w, h, 150);
    const auto gpu = white(w, h), cpu = white(w, h);
    SpriteRendererMultiplyBrush renderer(tips.list);
    ASSERT_TRUE(renderer.renderSprites(*gpu, pointersTo(dabs), true, gpu.get(), true, true, false));
    paintMultiplyDabsOnCpu(*cpu, pointersTo(dabs), tips.list);

    const auto painted = bytesOf(*gpu), drawn = bytesOf(*cpu);
    EXPECT_GT(largestDifference(painted, bytesOf(*white(w, h))), 100) << "the dabs painted little";
    EXPECT_LE(largestDifference(painted, drawn), 2);
    EXPECT_LE(differingBytes(painted, drawn), (int) painted.size() / 1000);
}

TEST(SpriteDabsOnCpu, GiveTheSameBytesOnOneThreadAsOnAll)
{
    const TwoTipSheet tips;
    const int w = 700, h = 500; // many bands, each crossed by many dabs
    const auto dabs = scatteredDabs(tips.sheet, w, h, 400);
    const auto alone = white(w, h), shared = white(w, h);
    sx::runWithThreadLimit(1, [&] { paintMultiplyDabsOnCpu(*alone, pointersTo(dabs), tips.list); });
    paintMultiplyDabsOnCpu(*shared, pointersTo(dabs), tips.list);
    EXPECT_EQ(bytesOf(*alone), bytesOf(*shared));
    EXPECT_NE(bytesOf(*alone), bytesOf(*white(w, h)));
}

// What the GPU pass skips, the CPU road skips: the target keeps every byte.
TEST(SpriteDabsOnCpu, DabsThatCannotBeDrawnLeaveTheTarget)
{
    const TwoTipSheet tips;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        float x, y, w, h, opacity;
        int cell, sheetIndex;
    } cases[] = {
        { "beyond the right edge", 300.0f, 10.0f, 20.0f, 20.0f, 1.0f, 0, 0 },
        { "above the top", 10.0f, -80.0f, 20.0f, 20.0f, 1.0f, 0, 0 },
        { "no width", 10.0f, 10.0f, 0.0f, 20.0f, 1.0f, 0, 0 },
        { "position not a number", nan, 10.0f, 20.0f, 20.0f, 1.0f, 0, 0 },
        { "no such cell", 10.0f, 10.0f, 20.0f, 20.0f, 1.0f, 7, 0 },
        { "no such sheet", 10.0f, 10.0f, 20.0f, 20.0f, 1.0f, 0, 3 },
        { "fully faded", 10.0f, 10.0f, 20.0f, 20.0f, 0.0f, 0, 0 },
    };
    for (const auto& c : cases)
    {
        auto dab = dabAt(tips.sheet, c.x, c.y, c.w, c.h, red, 0.3f, c.opacity);
        dab->cellIndex = c.cell;
        dab->sheetIndex = c.sheetIndex;
        std::vector<std::unique_ptr<Sprite>> one;
        one.push_back(std::move(dab));
        one.push_back(nullptr);
        const auto target = white(64, 48);
        paintMultiplyDabsOnCpu(*target, pointersTo(one), tips.list);
        EXPECT_EQ(bytesOf(*target), bytesOf(*white(64, 48))) << c.name;
    }
}
