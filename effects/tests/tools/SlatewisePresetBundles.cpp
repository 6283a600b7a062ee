// Writes the built-in presets of the chalk board style as a bundle folder for the bundle
// compiler, at build time:
//
//   corvella_slatewise_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/SlatewiseEffect: "Chalk 01" … "Chalk 10", each the board as the style's
// randomize draws it from a fixed seed with the photograph as its one item (its picture is
// rebuilt from the user's photograph on load, so it is not stored); "Flourish 01" … "05", the
// photograph with library objects around it; "Template 01" … "10", the photograph made smaller
// beside a text and an object; "Template Embed Art", with a picture of its own stored inside;
// "Template No Bkgnd", on a plain board. Every item is laid out on a frame of the size of the
// app's working image, so a loaded preset fits a photograph; the thumbnails are the style
// chalking a generated landscape. Same bytes on every run.
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SlatewiseStyles.h"
#include "effects/slatewise/SxSlatewiseBubbleItem.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"
#include "app/LayerCallback.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <cstdio>
#include <utility>
#include <stdexcept>
#include <vector>

namespace
{
    constexpr int chalkPresetCount = 10;
    // The working image the app makes of a 3:2 photograph (1424 on the longer side, plus one).
    constexpr int frameWidth = 1425, frameHeight = 950;

    // Positions are fractions of the frame: centre x, centre y, width.
    struct Placed
    {
        const char* object;
        float x, y, width, turn = 0.0f;
    };
    struct Words
    {
        const char* text;
        float x, y, width;
        bool singleLine = true;
    };
    struct Design
    {
        const char* name;
        float photoX, photoY, photoWidth;
        std::vector<Placed> objects;
        std::vector<Words> texts;
        bool embedArt = false, plainBoard = false;
    };

    const std::vector<Design>& designs()
    {
        static const std::vector<Design> all = {
            { "Flourish 01", 0.5f, 0.5f, 1.0f, { { "star", 0.1f, 0.14f, 0.12f }, { "star", 0.9f, 0.86f, 0.1f, 0.4f } }, {} },
            { "Flourish 02", 0.5f, 0.5f, 1.0f, { { "flower", 0.09f, 0.82f, 0.14f }, { "leaf", 0.91f, 0.16f, 0.12f, 1.2f } }, {} },
            { "Flourish 03", 0.5f, 0.55f, 0.9f, { { "banner", 0.5f, 0.1f, 0.5f } }, {} },
            { "Flourish 04", 0.5f, 0.5f, 1.0f, { { "heart", 0.12f, 0.15f, 0.11f }, { "heart", 0.88f, 0.15f, 0.11f } }, {} },
            { "Flourish 05", 0.5f, 0.5f, 1.0f, { { "sun", 0.88f, 0.16f, 0.16f }, { "cloud", 0.12f, 0.14f, 0.16f } }, {} },
            { "Template 01", 0.36f, 0.5f, 0.62f, { { "balloon", 0.85f, 0.72f, 0.12f } },
              { { "Happy Birthday!", 0.83f, 0.3f, 0.3f, false } } },
            { "Template 02", 0.64f, 0.5f, 0.62f, { { "house", 0.17f, 0.75f, 0.16f } }, { { "Welcome Home", 0.17f, 0.3f, 0.3f, false } } },
            { "Template 03", 0.5f, 0.42f, 0.66f, { { "cup", 0.1f, 0.85f, 0.1f } }, { { "Today's Special", 0.5f, 0.9f, 0.6f } } },
            { "Template 04", 0.5f, 0.58f, 0.66f, { { "crown", 0.12f, 0.12f, 0.12f } }, { { "Class of 2027", 0.5f, 0.1f, 0.6f } } },
            { "Template 05", 0.38f, 0.5f, 0.6f, { { "star", 0.85f, 0.8f, 0.1f } }, { { "Congratulations!", 0.83f, 0.4f, 0.3f, false } } },
            { "Template 06", 0.62f, 0.55f, 0.6f, { { "music-note", 0.16f, 0.78f, 0.12f } }, { { "Let's Dance", 0.18f, 0.3f, 0.3f, false } } },
            { "Template 07", 0.5f, 0.42f, 0.7f, { { "heart", 0.9f, 0.88f, 0.08f } }, { { "Save the Date", 0.5f, 0.9f, 0.6f } } },
            { "Template 08", 0.5f, 0.58f, 0.7f, { { "sun", 0.9f, 0.12f, 0.1f } }, { { "Summer Days", 0.45f, 0.1f, 0.6f } } },
            { "Template 09", 0.36f, 0.55f, 0.6f, { { "apple", 0.84f, 0.78f, 0.12f } }, { { "Back to School", 0.83f, 0.32f, 0.3f, false } } },
            { "Template 10", 0.62f, 0.5f, 0.62f, { { "smiley", 0.17f, 0.78f, 0.12f } }, { { "Thank You", 0.17f, 0.32f, 0.3f, false } } },
            { "Template Embed Art", 0.33f, 0.5f, 0.56f, {}, { { "Our Trip", 0.78f, 0.16f, 0.34f } }, true },
            { "Template No Bkgnd", 0.5f, 0.45f, 0.8f, {}, { { "Hello!", 0.5f, 0.9f, 0.4f } }, false, true },
        };
        return all;
    }

