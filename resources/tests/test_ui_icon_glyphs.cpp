/*
 * Checks the embedded UI pictures pixel by pixel: that they decode at the sizes in the tables,
 * that glyphs differ in outline, that a button's states share one glyph, and that wells, tabs and
 * arrows have the expected shapes. The tests fetch pictures through getUiImage and judge them with
 * small helpers built on one alpha threshold. silhouetteOf reduces a picture to a fixed grid, so
 * outlines of different sizes can be compared. The last test takes another route: it decodes the
 * same resources with JUCE and writes them to one PNG.
 */
#include <gtest/gtest.h>
#include <bitset>
#include <string>
#include <vector>
#include <juce_graphics/juce_graphics.h>
#include "EmbeddedResources.h"
#include "SxImageRgbaBytes.h"
#include "SxResourceBundleLookups.h"
#include "SxSmartPtr.h"

namespace
{
    // A resource name, as getUiImage takes it, with the exact pixel size the decoded picture must
    // have.
    struct Icon
    {
        const char* name;
        int width, height;
    };

    // The main toolbar, one picture per button.
    const Icon toolbarIcons[] = {
        { "tool_get-photo", 100, 54 },  { "tool_save", 100, 54 },         { "tool_crop", 100, 54 },
        { "tool_undo", 100, 54 },       { "tool_redo", 100, 54 },         { "tool_zoom-in", 100, 54 },
        { "tool_zoom-out", 100, 54 },   { "tool_one-to-one", 100, 54 },   { "tool_original", 100, 54 },
        { "tool_info", 100, 54 },       { "tool_products", 100, 54 },     { "tool_news", 100, 54 },
        { "tool_pan-clear", 100, 54 },  { "tool_randomize", 100, 54 },    { "tool_random-style", 100, 54 },
        { "tool_reset", 100, 54 },      { "tool_save-preset", 100, 54 },  { "tool_delete-preset", 100, 54 },
        { "tool_print", 100, 54 },
    };

    // The tools of the editing panels and the small buttons of the picture wells.
    const Icon toolIcons[] = {
        { "tool_rotate", 100, 54 },        { "tool_move", 100, 54 },          { "tool_lasso", 100, 54 },
        { "tool_eye_dropper", 100, 54 },   { "tool_text-add", 100, 54 },      { "tool_text-placement", 100, 54 },
        { "tool_image-add", 100, 54 },     { "tool_image-placement", 100, 54 }, { "tool_object-add", 100, 54 },
        { "tool_object-placement", 100, 54 }, { "tool_take-pict", 100, 54 },  { "tool_placement", 100, 54 },
        { "butn_lock", 46, 46 },           { "butn_unlock", 46, 46 },         { "butn_favorite", 46, 46 },
        { "butn_edit", 46, 46 },           { "butn_clone", 46, 46 },          { "butn_close", 46, 46 },
    };

    // The empty picture wells of the canvas and the image pickers.
    const Icon wellIcons[] = {
        { "drag-image-here", 544, 544 }, { "box_big_drag_here", 64, 64 }, { "drag-image-here_smaller", 64, 64 },
        { "box_big", 64, 64 },           { "box_small", 64, 64 },
    };

    // One button's pictures for its states: the same glyph in the state's colour.
    const std::vector<std::vector<const char*>> stateSets = {
        { "tool_pan-clear", "tool_pan-hover", "tool_pan-down" },
        { "tool_save-preset", "tool_save-preset-hover", "tool_save-preset-down", "tool_save-preset_light" },
        { "tool_delete-preset", "tool_delete-preset-hover", "tool_delete-preset-down" },
        { "tool_random-style", "tool_random-style-hover", "tool_random-style-down" },
        { "tool_image-add", "tool_image-add-hover", "tool_image-add-active" },
        { "butn_favorite", "butn_favorite_active" },
    };

    using Held = SxHeldImage<SxImageRgbaBytes>;

    class UiIconGlyphs : public ::testing::Test
    {
    protected:
        // gtest calls this before each test, so a test run alone finds the resources too;
        // installEmbeddedResources is therefore called repeatedly in one process.
        void SetUp() override { installEmbeddedResources(); }
    };

