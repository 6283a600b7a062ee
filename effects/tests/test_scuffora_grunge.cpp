// The classic grunge style: its render steps (shadow darkening, edge), its parameters through
// save, load, reset and old text presets, and its edge picker.
#include "ScufforaTestSupport.h"

#include "app/PresetFiles.h"
#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/SxImageListSliders.h"

#include <cmath>

namespace
{
    using namespace scufforaTest;
    using ScufforaGrunge = OndelleTest;

    // A look that leaves a grey picture nearly as it is: no sharpening, no darkening beyond the
    // noise, a mid-grey tone, textures and edge at 0.
    void neutralise(GrungeSettings& s)
    {
        // The tone colour is set as well as its strength, so a neutral render does not depend on
        // the tone a new style happens to hold. The file names are left alone, because with the
        // strengths at 0 it does not matter which textures and edge they name.
        s.enhance = s.imageFadeOut = s.strength = s.grunge2Strength = s.borderStrength = 0.0f;
        s.toneColor = packed::make(255, 128, 128, 128);
        s.toneColorStrength = 0.0f;
    }

    // Builds an old text preset of 28 lines with "0" everywhere but at the given places. The
    // places count from 0, so the last usable one is 27. A larger index would be appended by
    // StringArray::set right after the last line and would not land at its own place.
    juce::StringArray legacyLines(std::initializer_list<std::pair<int, const char*>> values)
    {
        juce::StringArray lines;
        for (int i = 0; i < 28; ++i)
            lines.add("0");
        for (const auto& [index, text] : values)
            lines.set(index, text);
        return lines;
    }
}

// Nothing is seeded here, so the two renders of one style with the same settings may differ by
// their noise alone. The lower bound shows that the noise is drawn anew, the upper one that it
// stays within 3 steps of a channel.
TEST_F(ScufforaGrunge, TwoRendersDifferOnlyByTheShadowNoise)
{
    auto input = makePicture(96, 64);
    Grunge style;
    style.settings.imageFadeOut = 1.0f;
    const auto first = renderOnce(style, *input);
    const auto second = renderOnce(style, *input);
    const int largest = largestDifference(*first, *second);
    EXPECT_GT(largest, 0) << "each render draws its own noise";
    EXPECT_LE(largest, 3);
}

// The result has to depend on the seed alone and not on how the work is shared between threads, so
// the comparison is exact and leaves no tolerance for noise.
TEST_F(ScufforaGrunge, ASeededRenderDoesNotDependOnTheThreadCount)
{
    auto input = makePicture(200, 700);
    Grunge style;
    style.settings.imageFadeOut = 0.8f;
    // The seed is set after the style has been built, and again before the second render. Without
    // the second call that render would carry on from wherever the first one left the generator,
    // and the pictures would differ by their noise.
    setSystemRandomSeed(5);
    const auto allCores = renderOnce(style, *input);
    SxHeldImage<SxImageRgbaBytes> oneThread;
    setSystemRandomSeed(5);
    sx::runWithThreadLimit(1, [&] { oneThread = renderOnce(style, *input); });
    EXPECT_TRUE(allCores->isEqualTo(*oneThread));
}