    // Hands out the frame as both the working and the full-size image, as the app would.
    struct FrameCallback : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return frame; }
        SxImageRgbaBytes* getFullSizeImage() override { return frame; }
        SxImageRgbaBytes* frame = nullptr;
    };

    void place(SxFunItem& item, float x, float y, float width, float height, float turn)
    {
        item.center = PathPoint(x * frameWidth, y * frameHeight, 1.0f);
        item.scale = PathPoint(width, height, 1.0f);
        item.orientation = turn;
        item.updateCorners();
    }

    void addObject(SlatewiseEffect& style, const Placed& placed)
    {
        const int index = getResourcePackEntryNames("Slatewise-Thumbnail_Fun Stuff", false).indexOf(placed.object);
        const size_t before = style.placedItems.size();
        style.addFunStuffItem(index);
        if (style.placedItems.size() == before)
            throw std::runtime_error(std::string("the resource pack has no object ") + placed.object);
        auto& item = *style.placedItems.back();
        const float w = placed.width * frameWidth;
        place(item, placed.x, placed.y, w, w * (float) item.getImage()->height / (float) item.getImage()->width, placed.turn);
    }

    void addWords(SlatewiseEffect& style, const Words& words)
    {
        style.addBubbleItem();
        auto& bubble = static_cast<SxSlatewiseBubbleItem&>(*style.placedItems.back());
        bubble.text = words.text;
        bubble.editorStyle = words.singleLine ? SxSlatewiseBubbleItem::singleLine : SxSlatewiseBubbleItem::multiLine;
        const float w = words.width * frameWidth;
        place(bubble, words.x, words.y, w, w * (words.singleLine ? 0.25f : 0.5f), 0.0f);
    }

    void layOut(SlatewiseEffect& style, const Design& design, const SxImageRgbaBytes& landscape)
    {
        auto& photograph = *style.placedItems.front();
        const float w = design.photoWidth * frameWidth;
        place(photograph, design.photoX, design.photoY, w, w * frameHeight / frameWidth, 0.0f);
        for (const auto& placed : design.objects)
            addObject(style, placed);
        for (const auto& words : design.texts)
            addWords(style, words);
        if (design.embedArt)
        {
            // A picture of the preset's own, stored inside it: the landscape, turned a little.
            style.addPictureItem(landscape.clone());
            auto& art = *style.placedItems.front();
            place(art, 0.78f, 0.6f, 0.36f * frameWidth, 0.24f * frameWidth, -0.08f);
        }
        if (design.plainBoard)
        {
            style.settings.slatewiseColorStrength = 0.0f;
            style.settings.smudgeStrength = 0.0f;
            style.settings.borderColorStrength = 0.0f;
        }
    }

    SxHeldImage<SxImageRgbaBytes> scaledTo(const SxImageRgbaBytes& picture, int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> scaled(new SxImageRgbaBytes(picture));
        scaled->resize(width, height, ResampleQuality::bilinear);
        return scaled;
    }

    // What the thumbnails chalk: the shared landscape's soft hills leave a 150 × 100 board almost
    // bare, so a scene of bold outlines (peaks, a house, a tree, the sun) that chalk reads well.
    SxHeldImage<SxImageRgbaBytes> makeChalkSubject()
    {
        juce::Image image(juce::Image::ARGB, presetThumbnails::thumbnailWidth * 2, presetThumbnails::thumbnailHeight * 2, true);
        {
            juce::Graphics g(image);
            const float w = (float) image.getWidth(), h = (float) image.getHeight();
            g.setGradientFill(juce::ColourGradient(juce::Colour(40, 60, 90), 0, 0, juce::Colour(120, 140, 160), 0, h * 0.6f, false));
            g.fillAll();
            g.setColour(juce::Colours::white);
            g.fillEllipse(w * 0.74f, h * 0.1f, h * 0.2f, h * 0.2f);
            juce::Path peaks;
            peaks.startNewSubPath(0, h * 0.62f);
            for (const auto& [x, y] : { std::pair { 0.14f, 0.3f }, { 0.28f, 0.55f }, { 0.46f, 0.22f }, { 0.64f, 0.5f }, { 0.8f, 0.34f }, { 1.0f, 0.58f } })
                peaks.lineTo(w * x, h * y);
            peaks.lineTo(w, h);
            peaks.lineTo(0, h);
            peaks.closeSubPath();
            g.setColour(juce::Colour(20, 30, 25));
            g.fillPath(peaks);
            g.setColour(juce::Colour(235, 240, 245));
            for (const auto& [x, y] : { std::pair { 0.14f, 0.3f }, { 0.46f, 0.22f }, { 0.8f, 0.34f } })
                g.fillPath([&] { juce::Path cap; cap.addTriangle(w * x, h * y, w * x - w * 0.05f, h * y + h * 0.1f, w * x + w * 0.05f, h * y + h * 0.1f); return cap; }());
            g.setColour(juce::Colour(90, 140, 70));
            g.fillRect(0.0f, h * 0.78f, w, h * 0.22f);
            // The house: light walls, a dark roof, a door and two windows.
            const juce::Rectangle<float> walls(w * 0.2f, h * 0.6f, w * 0.22f, h * 0.26f);
            g.setColour(juce::Colour(240, 230, 210));
            g.fillRect(walls);
            juce::Path roof;
            roof.addTriangle(walls.getX() - 6.0f, walls.getY(), walls.getRight() + 6.0f, walls.getY(), walls.getCentreX(), walls.getY() - h * 0.14f);
            g.setColour(juce::Colour(150, 40, 30));
            g.fillPath(roof);
            g.setColour(juce::Colour(30, 30, 40));
            g.fillRect(walls.getCentreX() - 7.0f, walls.getBottom() - h * 0.13f, 14.0f, h * 0.13f);
            g.fillRect(walls.getX() + 8.0f, walls.getY() + 10.0f, 14.0f, 12.0f);
            g.fillRect(walls.getRight() - 22.0f, walls.getY() + 10.0f, 14.0f, 12.0f);
            // The tree.
            g.setColour(juce::Colour(70, 45, 25));
            g.fillRect(w * 0.7f, h * 0.62f, 8.0f, h * 0.24f);
            g.setColour(juce::Colour(30, 90, 35));
            g.fillEllipse(w * 0.7f - h * 0.12f + 4.0f, h * 0.4f, h * 0.24f, h * 0.28f);
        }
        return presetThumbnails::grainedThumbnailPicture(image, 0x4368616cu, 4);
    }

    // The style on the frame, stored; then the same document at the thumbnail subject's size for
    // its thumbnail (the items follow, as when the app's document changes size).
    void addStyle(BundleWriter& out, const juce::String& name, SxImageRgbaBytes& landscape,
                  const std::function<void(SlatewiseEffect&, SxImageRgbaBytes&)>& build)
    {
        auto frame = scaledTo(landscape, frameWidth, frameHeight);
        FrameCallback callback;
        callback.frame = frame.get();
        SlatewiseEffect style;
        style.setLayerCallback(&callback);
        style.setSourceImage(frame.get(), false);
        style.randomize();
        build(style, *frame);
        SxPropertySet saved;
        style.saveProperties(saved, nullptr);

        static const auto subject = makeChalkSubject();
        callback.frame = subject.get();
        style.setSourceImage(subject.get(), true);
        out.addPreset(name.toStdString(), presetThumbnails::render(style, *subject), presetThumbnails::plistBytes(saved));
        style.setLayerCallback(nullptr);
    }

    void writeBundle(const juce::File& folder, SxImageRgbaBytes& landscape)
    {
        if (getResourcePackEntryCount(SxSlatewiseFunItem::texturePack) == 0)
            throw std::runtime_error("the resource pack has no chalk textures");

        setSystemRandomSeed(0x43686c6bu);
        BundleWriter out;
        for (int i = 1; i <= chalkPresetCount; ++i)
            addStyle(out, presetThumbnails::numbered("Chalk ", i), landscape, [](SlatewiseEffect&, SxImageRgbaBytes&) {});
        for (const auto& design : designs())
            addStyle(out, design.name, landscape,
                     [&design, &landscape](SlatewiseEffect& style, SxImageRgbaBytes&) { layOut(style, design, landscape); });
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s PACK_FILE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try
    {
        juce::ScopedJuceInitialiser_GUI toolkit; // the text items lay out their words with fonts
        installEmbeddedResources();
        const juce::File pack = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
        setResourcePackStreamSource([pack] { return std::unique_ptr<juce::InputStream>(pack.createInputStream()); });

        const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle(output.getChildFile("SlatewiseEffect"), *landscape);
        setResourcePackStreamSource({});
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "corvella_slatewise_presets: %s\n", e.what());
        return 1;
    }
}