    // Alpha 128 counts as drawn and 127 does not, so the faint half of an anti-aliased edge is
    // left out of outlines, runs and widths.
    bool opaque(const SxImageRgbaBytes& image, int x, int y) { return packed::alpha(image.getPixel(x, y)) >= 128; }

    // The glyph's outline, whatever its size: the opaque pixels' bounding box sampled on a
    // 32 × 32 grid.
    constexpr int gridSide = 32;
    using Silhouette = std::bitset<gridSide * gridSide>;

    // Each axis is scaled on its own, so position, size and proportions drop out: a solid 60 × 10
    // bar and a solid 10 × 60 bar both fill all 1024 cells.
    Silhouette silhouetteOf(const SxImageRgbaBytes& image)
    {
        // The box starts inside out, so the first opaque pixel sets all four sides; right stays at
        // -1 when there is none.
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (opaque(image, x, y))
                {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        Silhouette cells;
        // A blank picture has no box to sample. Its empty set is what the any() checks in the
        // tests catch.
        if (right < 0)
            return cells;
        for (int row = 0; row < gridSide; ++row)
            for (int column = 0; column < gridSide; ++column)
            {
                // The added half samples the middle of a cell. With left 10 and right 73 the box
                // is 64 wide: column 0 reads x = 10 + 1 = 11 and column 31 reads x = 10 + 63 = 73,
                // so the sample never passes the right side. A box narrower than the grid has some
                // pixels read more than once.
                const int x = left + (int) ((column + 0.5f) * (float) (right - left + 1) / gridSide);
                const int y = top + (int) ((row + 0.5f) * (float) (bottom - top + 1) / gridSide);
                cells[(size_t) (row * gridSide + column)] = opaque(image, x, y);
            }
        return cells;
    }

    // Runs of opaque pixels along a row.
    int opaqueRuns(const SxImageRgbaBytes& image, int y)
    {
        int runs = 0;
        // A run is counted at its first pixel, the one without an opaque neighbour on its left:
        // clear, opaque, opaque, clear, opaque gives 2. The x == 0 test comes first so that column
        // -1 is never read.
        for (int x = 0; x < image.width; ++x)
            if (opaque(image, x, y) && (x == 0 || ! opaque(image, x - 1, y)))
                ++runs;
        return runs;
    }

    // Gives -1 for a picture without opaque pixels, which must not be used as a row.
    int firstOpaqueRow(const SxImageRgbaBytes& image)
    {
        for (int y = 0; y < image.height; ++y)
            if (opaqueRuns(image, y) > 0)
                return y;
        return -1;
    }

    // Decodes the raw resource bytes with JUCE rather than through getUiImage, because the sheet
    // is drawn with juce::Graphics.
    juce::Image juceImageOf(const char* name)
    {
        const ResourceEntry entry = getUiImageResource(name);
        return juce::ImageFileFormat::loadFrom(entry.data, (size_t) entry.size);
    }

    // A contact sheet of the icons on the toolbar's dark grey, one row per group, for review.
    juce::Image contactSheet(const std::vector<std::vector<const char*>>& rows)
    {
        constexpr int cellWidth = 130, cellHeight = 96, iconHeight = 64;
        // The longest row sets the sheet's width; shorter rows leave their last cells as plain
        // background.
        size_t columns = 0;
        for (const auto& row : rows)
            columns = std::max(columns, row.size());
        juce::Image sheet(juce::Image::ARGB, cellWidth * (int) columns, cellHeight * (int) rows.size(), true);
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(48, 48, 48));
        g.setFont(11.0f);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
            {
                const juce::Rectangle<int> cell((int) c * cellWidth, (int) r * cellHeight, cellWidth, cellHeight);
                const juce::Image icon = juceImageOf(rows[r][c]);
                // A 130 × 96 cell leaves a picture area of 114 × 64. onlyReduceInSize keeps a 100
                // × 54 icon at its own size, while a 544 × 544 well shrinks to 64 × 64.
                const auto place = cell.reduced(8, 4).withHeight(iconHeight);
                g.drawImageWithin(icon, place.getX(), place.getY(), place.getWidth(), place.getHeight(),
                                  juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
                g.setColour(juce::Colours::lightgrey);
                // The caption takes rows 70 to 89 of the cell, just below the picture area, which
                // ends at 68. A name too long for the cell is cut with an ellipsis.
                g.drawText(rows[r][c], cell.withTop(cell.getY() + iconHeight + 6).withHeight(20),
                           juce::Justification::centred, true);
            }
        return sheet;
    }

    // Takes a half-open range and keeps the table's order. The pointers are copied, not the text,
    // which is fine for string literals as they last as long as the program.
    std::vector<const char*> namesOf(const Icon* first, const Icon* last)
    {
        std::vector<const char*> names;
        for (const Icon* icon = first; icon != last; ++icon)
            names.push_back(icon->name);
        return names;
    }
}

TEST_F(UiIconGlyphs, ToolbarToolAndWellIconsDecodeAtTheirStatedSizes)
{
    std::vector<Icon> icons(std::begin(toolbarIcons), std::end(toolbarIcons));
    icons.insert(icons.end(), std::begin(toolIcons), std::end(toolIcons));
    icons.insert(icons.end(), std::begin(wellIcons), std::end(wellIcons));
    for (const Icon& icon : icons)
    {
        const Held image(getUiImage(icon.name));
        // A missing picture ends the test here, because the lines below dereference it. The EXPECT
        // checks that follow carry on, so one run reports each wrong size it meets.
        ASSERT_NE(image, nullptr) << icon.name;
        EXPECT_EQ(image->width, icon.width) << icon.name;
        EXPECT_EQ(image->height, icon.height) << icon.name;
        // Stricter than opaque(): the corner must have alpha 0, so even a faint pixel there fails.
        EXPECT_EQ(packed::alpha(image->getPixel(0, 0)), 0) << icon.name << ": transparent round the glyph";
        EXPECT_TRUE(silhouetteOf(*image).any()) << icon.name << ": draws something";
    }
}

TEST_F(UiIconGlyphs, EveryToolbarAndToolIconHasAnOutlineOfItsOwn)
{
    std::vector<Icon> icons(std::begin(toolbarIcons), std::end(toolbarIcons));
    icons.insert(icons.end(), std::begin(toolIcons), std::end(toolIcons));
    // outlines[i] belongs to icons[i]. A missing picture ends the test instead of being skipped,
    // which would shift the indices.
    std::vector<Silhouette> outlines;
    for (const Icon& icon : icons)
    {
        const Held image(getUiImage(icon.name));
        ASSERT_NE(image, nullptr) << icon.name;
        outlines.push_back(silhouetteOf(*image));
    }

    // Told apart at a glance: a plus against a minus in the same lens is some 30 cells.
    constexpr size_t minimumDifference = 16;
    // Compares each pair once: 37 icons make 37 × 36 / 2 = 666 pairs. The exclusive or leaves the
    // cells set in just one of the two outlines; 16 such cells out of 1024 pass and 15 fail.
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_GE((outlines[i] ^ outlines[j]).count(), minimumDifference)
                << icons[i].name << " looks like " << icons[j].name;
}

TEST_F(UiIconGlyphs, StatePicturesKeepTheGlyphAndChangeItsColour)
{
    for (const auto& states : stateSets)
    {
        // The first name of a set is the reference. The others are compared with it and not with
        // one another.
        const Held normal(getUiImage(states.front()));
        ASSERT_NE(normal, nullptr) << states.front();
        const int pixels = normal->width * normal->height;
        for (size_t s = 1; s < states.size(); ++s)
        {
            const Held other(getUiImage(states[s]));
            ASSERT_NE(other, nullptr) << states[s];
            // Equal sizes are a precondition of the loop below, which uses the first picture's
            // width and height to address both.
            ASSERT_EQ(other->width, normal->width) << states[s];
            ASSERT_EQ(other->height, normal->height) << states[s];
            bool sameAlpha = true, colourDiffers = false;
            for (int i = 0; i < pixels; ++i)
            {
                // Turns the running index into a column and a row: with a width of 100, i = 250 is
                // x = 50, y = 2.
                const PackedColor a = normal->getPixel(i % normal->width, i / normal->width);
                const PackedColor b = other->getPixel(i % normal->width, i / normal->width);
                // Alpha must match exactly at each pixel, soft edges included, so a glyph moved by
                // a single pixel fails.
                sameAlpha = sameAlpha && packed::alpha(a) == packed::alpha(b);
                // Colour is compared where the glyph is fully opaque, since a difference in a
                // clear or half-clear pixel could hardly be seen. One differing pixel is enough.
                colourDiffers = colourDiffers || (packed::alpha(a) == 255 && a != b);
            }
            EXPECT_TRUE(sameAlpha) << states[s] << " has the glyph of " << states.front();
            EXPECT_TRUE(colourDiffers) << states[s] << " is coloured for its state";
        }
    }
}

TEST_F(UiIconGlyphs, PictureWellsAreDashedFramesWithAPictureInside)
{
    for (const Icon& well : wellIcons)
    {
        const Held image(getUiImage(well.name));
        ASSERT_NE(image, nullptr) << well.name;
        // The first row with opaque pixels is taken as the frame's top side, so nothing opaque may
        // be drawn above the frame.
        const int top = firstOpaqueRow(*image);
        ASSERT_GE(top, 0) << well.name;
        // An unbroken line would be a single run; four or more mean at least three gaps.
        EXPECT_GE(opaqueRuns(*image, top), 4) << well.name << ": the frame's top side is dashed";

        // The picture and its arrow sit well inside the frame.
        bool inside = false;
        // Searches the middle third both ways, columns and rows 21 to 41 of a 64 × 64 picture, and
        // leaves both loops at the first opaque pixel.
        for (int y = image->height / 3; y < image->height * 2 / 3 && ! inside; ++y)
            for (int x = image->width / 3; x < image->width * 2 / 3 && ! inside; ++x)
                inside = opaque(*image, x, y);
        EXPECT_TRUE(inside) << well.name;
    }
}

// The preset bar's tabs: a normal and a selected picture per role, filled to their edges so
// neighbouring tabs join, the selected one in another colour; the bar behind them fills too.
TEST_F(UiIconGlyphs, PresetBarTabsFillTheirPicturesAndTheSelectedOneStandsOut)
{
    struct TabPair
    {
        const char* normal;
        const char* selected;
        int width, height;
    };
    const TabPair tabs[] = {
        { "butn-style-bar", "butn-style-bar-active", 214, 56 },
        { "butn-style-bar-r", "butn-style-bar-r-active", 214, 56 },
        { "butn-style-bar_mac", "butn-style-bar-active_mac", 214, 56 },
        { "butn-style-bar-r_mac", "butn-style-bar-r-active_mac", 214, 56 },
        { "butn-style-bar_mac_multi", "butn-style-bar-active_mac_multi", 214, 56 },
        { "butn-style-bar-l_mac_multi", "butn-style-bar-l-active_mac_multi", 214, 56 },
        { "tab-app-name-l", "tab-app-name-l-active", 202, 60 },
        { "tab-app-name-r", "tab-app-name-r-active", 202, 60 },
    };
    const auto fillsItsPicture = [](const char* name, int width, int height) {
        const Held image(getUiImage(name));
        // ASSERT_NE returns from the lambda alone, which is why the lambda returns nothing.
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->width, width) << name;
        EXPECT_EQ(image->height, height) << name;
        // Tries both top corners and the middle of the left and right sides: for 214 × 56 these
        // are (0, 0), (213, 0), (0, 28) and (213, 28). The bottom corners are not tried, so
        // rounding them would pass.
        for (const auto& [x, y] : { std::pair { 0, 0 }, { width - 1, 0 }, { 0, height / 2 }, { width - 1, height / 2 } })
            EXPECT_TRUE(opaque(*image, x, y)) << name << " at " << x << ", " << y;
    };
    for (const TabPair& pair : tabs)
    {
        fillsItsPicture(pair.normal, pair.width, pair.height);
        fillsItsPicture(pair.selected, pair.width, pair.height);
        const Held normal(getUiImage(pair.normal)), selected(getUiImage(pair.selected));
        // The two pictures are compared at their centre pixel alone, (107, 28) for 214 × 56, so a
        // selected tab has to differ there and not just in its border.
        const int x = pair.width / 2, y = pair.height / 2;
        EXPECT_NE(normal->getPixel(x, y), selected->getPixel(x, y)) << pair.selected;
    }
    // The stretch pictures have no selected partner, so filling their size is all that is asked of
    // them.
    for (const char* bar : { "butn-style-bar-stretch", "butn-style-bar-stretch_mac", "butn-style-bar-stretch_mac_multiApps" })
        fillsItsPicture(bar, 214, 56);
}

