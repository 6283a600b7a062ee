// The two GPU users a window reaches, the stylized watercolours' dab layer and the smooth
// outline of the vector cartoon, on a photograph: with the shared context kept by another
// thread, with two renders at once (the preview and the preset thumbnails), and by either dab
// road. The harness tests (effects_tests) run the same styles with no GL driver at all.
#include "effects/tests/OndelleTestSupport.h"

#include "GPUFlowFieldPasses.h"
#include "GPURendererPolicy.h"
#include "GPUTiles.h"
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "effects/zeppik/Vectorize.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxSystemRandom.h"
#include "gpu/tests/GpuTestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    class GpuStyles : public OndelleTest
    {
    protected:
        static void SetUpTestSuite()
        {
            OndelleTest::SetUpTestSuite();
            installGpuFlowFieldPasses(); // as the program does at start-up
        }
        static void TearDownTestSuite()
        {
            installFlowFieldPasses(nullptr);
            OndelleTest::TearDownTestSuite();
        }
        void SetUp() override
        {
            if (! GPUImageOpenGLESContext::isAvailable())
                GTEST_SKIP() << "no EGL/GLES2 implementation";
            photo = photographAt(480, 300);
            if (photo == nullptr)
                GTEST_SKIP() << "no photograph (mate-backgrounds) installed";
        }

        static SxHeldImage<SxImageRgbaBytes> photographAt(int width, int height)
        {
            SxOpenedImageFile opened =
                openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
            if (! opened.isOk())
                return {};
            SxHeldImage<SxImageRgbaBytes> picture = std::move(opened.image);
            picture->resize(width, height, ResampleQuality::automatic);
            return picture;
        }

        SxHeldImage<SxImageRgbaBytes> photo;
    };

    // A style made as the registry makes it, from a seeded generator, with its look fixed.
    std::unique_ptr<Layer> makeStyle(const char* name, SxImageRgbaBytes& input, bool thumbnail = false)
    {
        setSystemRandomSeed(7);
        std::unique_ptr<Layer> style;
        if (juce::String(name) == "Vectorize")
        {
            auto* cartoon = new Vectorize();
            const juce::ScopedLock lock(cartoon->settingsLock);
            cartoon->settings.outlineStyle = 0; // the smooth outline: the flow-line passes
            style.reset(cartoon);
        }
        else
            style.reset(juce::String(name) == "AbstractWaterColor" ? new AbstractWaterColor() : new StylizedWatercolor());
        if (auto* watercolour = dynamic_cast<StylizedWatercolor*>(style.get()))
        {
            const juce::ScopedLock lock(watercolour->settingsLock);
            watercolour->settings.mInsideColor = StylizedWatercolorSettings::full;
            watercolour->settings.paintSize = 0.3f;
        }
        if (thumbnail)
            style->markAsPreviewCopy();
        style->setSourceImage(&input, false);
        return style;
    }

    struct Render
    {
        SxHeldImage<SxImageRgbaBytes> picture;
        juce::String failure;
    };

    Render renderOnce(Layer& style, SxImageRgbaBytes& input)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        style.setNeedsRender(true);
        const SxImageRgbaBytes* result = style.getResult(request);
        Render render;
        render.failure = style.getRenderFailure();
        if (result != nullptr && render.failure.isEmpty())
            render.picture.reset(result->clone());
        return render;
    }

    Render renderStyle(const char* name, SxImageRgbaBytes& input)
    {
        const auto style = makeStyle(name, input);
        return renderOnce(*style, input);
    }

    int largestDifferenceOf(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return largestDifference(bytesOf(a), bytesOf(b));
    }
}

// Another thread keeps the context beyond the turn wait (quickly, here): the watercolours
// paint their dabs on the CPU road and give their lone picture; the smooth outline cannot be
// drawn and its render fails, saying why, instead of showing the traced outline.
TEST_F(GpuStyles, WithTheContextKeptElsewhereTheWatercoloursPaintAndTheSmoothOutlineFails)
{
    const Render alone[] = { renderStyle("StylizedWatercolor", *photo), renderStyle("AbstractWaterColor", *photo),
                             renderStyle("Vectorize", *photo) };
    for (const auto& render : alone)
        ASSERT_TRUE(render.failure.isEmpty()) << render.failure;

    const ContextHeldByAnotherThread holder;
    ASSERT_TRUE(holder.isHeld());
    const Render stylized = renderStyle("StylizedWatercolor", *photo);
    const Render abstract = renderStyle("AbstractWaterColor", *photo);
    ASSERT_TRUE(stylized.failure.isEmpty() && abstract.failure.isEmpty()) << stylized.failure << abstract.failure;
    EXPECT_LE(largestDifferenceOf(*stylized.picture, *alone[0].picture), 1);
    EXPECT_LE(largestDifferenceOf(*abstract.picture, *alone[1].picture), 1);

    const Render outlined = renderStyle("Vectorize", *photo);
    EXPECT_TRUE(outlined.failure.containsIgnoreCase("GPU")) << outlined.failure;
    EXPECT_EQ(outlined.picture, nullptr);
}