// The mask is 255 · (1 − (g / T)²) for a grey g below T = ⌊100 t⌋, and 0 from T upwards, with a
// little noise on top. Threshold 0 gives T = 0, so even black is not below it and stays unmasked,
// while at threshold 1 black gets the full 255.
TEST_F(ScufforaGrunge, ShadowMaskFollowsTheBlackThreshold)
{
    struct Case { float threshold; uint8_t grey; int low, high; };
    const Case cases[] = {
        { 0.0f, 0, 0, 1 },     // threshold 0: only the noise
        { 0.0f, 255, 0, 1 },
        { 1.0f, 0, 253, 255 }, // black stays black
        { 1.0f, 50, 189, 193 }, // 255 · (1 − 0.5²) = 191.25
        { 1.0f, 99, 3, 6 },    // just below the threshold: 5.07
        { 1.0f, 100, 0, 1 },   // at and above it: untouched
        { 1.0f, 200, 0, 1 },
        { 0.5f, 49, 8, 12 },  // ⌊100 t⌋ = 50: 255 · (1 − 0.98²) = 10.1
        { 0.5f, 60, 0, 1 },
    };
    for (const auto& c : cases)
    {
        auto image = greyPicture(64, 16, c.grey);
        SxImageAlphaByte mask(64, 16);
        scuffora::shadowMask(*image, mask, c.threshold, 77u);
        // The two extremes start at opposite ends, so the first pixel sets both. Testing the
        // lowest and highest value holds all 1024 pixels to the range, which a single sample of a
        // noisy mask could not do.
        int low = 255, high = 0;
        for (int i = 0; i < 64 * 16; ++i)
        {
            low = std::min(low, (int) mask.data[i]);
            high = std::max(high, (int) mask.data[i]);
        }
        EXPECT_GE(low, c.low) << "threshold " << c.threshold << ", grey " << (int) c.grey;
        EXPECT_LE(high, c.high) << "threshold " << c.threshold << ", grey " << (int) c.grey;
    }
}

// The picture's weight falls from 255 towards the edge value as the strength rises, and the paper
// takes the rest. The division cuts down and does not round: for edge 128 at strength 1 the red is
// (127 · 200 + 128 · 10) / 255 = 104.6, stored as 104.
TEST_F(ScufforaGrunge, EdgeLaysThePictureOverThePaperColour)
{
    const PackedColor paper = packed::make(255, 200, 100, 50);
    struct Case { uint8_t edge; float strength; PackedColor expected; };
    // The alpha of 90 is there to be lost: the expected colours are opaque even at strength 0,
    // where the picture's own red, green and blue come through unchanged.
    const PackedColor pixel = packed::make(90, 10, 20, 30);
    const Case cases[] = {
        { 0, 0.0f, packed::make(255, 10, 20, 30) },  // strength 0: unframed, opaque
        { 0, 1.0f, paper },                          // the dark rim: paper
        { 255, 1.0f, packed::make(255, 10, 20, 30) },
        { 128, 1.0f, packed::make(255, 104, 59, 39) }, // (127 · P + 128 · p) / 255
        { 0, 0.5f, packed::make(255, 105, 60, 40) },   // m = ⌊0.5 · 255⌋ = 127: (128 · P + 127 · p) / 255
    };
    for (const auto& c : cases)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(3, 2));
        image->fill(pixel);
        SxImageAlphaByte edge(3, 2);
        std::fill(edge.data, edge.data + 6, c.edge);
        scuffora::compositeEdge(*image, edge, paper, c.strength);
        // The last pixel of the last row is read, so a loop that stopped short in either direction
        // would leave the fill colour there and fail.
        const PackedColor got = image->getPixel(2, 1);
        EXPECT_EQ(got, c.expected) << "edge " << (int) c.edge << ", strength " << c.strength << ": got "
                                   << (int) packed::alpha(got) << "," << (int) packed::red(got) << ","
                                   << (int) packed::green(got) << "," << (int) packed::blue(got);
    }
}

// Renders the same neutral style with the edge fully on and then off. The corner must take the
// paper colour and the centre must not, and without the edge the input has to come back within 3
// steps.
TEST_F(ScufforaGrunge, TheEdgeFramesThePictureInThePaperColour)
{
    auto input = greyPicture(120, 90, 160);
    Grunge style;
    neutralise(style.settings);
    // The edge is named here because the corner check needs one that is dark in its corner.
    // Whatever edge the new style holds would not do.
    style.settings.borderFileName = "Border_00";
    style.settings.paperColor = packed::make(255, 10, 200, 30);

    style.settings.borderStrength = 1.0f;
    const auto framed = renderOnce(style, *input);
    const PackedColor corner = framed->getPixel(0, 0), paper = style.settings.paperColor;
    // Walks the four bytes of the packed colours, alpha included. Comparing them byte by byte
    // allows a tolerance per channel, which a comparison of the whole packed values could not
    // express.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR((int) ((corner >> shift) & 0xff), (int) ((paper >> shift) & 0xff), 3) << "byte " << shift / 8;
    EXPECT_NE(framed->getPixel(60, 45), style.settings.paperColor);

    style.settings.borderStrength = 0.0f;
    const auto unframed = renderOnce(style, *input);
    EXPECT_LE(largestDifference(*unframed, *input), 3);
}