// The style row's chevrons and the bar's hide and show arrows, at the sizes the bar stretches.
TEST_F(UiIconGlyphs, PresetBarChevronsHaveTheirStatedSizes)
{
    const Icon chevrons[] = {
        { "butn_arrow_scroll_left", 60, 60 }, { "butn_arrow_scroll_right", 60, 60 },
        { "butn_arrow_scroll_right_down", 60, 60 }, { "ui_arrow-up", 82, 60 },
        { "ui_arrow_down_grey", 82, 60 }, { "butn_arrow_menu_down", 82, 60 },
    };
    for (const Icon& icon : chevrons)
    {
        const Held image(getUiImage(icon.name));
        ASSERT_NE(image, nullptr) << icon.name;
        EXPECT_EQ(image->width, icon.width) << icon.name;
        EXPECT_EQ(image->height, icon.height) << icon.name;
        EXPECT_EQ(packed::alpha(image->getPixel(0, 0)), 0) << icon.name;
        EXPECT_TRUE(silhouetteOf(*image).any()) << icon.name;
    }
    // The two down arrows point the same way: both are widest at the top.
    for (const char* name : { "ui_arrow_down_grey", "butn_arrow_menu_down" })
    {
        const Held image(getUiImage(name));
        const int top = firstOpaqueRow(*image);
        // Climbs from the last row past the clear ones to the glyph's lowest row; bottom > top
        // ends the climb at the latest on the top row.
        int bottom = image->height - 1;
        while (bottom > top && opaqueRuns(*image, bottom) == 0)
            --bottom;
        // Counts the opaque pixels of a row, not the distance between the outermost ones, so the
        // gap between a chevron's arms adds nothing.
        auto width = [&](int row) {
            int n = 0;
            for (int x = 0; x < image->width; ++x)
                n += opaque(*image, x, row) ? 1 : 0;
            return n;
        };
        // Measures two rows in from each end, so a ragged edge row does not decide: a glyph on
        // rows 10 to 49 is compared at rows 12 and 47.
        EXPECT_GT(width(top + 2), width(bottom - 2)) << name;
    }
}

