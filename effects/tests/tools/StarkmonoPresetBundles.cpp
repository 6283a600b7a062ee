// Writes the built-in presets of the three black-and-white styles as bundle folders for the
// bundle compiler, at build time:
//
//   corvella_starkmono_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/BlackWhite ("B W 01" … "B W 20"), OUTPUT_FOLDER/StarkmonoBlackWhite
// ("Starkmono 01" … "20") and OUTPUT_FOLDER/StarkmonoInfrared ("Infrared 01" … "20"). Each
// preset is the style's own randomize from a fixed seed, with its grain, spotlight strength and
// spotlights chosen here, stored as the style's keys without the layer's; its thumbnail is the
// style rendering a generated picture with it. Same bytes on every run.
#include "app/RenderRequest.h"
#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "ImageEncoding.h"
#include "PresetThumbnails.h"

#include <functional>
#include <random>
#include <vector>

namespace
{
    using presetThumbnails::thumbnailWidth;
    using presetThumbnails::thumbnailHeight;
    constexpr int presetCount = 20;

    struct Spot
    {
        float x, y, radiusX, radiusY, angle;
    };

    // What a bundle's presets hold beyond the randomized look.
    struct BundlePlan
    {
        const char* folder;
        const char* prefix;
        uint32_t seed;
        std::vector<const char*> grains;               // used in turn
        std::function<std::vector<Spot>(int)> spots;   // the spotlights of preset 1 … 20
        bool drawsSpotlightStrength;                   // the plain style's randomize leaves it at 0
    };

    // One spotlight nearly filling the frame, off centre a little for variety.
    std::vector<Spot> oneSpot(int number)
    {
        const float shift = (float) ((number * 37) % 120) - 60.0f;
        return { { 500.0f + shift, 500.0f - shift * 0.5f, 420.0f + shift, 460.0f - shift * 0.5f,
                   0.05f * (float) ((number % 5) - 2) } };
    }

    std::vector<Spot> twoSpots(int)
    {
        return { { 300.0f, 450.0f, 260.0f, 320.0f, 0.1f }, { 720.0f, 560.0f, 230.0f, 300.0f, -0.1f } };
    }

    std::vector<Spot> threeSpots(int)
    {
        return { { 200.0f, 300.0f, 180.0f, 220.0f, 0.0f },
                 { 520.0f, 620.0f, 200.0f, 240.0f, 0.2f },
                 { 820.0f, 320.0f, 160.0f, 200.0f, -0.2f } };
    }

    spotlights::SpotlightSet spotlightSet(const std::vector<Spot>& spots)
    {
        spotlights::SpotlightSet set; // in the saved frame
        for (const auto& s : spots)
        {
            EllipseShape e;
            e.centre = { s.x, s.y };
            e.radii = { s.radiusX, s.radiusY };
            e.angle = s.angle;
            set.ellipses.push_back(e);
        }
        return set;
    }

    // The style's keys of the saved look, in their stored order, then the spotlights.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, const spotlights::SpotlightSet& spots)
    {
        SxPropertySet preset;
        const auto& table = BlackWhiteSettings::table();
        for (const auto& entry : table.getEntries())
        {
            const bool isColour = std::holds_alternative<PackedColor BlackWhiteSettings::*>(entry.field);
            const juce::StringArray keys = isColour ? table.channelKeys(entry) : juce::StringArray(entry.key);
            for (const auto& key : keys)
                preset.setStringValue(key, saved.getValue(key, {}));
        }
        spotlights::save(spots, preset);
        return preset;
    }

    // A picture a black-and-white look suits: a bright flower head against a dark, leafy
    // background, with light from one side and a little grain.
    SxHeldImage<SxImageRgbaBytes> makeFlowerPicture()
    {
        juce::Image image(juce::Image::ARGB, thumbnailWidth * 2, thumbnailHeight * 2, true);
        {
            juce::Graphics g(image);
            const float w = (float) image.getWidth(), h = (float) image.getHeight();
            g.setGradientFill(juce::ColourGradient(juce::Colour(40, 70, 35), 0, 0, juce::Colour(120, 150, 90), w, h, false));
            g.fillAll();
            for (int i = 0; i < 7; ++i)
            {
                g.setColour(juce::Colour((juce::uint8) (30 + 12 * i), (juce::uint8) (90 + 10 * i), 40));
                juce::Path leaf;
                leaf.addEllipse(w * (0.05f + 0.13f * (float) i), h * (0.55f + 0.05f * (float) (i % 3)), w * 0.18f, h * 0.12f);
                g.fillPath(leaf, juce::AffineTransform::rotation(0.3f * (float) (i - 3), w * 0.5f, h * 0.7f));
            }
            const juce::Point<float> centre(w * 0.55f, h * 0.42f);
            for (int petal = 0; petal < 8; ++petal)
            {
                g.setColour(juce::Colour(235, 190, 60).withMultipliedBrightness(0.8f + 0.03f * (float) petal));
                juce::Path p;
                p.addEllipse(centre.x - h * 0.06f, centre.y - h * 0.3f, h * 0.12f, h * 0.3f);
                g.fillPath(p, juce::AffineTransform::rotation((float) petal * 0.785f, centre.x, centre.y));
            }
            g.setColour(juce::Colour(90, 50, 20));
            g.fillEllipse(centre.x - h * 0.08f, centre.y - h * 0.08f, h * 0.16f, h * 0.16f);
        }
        return presetThumbnails::grainedThumbnailPicture(image, 0x466c6f77u, 6);
    }



