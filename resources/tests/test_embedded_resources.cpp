/*
 * Checks the embedded pictures through each route that reaches them: raw bytes by name, decoded
 * colour and alpha images, the cache, the bundles and the registry. The fixture installs the
 * resources before each test, so the lookups and the registry are filled by the time a test body
 * runs. Counts, positions, byte sizes and pixel sizes are written out as literals, so a picture
 * that is added, moved or encoded anew needs its numbers changed here too. Images that a test has
 * to give back sit in SxHeldImage, while those from the cache are used as plain pointers.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "EmbeddedResources.h"
#include "SxFunStuffUiImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageCache.h"
#include "SxImageLoader.h"
#include "SxImageRgbaBytes.h"
#include "SxResourceBundle.h"
#include "SxResourceBundleLookups.h"

namespace
{
    // The order matters as well as the names: the registry must hold key i at position i, and the
    // item pictures must start at position 18, straight after the last key. A new key shifts them
    // and changes the literal 18 in the tests below.
    const char* const categoryKeys[] = {
        "Ondelle", "Zeppik", "Slatewise", "Starkmono", "Scuffora", "Sumivo", "Tesserin", "Kirepo", "Farglow",
        "Oil", "Dotsplash", "Visagio", "Drizzmo", "Amorette", "Lumistep", "Sketch", "Flurrow", "Patinara",
    };

    class EmbeddedResources : public ::testing::Test
    {
    protected:
        // Runs before each test, so in one process the installation is repeated many times and has
        // to leave an already filled registry as it is.
        void SetUp() override { installEmbeddedResources(); }
    };

    // The size is tested first, so a missing entry with null data and size 0 gives false before a
    // byte is read.
    bool isJpeg(const ResourceEntry& e) { return e.size > 2 && e.data[0] == 0xFF && e.data[1] == 0xD8; }
    // Compares the first four bytes of the PNG signature. The hex escape ends at the P, which is
    // no hex digit, so the literal holds 89 50 4E 47.
    bool isPng(const ResourceEntry& e) { return e.size > 8 && std::memcmp(e.data, "\x89PNG", 4) == 0; }
}

TEST_F(EmbeddedResources, UiIconsAreFoundIgnoringLetterCaseOnly)
{
    const ResourceEntry undo = getUiImageResource("tool_undo");
    ASSERT_NE(undo.data, nullptr);
    EXPECT_GT(undo.size, 0);
    EXPECT_TRUE(isPng(undo));

    // Comparing the pointers, not the contents, shows that both spellings reach the same stored
    // entry.
    const ResourceEntry capitals = getUiImageResource("TOOL_UNDO");
    EXPECT_EQ(capitals.data, undo.data);
    EXPECT_EQ(capitals.size, undo.size);

    const ResourceEntry hyphen = getUiImageResource("tool-undo");
    EXPECT_EQ(hyphen.data, nullptr);
    EXPECT_EQ(hyphen.size, 0);
}

TEST_F(EmbeddedResources, TheUiBundleHoldsItsTableInOrder)
{
    const ResourceBundle* bundle = findResourceBundle(ResourceBundleId::uiIcons);
    ASSERT_NE(bundle, nullptr);
    // Stops the test on a wrong count, since the probe of names[661] would run past the end of a
    // shorter table.
    ASSERT_EQ(bundle->count, 662);
    EXPECT_STREQ(bundle->names[0], "icon_segment_shadow_none");
    EXPECT_STREQ(bundle->names[141], "tool_undo");
    EXPECT_STREQ(bundle->names[661], "layer_design_edit_active.png");

    // A set drops duplicates, so 662 names left from 662 entries means that none occurs twice.
    std::set<std::string> names;
    int jpegs = 0, pngs = 0;
    for (int i = 0; i < bundle->count; ++i)
    {
        names.insert(bundle->names[i]);
        const ResourceEntry entry { bundle->data[i], bundle->sizes[i] };
        jpegs += isJpeg(entry) ? 1 : 0;
        pngs += isPng(entry) ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 662u);
    // No entry can match both signatures, so 5 + 657 = 662 leaves no entry of another format.
    EXPECT_EQ(jpegs, 5);
    EXPECT_EQ(pngs, 657);
}

TEST_F(EmbeddedResources, IconsDecodeAtTheSizesLayoutsDependOn)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        { "ui_slider-thumb", 46, 46 }, { "ui_slider_thumb_phone", 38, 38 }, { "breaker-bar", 2, 35 },
        { "butn_tool", 102, 60 },      { "butn_blu-dialog-r", 194, 62 },     { "drag-image-here", 544, 544 },
        { "tool_light-bulb", 220, 232 }, { "eyedropper_cursor", 32, 32 },    { "icon_Mtab_adjust", 48, 48 },
    };
    for (const Case& c : cases)
    {
        const SxHeldImage<SxImageRgbaBytes> icon(getUiImage(c.name));
        // A null image ends the whole test here, before the width is read through it; the cases
        // after it are then not tried.
        ASSERT_NE(icon, nullptr) << c.name;
        EXPECT_EQ(icon->width, c.width) << c.name;
        EXPECT_EQ(icon->height, c.height) << c.name;
    }

    // Transparent around the glyph.
    const SxHeldImage<SxImageRgbaBytes> undo(getUiImage("tool_undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(packed::alpha(undo->getPixel(0, 0)), 0);
}

TEST_F(EmbeddedResources, EveryUiIconDecodes)
{
    const ResourceBundle* bundle = findResourceBundle(ResourceBundleId::uiIcons);
    ASSERT_NE(bundle, nullptr);
    for (int i = 0; i < bundle->count; ++i)
    {
        // Decodes under the exact name from the table. The check below does not stop the loop, so
        // one run lists every icon that fails.
        const SxHeldImage<SxImageAlphaByte> icon(loadBundleAlphaImage(bundle, bundle->names[i]));
        EXPECT_NE(icon, nullptr) << bundle->names[i];
    }
}

TEST_F(EmbeddedResources, UiIconBlocksAreFoundByTheirFileNamesReduced)
{
    // The lookup must drop the extension and treat the space as an underscore to arrive at
    // "tool_undo".
    const juce::MemoryBlock block = getUiImageResourceBlock("tool undo.png");
    const ResourceEntry undo = getUiImageResource("tool_undo");
    // Has to hold before the comparison below, which reads this many bytes from both buffers.
    ASSERT_EQ(block.getSize(), (size_t) undo.size);
    EXPECT_EQ(std::memcmp(block.getData(), undo.data, block.getSize()), 0);
    EXPECT_NE(block.getData(), (const void*) undo.data) << "a copy";

    // A stored name that keeps its extension cannot be reached this way, only directly.
    EXPECT_EQ(getUiImageResourceBlock("layer_design_edit.png").getSize(), 0u);
    EXPECT_NE(getUiImageResource("layer_design_edit.png").data, nullptr);
}

TEST_F(EmbeddedResources, TheBrushShapeIsTheOctagon)
{
    // Either letter case finds the shape, yet the plural must miss: the name is matched whole, not
    // by its beginning.
    EXPECT_EQ(getBrushShapeResource("Octagon").size, 42870);
    EXPECT_EQ(getBrushShapeResource("octagon").size, 42870);
    EXPECT_TRUE(isJpeg(getBrushShapeResource("Octagon")));
    const ResourceEntry plural = getBrushShapeResource("Octagons");
    EXPECT_EQ(plural.data, nullptr);
    EXPECT_EQ(plural.size, 0);

    const SxHeldImage<SxImageAlphaByte> tip(getBrushShapeAlphaImage("Octagon"));
    ASSERT_NE(tip, nullptr);
    // Halving the height before multiplying keeps the index at the start of a row. For a tip 4
    // wide and 5 high it gives 5 / 2 * 4 + 2 = 10, which is row 2, column 2; 5 * 4 / 2 + 2 = 12
    // would be row 3, column 0.
    const int centre = tip->height / 2 * tip->width + tip->width / 2;
    // JPEG is lossy, so the centre and the corner are held to bounds and not to exact values.
    EXPECT_GT(tip->data[centre], 200);
    EXPECT_LT(tip->data[0], 30) << "black outside the octagon";
}

TEST_F(EmbeddedResources, TheApplicationIconIsReachedByItsHash)
{
    int32_t size = 0;
    const uint8_t* data = findEmbeddedResourceByHash("icon_png", size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 811403);

    const SxHeldImage<SxImageRgbaBytes> icon(decodeImage(data, size));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 1024);
    EXPECT_EQ(icon->height, 1024);

    const SxHeldImage<SxImageRgbaBytes> byName(loadImageByName("icon_png"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->width, 1024);

    // The name is compared after the hash, so a collision is a miss. The size still holds 811403
    // from the first call, so the zero below shows that a miss resets it.
    EXPECT_EQ(findEmbeddedResourceByHash("icon_qOg", size), nullptr) << "same hash, other name";
    EXPECT_EQ(size, 0);
}

TEST_F(EmbeddedResources, CategoryIconsAreKeyedByCategory)
{
    for (const char* key : categoryKeys)
    {
        const SxHeldImage<SxImageRgbaBytes> icon(getCategoryIconImage(key));
        ASSERT_NE(icon, nullptr) << key;
        // One category's picture is stored at 1024 pixels a side, the others at 256.
        const int size = std::strcmp(key, "Slatewise") == 0 ? 1024 : 256;
        EXPECT_EQ(icon->width, size) << key;
        EXPECT_EQ(icon->height, size) << key;
    }
    const SxHeldImage<SxImageAlphaByte> grey(getCategoryIconAlphaImage("zeppik"));
    EXPECT_NE(grey, nullptr);

    const ResourceEntry unknown = getCategoryIconResource("Watercolour");
    EXPECT_EQ(unknown.data, nullptr);
    EXPECT_EQ(unknown.size, 0);
}

TEST_F(EmbeddedResources, TheRegistryHoldsTheCategoryIconsOnceInstalled)
{
    const NamedImageRegistry& registry = getNamedImageRegistry();
    // A lower bound, because the item pictures are registered behind the category icons.
    ASSERT_GE(registry.getNumEntries(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(registry.getName(i), categoryKeys[i]);

    const int registered = registry.getNumEntries();
    installEmbeddedResources(); // again: nothing is registered twice
    EXPECT_EQ(registry.getNumEntries(), registered);

    const SxHeldImage<SxImageRgbaBytes> fromRegistry(registry.loadImage("ondelle"));
    ASSERT_NE(fromRegistry, nullptr);
    EXPECT_EQ(fromRegistry->width, 256);
    // Equal pointers mean that the registry refers to the same bytes as the category lookup and
    // holds no second copy.
    EXPECT_EQ(registry.find("Ondelle").data, getCategoryIconResource("Ondelle").data);
}

TEST_F(EmbeddedResources, PresetBundlesAreInstalledAndEmptyUntilEffectsFillThem)
{
    const char* const somePresetBundles[] = { "Uninstalled_Abstract", "Uninstalled_Landscape", "Uninstalled_Portrait", "Uninstalled_Tone",
                                              "Uninstalled_Realism" };
    for (const char* id : somePresetBundles)
    {
        // A known bundle without pictures is not null and counts 0, while an unknown id gives
        // null, so a caller can tell the two apart.
        const ResourceBundle* bundle = findResourceBundle(id);
        ASSERT_NE(bundle, nullptr) << id;
        EXPECT_EQ(bundle->count, 0) << id;
        EXPECT_EQ(findResource(bundle, "Style 01.jpg").data, nullptr);
    }
    EXPECT_EQ(findResourceBundle("NoSuchEffect"), nullptr);
}

TEST_F(EmbeddedResources, CachedIconsAreDecodedOnceAndKeptUntilCleared)
{
    SxImageRgbaBytes* first = getCachedUiImage("tool_redo");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getCachedUiImage("tool_redo"), first);
    EXPECT_EQ(getCachedUiImage("missing icon"), nullptr);

    SxImageAlphaByte* grey = getCachedUiAlphaImage("tool_redo");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(getCachedUiAlphaImage("tool_redo"), grey);

    // Must come before the clear: the cache's reference goes away there, and without one of its
    // own the test would read the count of a freed image. Two references, less the cache's, leave
    // the 1 expected below.
    first->retain();
    getUiColorImageCache().clear();
    EXPECT_EQ(first->getReferenceCount(), 1) << "held by this test only";
    SxImageRgbaBytes* again = getCachedUiImage("tool_redo");
    EXPECT_NE(again, nullptr);
    // Gives back the last reference, so the first image must not be touched after this line.
    first->release();
}

//==============================================================================
namespace
{
    // Width and height are those of the decoded picture and bytes is the length of the encoded
    // PNG: "align_center" is 48 by 42 pixels in 3894 bytes.
    struct FunStuffPicture
    {
        const char* name;
        int width, height;
        int32_t bytes;
    };

    // The editors address these by position and are laid out for these sizes.
    const FunStuffPicture funStuffPictures[] = {
        { "align_center", 48, 42, 3894 },          { "align_left", 48, 42, 3637 },
        { "align_right", 48, 42, 3689 },           { "butn-text-color", 46, 52, 5147 },
        { "butn-textured-down", 118, 60, 15849 },  { "butn-textured", 118, 60, 14648 },
        { "butn-top-down", 118, 54, 4127 },        { "butn-top", 118, 54, 4156 },
        { "butn_calender", 58, 50, 6714 },         { "butn_clear-text", 70, 48, 6742 },
        { "butn_keyboard", 66, 54, 5553 },         { "FunStuff-close-over", 69, 71, 9537 },
        { "FunStuff-close", 69, 71, 9510 },        { "funStuffrotate", 377, 430, 106252 },
        { "text-bar", 640, 88, 83198 },            { "text-editor_bkgnd", 640, 960, 994698 },
        { "text-editor_panel", 640, 176, 165532 }, { "tool_text", 38, 34, 3106 },
        { "tool_text_wrap", 38, 34, 3175 },
    };
}

TEST_F(EmbeddedResources, TheItemPicturesAreRegisteredInTheirOrderAfterTheCategoryIcons)
{
    const ResourceBundle* bundle = findResourceBundle(ResourceBundleId::funStuffUi);
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->count, 19);

    const NamedImageRegistry& registry = getNamedImageRegistry();
    // Makes sure that position 36, the last one the loop asks for, exists. Picture 13,
    // "funStuffrotate", for example, is expected at 18 + 13 = 31.
    ASSERT_GE(registry.getNumEntries(), 18 + 19);
    for (int i = 0; i < 19; ++i)
    {
        const FunStuffPicture& expected = funStuffPictures[i];
        EXPECT_STREQ(bundle->names[i], expected.name);
        EXPECT_EQ(registry.getName(18 + i), expected.name);

        const ResourceEntry entry = registry.find(expected.name);
        EXPECT_EQ(entry.data, bundle->data[i]) << expected.name;
        EXPECT_EQ(entry.size, expected.bytes) << expected.name;
        EXPECT_TRUE(isPng(entry)) << expected.name;

        const SxHeldImage<SxImageRgbaBytes> picture(loadFunStuffUiImage(expected.name));
        ASSERT_NE(picture, nullptr) << expected.name;
        EXPECT_EQ(picture->width, expected.width) << expected.name;
        EXPECT_EQ(picture->height, expected.height) << expected.name;
    }
}

TEST_F(EmbeddedResources, TheItemPictureLookupsCompareNamesExactly)
{
    const ResourceEntry wrap = getFunStuffUiImageData("tool_text_wrap");
    ASSERT_NE(wrap.data, nullptr);
    EXPECT_EQ(wrap.size, 3175);
    const SxHeldImage<SxImageAlphaByte> grey(loadFunStuffUiAlphaImage("tool_text_wrap"));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->width, 38);

    // The registry folds letter case as every bundle does; the item lookups do not.
    for (const char* name : { "Tool_text_wrap", "FUNSTUFFROTATE", "tool_text_wrap.png", "tool_text_wra", "", "align" })
    {
        // Each name would slip through a looser comparison: two differ in letter case, one adds an
        // extension, one lacks its last letter, one is empty, and "align" begins three stored
        // names.
        const ResourceEntry entry = getFunStuffUiImageData(name);
        EXPECT_EQ(entry.data, nullptr) << name;
        EXPECT_EQ(entry.size, 0) << name;
        EXPECT_EQ(loadFunStuffUiImage(name), nullptr) << name;
        EXPECT_EQ(loadFunStuffUiAlphaImage(name), nullptr) << name;
    }
    EXPECT_EQ(getFunStuffUiImageData(nullptr).data, nullptr);
}