TEST_F(UiIconGlyphs, TheContactSheetIsKeptForReview)
{
    std::vector<std::vector<const char*>> rows;
    const auto toolbar = namesOf(std::begin(toolbarIcons), std::end(toolbarIcons));
    const auto tools = namesOf(std::begin(toolIcons), std::end(toolIcons));
    // The fixed offsets rely on the table lengths: 19 toolbar names split into 10 and 9, and 18
    // tool names into 9 and 9. A table shorter than its offset would run past the end.
    rows.emplace_back(toolbar.begin(), toolbar.begin() + 10);
    rows.emplace_back(toolbar.begin() + 10, toolbar.end());
    rows.emplace_back(tools.begin(), tools.begin() + 9);
    rows.emplace_back(tools.begin() + 9, tools.end());
    // Each state set becomes a row of its own, so a button's states stand side by side. With the
    // wells that makes 11 rows, and a sheet of 1300 × 1056 pixels.
    rows.insert(rows.end(), stateSets.begin(), stateSets.end());
    rows.push_back(namesOf(std::begin(wellIcons), std::end(wellIcons)));

    const juce::File folder(CORVELLA_TEST_ARTEFACTS);
    ASSERT_TRUE(folder.createDirectory());
    const juce::File file = folder.getChildFile("ui_icon_glyphs.png");
    // juce::FileOutputStream appends to an existing file, so an old sheet has to go first or the
    // new PNG would land behind it.
    file.deleteFile();
    {
        // The inner block closes and flushes the stream before the file is read back below.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(contactSheet(rows), out));
    }
    EXPECT_TRUE(juce::ImageFileFormat::loadFrom(file).isValid()) << file.getFullPathName();
}