// The preview and the preset thumbnails render at once, as the window lets them: each takes
// its turn on the context, neither is refused, and each gives what it gives alone.
TEST_F(GpuStyles, ThePreviewAndTheThumbnailsTakeTurnsAndEachGivesItsLonePicture)
{
    // Both dab roads and both outline passes meet on the context.
    const ScopedReportedRenderer gpuRoads("a GPU of its own");
    const auto thumbnailInput = photographAt(180, 112);
    const Render previewAlone = renderStyle("Vectorize", *photo);
    const Render thumbnailAlone = renderStyle("Vectorize", *thumbnailInput);
    const Render dabsAlone = renderStyle("StylizedWatercolor", *thumbnailInput);
    ASSERT_NE(previewAlone.picture, nullptr) << previewAlone.failure;
    ASSERT_NE(thumbnailAlone.picture, nullptr) << thumbnailAlone.failure;
    ASSERT_NE(dabsAlone.picture, nullptr) << dabsAlone.failure;

    constexpr int rounds = 3;
    std::atomic<int> previewMismatches { 0 }, thumbnailMismatches { 0 };
    juce::StringArray failures;
    std::mutex failuresLock;
    const auto keep = [&](const Render& render, const Render& alone, std::atomic<int>& mismatches) {
        if (render.picture == nullptr)
        {
            const std::lock_guard<std::mutex> guard(failuresLock);
            failures.add(render.failure);
        }
        else if (largestDifferenceOf(*render.picture, *alone.picture) > 0)
            ++mismatches;
    };
    // Made here: their looks come from the shared generator, which two threads would interleave.
    const auto previewStyle = makeStyle("Vectorize", *photo);
    std::vector<std::unique_ptr<Layer>> cartoons, watercolours;
    for (int i = 0; i < rounds; ++i)
    {
        cartoons.push_back(makeStyle("Vectorize", *thumbnailInput, true));
        watercolours.push_back(makeStyle("StylizedWatercolor", *thumbnailInput, true));
    }
    std::thread preview([&] {
        for (int i = 0; i < rounds; ++i)
            keep(renderOnce(*previewStyle, *photo), previewAlone, previewMismatches);
    });
    std::thread thumbnails([&] {
        for (int i = 0; i < rounds; ++i)
        {
            keep(renderOnce(*cartoons[(size_t) i], *thumbnailInput), thumbnailAlone, thumbnailMismatches);
            keep(renderOnce(*watercolours[(size_t) i], *thumbnailInput), dabsAlone, thumbnailMismatches);
        }
    });
    preview.join();
    thumbnails.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.joinIntoString("\n");
    EXPECT_EQ(previewMismatches.load(), 0);
    EXPECT_EQ(thumbnailMismatches.load(), 0);
}

// The dab layer drawn by the GPU pass whole, by the GPU pass in tiles under a lowered texture
// limit, and by the CPU road: the roads disagree only where a filter weight's last bit rounds
// the other way (a level, or two where two such dabs overlap) and as often as the GPU pass
// disagrees with itself in tiles. On the photograph the styles' pictures keep that: a few
// bytes in a hundred thousand off by more than a level (the abstract style steepens its dab
// coverage fourfold).
TEST_F(GpuStyles, EveryDabRoadPaintsTheSameLayerAndTheStylesTheSamePicture)
{
    const auto offBy = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int levels) {
        size_t count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += std::abs((int) a[i] - (int) b[i]) > levels ? 1u : 0u;
        return count;
    };
    StylizedWatercolorSettings look;
    look.paintSize = 0.3f;
    for (const auto& [w, h] : { std::pair { photo->width, photo->height }, std::pair { 1600, 1200 } })
    {
        const float scale = (float) std::max(w, h) / 1024.0f;
        SxImageRgbaBytes whole(w, h), tiled(w, h), cpu(w, h);
        ASSERT_TRUE(sumivo::paintDabs(whole, look, scale, sumivo::DabRoad::gpu));
        {
            const ScopedReportedTextureLimit lowered(512);
            ASSERT_TRUE(sumivo::paintDabs(tiled, look, scale, sumivo::DabRoad::gpu));
        }
        ASSERT_TRUE(sumivo::paintDabs(cpu, look, scale, sumivo::DabRoad::cpu));
        for (const SxImageRgbaBytes* other : { &tiled, &cpu })
        {
            EXPECT_LE(largestDifferenceOf(*other, whole), 2) << w << " x " << h;
            EXPECT_LE(offBy(bytesOf(*other), bytesOf(whole), 0), bytesOf(whole).size() / 1000) << w << " x " << h;
        }
    }
    for (const char* name : { "StylizedWatercolor", "AbstractWaterColor" })
    {
        Render whole, tiled, cpu;
        {
            const ScopedReportedRenderer gpuRoad("a GPU of its own");
            whole = renderStyle(name, *photo);
            const ScopedReportedTextureLimit lowered(256);
            tiled = renderStyle(name, *photo);
        }
        {
            const ScopedReportedRenderer cpuRoad("llvmpipe (LLVM 15.0.6, 256 bits)");
            cpu = renderStyle(name, *photo);
        }
        ASSERT_TRUE(whole.picture != nullptr && tiled.picture != nullptr && cpu.picture != nullptr) << name;
        const auto reference = bytesOf(*whole.picture);
        EXPECT_LE(offBy(bytesOf(*tiled.picture), reference, 1), reference.size() / 10000) << name;
        EXPECT_LE(offBy(bytesOf(*cpu.picture), reference, 1), reference.size() / 10000) << name;
    }
}