// A stored name is cut to its bare form, without folder and extension, for both kinds of slash and
// for an upper-case extension. A name that means "no texture" also sets the matching strength to
// 0, and the edge has its own such name, "0a-none".
TEST_F(ScufforaGrunge, LoadReadsNamesAndTheirNoTextureMeanings)
{
    struct Case { const char* key; const char* stored; const char* loadedName; float GrungeSettings::*strength; float expected; };
    using S = GrungeSettings;
    const Case cases[] = {
        { "grungeFileName", "a-none", "a-none", &S::strength, 0.0f },
        { "grunge2FileName", "a-none", "a-none", &S::grunge2Strength, 0.0f },
        { "borderFileName", "0a-none", "0a-none", &S::borderStrength, 0.0f },
        { "borderFileName", "a-none", "a-none", &S::borderStrength, 0.6f }, // not the edge's none
        { "grungeFileName", "Textures/Overlay_05.jpg", "Overlay_05", &S::strength, 0.6f },
        { "grunge2FileName", "C:\\Grunge\\blotch_03.JPG", "blotch_03", &S::grunge2Strength, 0.6f },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        // All three strengths are stored as 0.6, so a 0 after loading can come from the name alone
        // and not from a missing key.
        for (const char* key : { "strength", "grunge2Strength", "borderStrength" })
            set.setFloatValue(key, 0.6f);
        set.setStringValue(c.key, c.stored);
        Grunge style;
        style.loadProperties(set, nullptr);
        // Picks the name field that belongs to the key. The strength needs no such choice, since
        // the case carries a pointer to its member.
        const juce::String name = juce::String(c.key) == "grungeFileName"    ? style.settings.grungeFileName
                                  : juce::String(c.key) == "grunge2FileName" ? style.settings.grunge2FileName
                                                                             : style.settings.borderFileName;
        EXPECT_EQ(name, juce::String(c.loadedName)) << c.stored;
        EXPECT_FLOAT_EQ(style.settings.*c.strength, c.expected) << c.stored;
    }
}

// Missing keys do not share one default: the edge loads at 1 and the first texture at 0. The names
// stay empty until a render needs them, and saving leaves empty names out of the set.
TEST_F(ScufforaGrunge, AnEmptySetLoadsFullEdgeAndTheRenderFallsBackToEachPacksFirstEntry)
{
    Grunge style;
    style.loadProperties(SxPropertySet(), nullptr);
    EXPECT_FLOAT_EQ(style.settings.borderStrength, 1.0f);
    EXPECT_FLOAT_EQ(style.settings.strength, 0.0f);
    EXPECT_TRUE(style.settings.grungeFileName.isEmpty());

    // The save has to come before the render, because the render writes the names it fell back to
    // into the settings, and they would then be stored.
    SxPropertySet saved;
    style.saveProperties(saved, nullptr);
    for (const char* key : { "grungeFileName", "grunge2FileName", "borderFileName" })
        EXPECT_FALSE(saved.containsKey(key)) << key;

    auto input = makePicture(40, 30);
    renderOnce(style, *input);
    EXPECT_EQ(style.settings.grungeFileName, juce::String("Overlay_01"));
    EXPECT_EQ(style.settings.grunge2FileName, juce::String("Overlay_01"));
    EXPECT_EQ(style.settings.borderFileName, juce::String("Border_00"));

    // A name the pack does not hold falls back the same way.
    style.settings.grungeFileName = "Overlay_999";
    // The unknown name is replaced in the settings themselves, so what is saved afterwards matches
    // what was drawn.
    renderOnce(style, *input);
    EXPECT_EQ(style.settings.grungeFileName, juce::String("Overlay_01"));
}

