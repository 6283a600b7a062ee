/*
 * Renders one registered style on the photograph with a fixed random seed and holds the result
 * against a kept PNG named after the class. The render goes to the artefacts folder first, then
 * the environment decides whether it replaces the kept picture or is compared with it. The
 * comparison counts pixels beyond a channel tolerance and passes while their share stays small
 * enough. Every ASSERT here ends only the helper, so a calling test carries on after it.
 */
#include "GoldenStyleImage.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace golden
{
    namespace
    {
        constexpr float frameSide = 320.0f;

        bool recording()
        {
            // Only the exact value "1" records; unset, "0" or "true" all compare.
            const char* flag = std::getenv("CORVELLA_UPDATE_GOLDEN");
            return flag != nullptr && juce::String(flag) == "1";
        }

        void applySettings(Layer& style, const juce::StringPairArray& settings)
        {
            if (settings.size() == 0)
                return;
            // Starting from the style's own saved properties keeps the seeded value of each key
            // the test doesn't name.
            SxPropertySet set;
            style.saveProperties(set, nullptr);
            for (const auto& key : settings.getAllKeys())
                set.setStringValue(key, settings[key]);
            style.loadProperties(set, nullptr);
        }

        struct Difference
        {
            int64_t differing = 0, total = 0;
            int largest = 0;
        };

        Difference compare(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, int allowed)
        {
            Difference d;
            d.total = (int64_t) a.width * a.height;
            for (int64_t i = 0; i < d.total; ++i)
            {
                // A pixel is judged by its worst channel, alpha included. With 2 allowed, a pixel
                // off by 2 in all four channels passes, while one off by 3 in a single channel
                // counts once.
                int worst = 0;
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs((int) a.data[i * 4 + c] - (int) b.data[i * 4 + c]));
                d.largest = std::max(d.largest, worst);
                d.differing += worst > allowed ? 1 : 0;
            }
            return d;
        }
    }

    juce::File photograph()
    {
        return juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg");
    }

    void expectStyleMatchesGolden(const char* className, const juce::StringPairArray& settings, Tolerance tolerance)
    {
        SxOpenedImageFile opened = openImageFileForDocument(photograph());
        ASSERT_TRUE(opened.isOk()) << opened.message;
        SxImageRgbaBytes& input = *opened.image;
        input.resizeToFit(SxRectF { 0.0f, 0.0f, frameSide - 1.0f, frameSide - 1.0f });

        // Seeding comes before the style is created, so random numbers drawn from this generator
        // while it is built or rendered repeat from run to run.
        setSystemRandomSeed(1);
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
        ASSERT_NE(style, nullptr) << "no style class " << className;
        applySettings(*style, settings);
        RenderRequest request;
        request.input = &input;
        request.base = &input;
        // A longest side of 320 pixels gives 320 / 1024 = 0.3125.
        request.scale = (float) juce::jmax(input.width, input.height) / 1024.0f;
        style->setSourceImage(&input, false);
        const SxImageRgbaBytes* result = style->getResult(request);
        ASSERT_NE(result, nullptr);

        const juce::String fileName = juce::String(className) + ".png";
        const auto artefacts = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("golden");
        artefacts.createDirectory();
        // Written before any comparison, so a failing run still leaves its picture to look at.
        SxImageWriter::saveImageFile(*result, artefacts.getChildFile(fileName), {});

        const juce::File kept = juce::File(CORVELLA_GOLDEN_FOLDER).getChildFile(fileName);
        if (recording())
        {
            const auto saved = SxImageWriter::saveImageFile(*result, kept, {});
            ASSERT_TRUE(saved.ok) << saved.message;
            return;
        }
        SxOpenedImageFile expected = openImageFileForDocument(kept);
        ASSERT_TRUE(expected.isOk()) << "no golden picture " << kept.getFullPathName()
                                     << "; record it with CORVELLA_UPDATE_GOLDEN=1";
        // compare() walks both buffers by the first image's size, so unequal sizes must stop here.
        ASSERT_EQ(expected.image->width, result->width);
        ASSERT_EQ(expected.image->height, result->height);
        const Difference d = compare(*expected.image, *result, tolerance.maxChannelDifference);
        // For 320 × 213 pixels and a share of 0.002 the limit is 136.32: 136 differing pixels
        // pass, 137 fail.
        EXPECT_LE((double) d.differing, tolerance.maxDifferingShare * (double) d.total)
            << className << ": " << d.differing << " of " << d.total << " pixels differ, by up to "
            << d.largest << " levels; the render is in " << artefacts.getFullPathName();
    }
}
