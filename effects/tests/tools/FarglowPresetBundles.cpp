// Writes the built-in presets of the two near-infrared styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_farglow_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/NIR and OUTPUT_FOLDER/Infrared, twelve presets each under their palette
// names. Each preset is the style's own randomize from a fixed seed with the palette its name
// says (a "Dreamy" one softened, a "Grain" one grainy), stored as the style's keys in
// alphabetical order without the layer's, the grain named as a file; presets that are not
// dreamy leave the "dreamy" key out. Its thumbnail is the style rendering a generated
// landscape with it. Same bytes on every run.
#include "app/RenderRequest.h"
#include "effects/farglow/FarglowStyles.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"
#include "ImageEncoding.h"

#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{
    constexpr int thumbnailWidth = 150, thumbnailHeight = 100;

    // The colours the preset names use.
    PackedColor namedColour(const juce::String& name)
    {
        static const std::map<juce::String, PackedColor> colours = {
            { "Cyan", packed::make(255, 0, 220, 255) },     { "Orange", packed::make(255, 255, 125, 5) },
            { "Green", packed::make(255, 5, 155, 5) },      { "Red", packed::make(255, 255, 5, 5) },
            { "Pink", packed::make(255, 255, 155, 230) },   { "Turquoise", packed::make(255, 0, 255, 215) },
            { "Purple", packed::make(255, 160, 0, 160) },   { "Silver", packed::make(255, 190, 190, 195) },
            { "Buff", packed::make(255, 225, 210, 115) },   { "Yellow", packed::make(255, 250, 250, 5) },
            { "Blue", packed::make(255, 5, 5, 255) },       { "Gold", packed::make(255, 240, 165, 20) },
        };
        const auto found = colours.find(name);
        if (found == colours.end())
            throw std::runtime_error(("no colour named " + name).toStdString());
        return found->second;
    }

    // Trees and a meadow under a sky, lit from one side: foliage is what infrared lights up.
    SxHeldImage<SxImageRgbaBytes> makeLandscape()
    {
        juce::Image image(juce::Image::ARGB, thumbnailWidth * 2, thumbnailHeight * 2, true);
        {
            juce::Graphics g(image);
            const float w = (float) image.getWidth(), h = (float) image.getHeight();
            g.setGradientFill(juce::ColourGradient(juce::Colour(90, 140, 210), 0, 0, juce::Colour(190, 215, 235), 0, h * 0.55f, false));
            g.fillAll();
            g.setGradientFill(juce::ColourGradient(juce::Colour(110, 150, 60), 0, h * 0.55f, juce::Colour(50, 90, 30), 0, h, false));
            g.fillRect(0.0f, h * 0.55f, w, h * 0.45f);
            g.setColour(juce::Colour(150, 110, 70));
            juce::Path path;
            path.addTriangle(w * 0.45f, h * 0.55f, w * 0.3f, h, w * 0.7f, h);
            g.fillPath(path);
            for (int i = 0; i < 6; ++i)
            {
                const float x = w * (0.05f + 0.16f * (float) i), top = h * (0.18f + 0.05f * (float) (i % 3));
                g.setColour(juce::Colour(70, 45, 25));
                g.fillRect(x + w * 0.045f, top + h * 0.25f, w * 0.02f, h * 0.2f);
                g.setColour(juce::Colour((juce::uint8) (30 + 10 * i), (juce::uint8) (100 + 12 * i), 35));
                g.fillEllipse(x, top, w * 0.11f, h * 0.3f);
            }
        }
        SxHeldImage<SxImageRgbaBytes> picture(new SxImageRgbaBytes(image));
        std::mt19937 random(0x4e495230u);
        for (int y = 0; y < picture->height; ++y)
        {
            uint8_t* pixel = picture->getLinePointer(y);
            for (int x = 0; x < picture->width; ++x, pixel += 4)
            {
                const int grain = (int) (random() % 11) - 5;
                for (int c = 1; c < 4; ++c)
                    pixel[c] = (uint8_t) juce::jlimit(0, 255, pixel[c] + grain);
            }
        }
        picture->resize(thumbnailWidth, thumbnailHeight, 3);
        return picture;
    }

    Bytes renderThumbnail(NIR& style, SxImageRgbaBytes& picture)
    {
        RenderRequest request;
        request.input = &picture;
        request.base = &picture;
        request.scale = (float) thumbnailWidth / 1024.0f;
        request.presetThumbnail = 1;
        style.setNeedsRender(true);
        juce::Image image;
        createJuceImage(*style.getResult(request), image);
        return encodeJpeg(image, 0.85f);
    }

    Bytes plistBytes(const SxPropertySet& set)
    {
        const juce::String text = set.createPlistXml()->toString();
        return Bytes(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    }

    // The style's keys of the saved look in alphabetical order; a look that is not dreamy
    // leaves its "dreamy" key out, as the shipped presets do.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, bool dreamy)
    {
        juce::StringArray keys;
        const auto& table = NIRSettings::table();
        for (const auto& entry : table.getEntries())
        {
            if (std::holds_alternative<PackedColor NIRSettings::*>(entry.field))
                keys.addArray(table.channelKeys(entry));
            else if (dreamy || juce::String(entry.key) != "dreamy")
                keys.add(entry.key);
        }
        keys.sort(false);
        SxPropertySet preset;
        for (const auto& key : keys)
            if (saved.containsKey(key))
                preset.setStringValue(key, key == "grainFileName" ? saved.getValue(key, {}) + ".jpg" : saved.getValue(key, {}));
        return preset;
    }

    // The look a preset's name asks for on top of the randomized one.
    void applyName(NIR& style, const juce::String& name, int number)
    {
        juce::StringArray words = juce::StringArray::fromTokens(name, " ", {});
        const bool dreamy = words.contains("Dreamy"), grainy = words.contains("Grain");
        words.removeString("Dreamy");
        words.removeString("Grain");
        const juce::ScopedLock lock(style.settingsLock);
        auto& s = style.settings;
        s.toneColor = namedColour(words[0]);
        // A single colour gets a dark shade of itself as its secondary.
        s.toneColor2 = words.size() > 1 ? namedColour(words[1])
                                        : packed::make(255, (uint8_t) (packed::red(s.toneColor) * 0.6f),
                                                       (uint8_t) (packed::green(s.toneColor) * 0.6f),
                                                       (uint8_t) (packed::blue(s.toneColor) * 0.6f));
        s.dreamy = dreamy ? 0.6f : 0.0f;
        s.grainStrength = grainy ? 0.55f : 0.1f * (float) (number % 3);
        s.grainFileName = juce::String::formatted("Grain-%02d", 1 + (number * 4) % 9);
    }

    template <typename Style>
    void writeBundle(const juce::File& output, const char* folder, uint32_t seed, const std::vector<const char*>& names,
                     SxImageRgbaBytes& picture)
    {
        setSystemRandomSeed(seed);
        BundleWriter out;
        int number = 0;
        for (const char* name : names)
        {
            Style style;
            style.randomize();
            applyName(style, name, number++);
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            const SxPropertySet preset = presetKeysOf(saved, juce::String(name).contains("Dreamy"));

            Style rendered; // the preset as a user's load gives it
            rendered.loadProperties(preset, nullptr);
            out.addPreset(name, renderThumbnail(rendered, picture), plistBytes(preset));
        }
        out.writeTo(output.getChildFile(folder).getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_farglow_presets", { farglow::grainPack },
                                           [](const juce::File& output) {
        auto picture = makeLandscape();
        writeBundle<NIR>(output, "NIR", 0x4e495230u,
                         { "Cyan Orange", "Green Red", "Orange Pink", "Orange Turquoise", "Pink Green", "Pink Orange",
                           "Purple Turquoise", "Red Green", "Silver Buff", "Turquoise Purple", "Yellow Purple Dreamy",
                           "Yellow Purple" },
                         *picture);
        writeBundle<Infrared>(output, "Infrared", 0x584e4952u,
                              { "Cyan Blue Dreamy", "Gold Orange", "Green Red", "Orange Cyan Grain", "Orange Purple",
                                "Orange", "Pink Blue", "Purple Green", "Purple Yellow Dreamy", "Red Green", "Silver Buff",
                                "Yellow Purple" },
                              *picture);
    });
}