// Saves, loads into a second style and saves again. Comparing the two sets covers the stored
// values without naming the fields, and it also fixes the order of the keys.
TEST_F(ScufforaGrunge, SaveAndLoadKeepEveryValue)
{
    setSystemRandomSeed(11);
    Grunge original;
    SxPropertySet set;
    original.saveProperties(set, nullptr);
    Grunge copy;
    copy.loadProperties(set, nullptr);
    SxPropertySet again;
    copy.saveProperties(again, nullptr);
    // A colour is not stored under its plain key but in parts such as the key followed by "Red",
    // so either form counts as saved.
    for (const auto& entry : GrungeSettings::table().getEntries())
        EXPECT_TRUE(set.containsKey(entry.key) || set.containsKey(juce::String(entry.key) + "Red")) << entry.key;
    EXPECT_EQ(set.getAllProperties().getAllKeys(), again.getAllProperties().getAllKeys());
    EXPECT_EQ(set.getAllProperties().getAllValues(), again.getAllProperties().getAllValues());
}

// The pick tables hold positions counted from 1, hence the p - 1 when they index the pack's names,
// which count from 0.
TEST_F(ScufforaGrunge, ResetAndRandomizeDrawTheFixedPackPositions)
{
    const auto overlays = getResourcePackEntryNames(scuffora::overlayPack, false);
    const auto borders = getResourcePackEntryNames(scuffora::borderPack, false);
    juce::StringArray allowedOverlays, allowedBorders;
    for (int p : Grunge::overlayPicks)
        allowedOverlays.add(overlays[p - 1]);
    for (int p : Grunge::borderPicks)
        allowedBorders.add(borders[p - 1]);

    setSystemRandomSeed(3);
    Grunge style;
    bool sawEdge = false, sawNoEdge = false;
    for (int i = 0; i < 60; ++i)
    {
        // A tone that neither call would draw is planted before each round. Its red of 1 lies
        // below the expected minimum of 30, so the later check shows that the colour was drawn
        // anew, and its alpha of 7 tells the two calls apart.
        style.settings.toneColor = packed::make(7, 1, 1, 1);
        if (i % 2 == 0)
            style.randomize();
        else
            style.resetToDefaults();
        const auto& s = style.settings;
        EXPECT_TRUE(allowedOverlays.contains(s.grungeFileName)) << s.grungeFileName;
        EXPECT_TRUE(allowedOverlays.contains(s.grunge2FileName)) << s.grunge2FileName;
        EXPECT_TRUE(allowedBorders.contains(s.borderFileName)) << s.borderFileName;
        EXPECT_EQ(s.paperColor, packed::make(255, 0, 0, 0));
        EXPECT_GE(s.enhance, 0.15f);
        EXPECT_LT(s.imageFadeOut, 0.55f);
        EXPECT_GE(packed::red(s.toneColor), 30);
        // Only a reset brings the alpha back to its default.
        EXPECT_EQ(packed::alpha(s.toneColor), i % 2 == 0 ? 7 : 255);
        (s.borderStrength == 1.0f ? sawEdge : sawNoEdge) = true;
    }
    EXPECT_TRUE(sawEdge && sawNoEdge);
}