    // "B W 02" as the style has always shipped it.
    void setSecondPlainPreset(SxPropertySet& preset)
    {
        const std::pair<const char*, const char*> values[] = {
            { "grainFileName", "Grain-01" }, { "grainStrength", "0" },
            { "redColorOutsideStrength", "0.113124996" }, { "greenColorOutsideStrength", "0.547500014" },
            { "blueColorOutsideStrength", "0.339374989" }, { "saturationOutsideStrength", "1" },
            { "contrastOutsideStrength", "0.317499995" }, { "brightnessOutsideStrength", "0.75" },
            { "blurOutsideStrength", "0" }, { "brightnessStrength", "0" }, { "toneColorStrength", "0" },
            { "toneColorRed", "70" }, { "toneColorGreen", "30" }, { "toneColorBlue", "0" }, { "toneColorAlpha", "255" },
            { "ellipseXValue", "498.964783" }, { "ellipseYValue", "499.310425" },
            { "ellipseRadiusXValue", "498.964783" }, { "ellipseRadiusYValue", "499.310425" },
            { "mOrientation", "0" }, { "numberEllipses", "1" },
        };
        preset.clear();
        for (const auto& [key, value] : values)
            preset.setStringValue(key, value);
    }

    template <typename Style>
    void writeBundle(const juce::File& output, const BundlePlan& plan, SxImageRgbaBytes& picture)
    {
        setSystemRandomSeed(plan.seed);
        BundleWriter out;
        for (int i = 1; i <= presetCount; ++i)
        {
            Style style;
            style.randomize();
            {
                const juce::ScopedLock lock(style.settingsLock);
                style.settings.grainFileName = plan.grains[(size_t) (i - 1) % plan.grains.size()];
                if (plan.drawsSpotlightStrength)
                    style.settings.brightnessOutsideStrength = 0.5f + 0.5f * systemRandomFloat();
            }
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            SxPropertySet preset = presetKeysOf(saved, spotlightSet(plan.spots(i)));
            if (juce::String(plan.prefix) == "B W " && i == 2)
                setSecondPlainPreset(preset);

            Style rendered; // the preset as a user's load gives it, spotlights in the saved frame
            rendered.loadProperties(preset, nullptr);
            out.addPreset(juce::String::formatted("%s%02d", plan.prefix, i).toStdString(),
                          presetThumbnails::render(rendered, picture), presetThumbnails::plistBytes(preset));
        }
        out.writeTo(output.getChildFile(plan.folder).getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_starkmono_presets", { starkmono::grainPack },
                                           [](const juce::File& output) {
        auto picture = makeFlowerPicture();
        const std::vector<const char*> laterGrains = { "Grain-01", "Grain-03", "Grain-04", "Grain-05",
                                                       "Grain-06", "Grain-07", "Grain-08", "Grain-09" };
        writeBundle<BlackWhite>(output,
                                { "BlackWhite", "B W ", 0x42572030u, { "Grain-01", "Grain-05", "Grain-07" },
                                  [](int i) { return i == 17 ? twoSpots(i) : i == 18 ? threeSpots(i) : oneSpot(i); },
                                  true },
                                *picture);
        writeBundle<StarkmonoBlackWhite>(output,
                                         { "StarkmonoBlackWhite", "Starkmono ", 0x53746b30u, laterGrains,
                                           [](int i) { return i >= 17 ? twoSpots(i) : oneSpot(i); }, false },
                                         *picture);
        writeBundle<StarkmonoInfrared>(output,
                                       { "StarkmonoInfrared", "Infrared ", 0x496e6630u, laterGrains, oneSpot, false },
                                       *picture);
    });
}