// An edge picked while its strength is 0 would stay invisible, so picking one raises the strength
// to 1. A strength above 0 is the user's own and is kept.
TEST_F(ScufforaGrunge, ChoosingAnEdgeSwitchesAnEdgeAtStrengthZeroOn)
{
    Grunge style;
    // The controls must exist before a selection is passed on, because the style is handed the
    // row's own list and has to tell from it which texture is meant.
    style.createControls();
    auto* edgeRow = dynamic_cast<SxColorChipImageListSlider*>(
        findByName(*style.getControlComponents().front(), "borderStrengthImageSlider"));
    ASSERT_NE(edgeRow, nullptr);
    for (const char* name : { "toneStrengthSlider", "imageFadeOutSlider", "contrastSlider", "grungeStrengthImageSlider",
                              "grunge2StrengthColorImageSlider" })
        EXPECT_NE(findByName(*style.getControlComponents().front(), name), nullptr) << name;

    style.settings.borderStrength = 0.0f;
    // Clears the render request, so that the check after the selection shows that the selection
    // made it.
    style.setNeedsRender(false);
    // The index counts from 0 and so do the edge names, so entry 4 is "Border_04".
    style.imageListItemSelected(&edgeRow->getList(), 4);
    EXPECT_EQ(style.settings.borderFileName, juce::String("Border_04"));
    EXPECT_FLOAT_EQ(style.settings.borderStrength, 1.0f);
    EXPECT_TRUE(style.needsRender());

    style.settings.borderStrength = 0.3f;
    style.imageListItemSelected(&edgeRow->getList(), 9999); // beyond the pack: its first entry
    EXPECT_EQ(style.settings.borderFileName, juce::String("Border_00"));
    EXPECT_FLOAT_EQ(style.settings.borderStrength, 0.3f);
}

// Old presets carry no keys, so a value is known by its place alone. A colour takes four places in
// the order red, green, blue, alpha, as 7 to 10 do here for (10, 20, 30).
TEST_F(ScufforaGrunge, LegacyLinesLoadByTheirPlaces)
{
    Grunge style;
    // These two have no place in the old layout. They are set to unusual values first to show that
    // loading leaves them as they were.
    style.settings.enhance = 0.42f;
    style.settings.borderStrength = 0.7f;
    style.invalidate(legacyLines({ { 0, "0.6" }, { 2, "0.3" }, { 5, "Overlay_07.jpg" }, { 6, "a-none" },
                                   { 7, "10" }, { 8, "20" }, { 9, "30" }, { 10, "255" }, { 15, "0.9" },
                                   { 20, "0.25" }, { 21, "40" }, { 22, "50" }, { 23, "60" }, { 24, "255" },
                                   { 26, "Borders/Border_12.png" } }));
    const auto& s = style.settings;
    EXPECT_FLOAT_EQ(s.strength, 0.6f);
    EXPECT_FLOAT_EQ(s.imageFadeOut, 0.3f);
    EXPECT_EQ(s.grungeFileName, juce::String("Overlay_07"));
    EXPECT_FLOAT_EQ(s.grunge2Strength, 0.0f) << "line 6 \"a-none\" wins over line 15";
    EXPECT_EQ(s.agedColor, packed::make(255, 10, 20, 30));
    EXPECT_FLOAT_EQ(s.toneColorStrength, 0.25f);
    EXPECT_EQ(s.toneColor, packed::make(255, 40, 50, 60));
    EXPECT_EQ(s.borderFileName, juce::String("Border_12"));
    EXPECT_FLOAT_EQ(s.enhance, 0.42f);
    EXPECT_FLOAT_EQ(s.borderStrength, 0.7f);
}

// Sends the lines through a real file, so reading and applying are tested together. The strength
// of 0.55 shows that the values arrived, and "0a-none" at place 26 must switch the edge off here
// too. The temporary file is deleted when the test ends.
TEST_F(ScufforaGrunge, ATextPresetReachesTheLayerThroughThePresetFiles)
{
    const juce::TemporaryFile file(".pre");
    ASSERT_TRUE(file.getFile().replaceWithText(legacyLines({ { 0, "0.55" }, { 26, "0a-none" } }).joinIntoString("\n")));
    const PresetContent content = PresetFiles::readPresetFile(file.getFile());
    Grunge style;
    ASSERT_TRUE(PresetFiles::applyToLayer(content, style));
    EXPECT_FLOAT_EQ(style.settings.strength, 0.55f);
    EXPECT_FLOAT_EQ(style.settings.borderStrength, 0.0f);
}
