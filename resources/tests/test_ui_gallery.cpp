// Every picture of the UI bundle at the size the program shows it (half its stored size),
// labelled by name, a button's state pictures side by side, as one sheet in the test
// artefacts; and the checks that make the sheet worth reading: no picture blank, the
// stretched surfaces free of smears, shadows fading out inside their bounds.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <juce_graphics/juce_graphics.h>
#include "EmbeddedResources.h"
#include "SxResourceBundle.h"
#include "SxResourceBundleLookups.h"

namespace
{
    const ResourceBundle& uiBundle()
    {
        installEmbeddedResources();
        const ResourceBundle* bundle = findResourceBundle(ResourceBundleId::uiIcons);
        EXPECT_NE(bundle, nullptr);
        static const ResourceBundle none { "", 0, nullptr, nullptr, nullptr };
        return bundle != nullptr ? *bundle : none;
    }

    juce::Image pictureAt(const ResourceBundle& bundle, int index)
    {
        return juce::ImageFileFormat::loadFrom(bundle.data[index], (size_t) bundle.sizes[index]);
    }

    // The name with its state words taken out, so a button's pictures fall into one group.
    std::string groupOf(std::string name)
    {
        for (const char* state : { "-hover", "_hover", "-down", "_down", "-Down", "_Down", "-active", "_active", "-Active",
                                   "_Active", "-pressed", "_light", "Disabled", "_inactive", "_selected", "_Normal" })
            for (size_t at; (at = name.find(state)) != std::string::npos;)
                name.erase(at, std::strlen(state));
        return name;
    }

    // Groups in order of their first picture; pictures in table order within a group.
    std::vector<std::vector<int>> groupedIndices(const ResourceBundle& bundle)
    {
        std::vector<std::vector<int>> groups;
        std::map<std::string, size_t> where;
        for (int i = 0; i < bundle.count; ++i)
        {
            const auto key = groupOf(bundle.names[i]);
            const auto found = where.find(key);
            if (found == where.end())
            {
                where[key] = groups.size();
                groups.push_back({ i });
            }
            else
                groups[found->second].push_back(i);
        }
        return groups;
    }

    // Shelves of cells, a group's cells kept together on one shelf.
    juce::Image gallerySheet(const ResourceBundle& bundle)
    {
        constexpr int sheetWidth = 2400, labelHeight = 26, gap = 8, minimumCell = 120;
        struct Cell
        {
            int index;
            juce::Rectangle<int> area;
        };
        std::vector<Cell> cells;
        int x = gap, y = gap, shelfHeight = 0;
        for (const auto& group : groupedIndices(bundle))
        {
            int groupWidth = 0, groupHeight = 0;
            for (int index : group)
            {
                const auto image = pictureAt(bundle, index);
                groupWidth += juce::jmax(minimumCell, image.getWidth() / 2) + gap;
                groupHeight = juce::jmax(groupHeight, image.getHeight() / 2 + labelHeight);
            }
            if (x + groupWidth > sheetWidth && x > gap)
                x = gap, y += shelfHeight + 2 * gap, shelfHeight = 0;
            for (int index : group)
            {
                const auto image = pictureAt(bundle, index);
                const int width = juce::jmax(minimumCell, image.getWidth() / 2);
                cells.push_back({ index, { x, y, width, image.getHeight() / 2 + labelHeight } });
                x += width + gap;
            }
            x += 2 * gap;   // a wider gap between groups
            shelfHeight = juce::jmax(shelfHeight, groupHeight);
        }

        juce::Image sheet(juce::Image::RGB, sheetWidth, y + shelfHeight + gap, true);
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(52, 52, 52));   // the effect panel's grey
        g.setFont(10.0f);
        for (const Cell& cell : cells)
        {
            const auto image = pictureAt(bundle, cell.index);
            const juce::Rectangle<int> shown(cell.area.getCentreX() - image.getWidth() / 4, cell.area.getY(),
                                             image.getWidth() / 2, image.getHeight() / 2);
            // A faint box shows the picture's bounds, so shadows and clear pixels can be judged.
            g.setColour(juce::Colours::white.withAlpha(0.12f));
            g.drawRect(shown.expanded(1));
            g.setOpacity(1.0f);
            g.drawImage(image, shown.toFloat());
            g.setColour(juce::Colour(210, 210, 210));
            g.drawFittedText(bundle.names[cell.index], cell.area.withTop(shown.getBottom() + 2), juce::Justification::centredTop,
                             2, 0.8f);
        }
        return sheet;
    }

    bool blank(const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    return false;
        return true;
    }

    // The largest change of alpha along the row or column through the middle, in the
    // direction a layout stretches the picture.
    int largestStepAlong(const juce::Image& image, bool alongWidth)
    {
        int largest = 0;
        const int length = alongWidth ? image.getWidth() : image.getHeight();
        for (int i = 1; i < length; ++i)
        {
            const auto a = alongWidth ? image.getPixelAt(i - 1, image.getHeight() / 2) : image.getPixelAt(image.getWidth() / 2, i - 1);
            const auto b = alongWidth ? image.getPixelAt(i, image.getHeight() / 2) : image.getPixelAt(image.getWidth() / 2, i);
            largest = juce::jmax(largest, std::abs((int) a.getAlpha() - (int) b.getAlpha()),
                                 std::abs((int) (a.getBrightness() * 255.0f) - (int) (b.getBrightness() * 255.0f)));
        }
        return largest;
    }

    int indexOf(const ResourceBundle& bundle, const char* name)
    {
        for (int i = 0; i < bundle.count; ++i)
            if (std::strcmp(bundle.names[i], name) == 0)
                return i;
        return -1;
    }
}

TEST(UiGallery, EveryPictureIsShownAtItsSizeLabelledWithItsStates)
{
    const auto& bundle = uiBundle();
    ASSERT_EQ(bundle.count, 662);
    const juce::File folder(CORVELLA_TEST_ARTEFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile("ui_gallery.png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(gallerySheet(bundle), out));

    // A button's states are grouped: the toolbar pill and the dialog buttons with their pressed faces.
    const auto groups = groupedIndices(bundle);
    const auto groupHolding = [&](const char* name) {
        for (const auto& group : groups)
            for (int index : group)
                if (std::strcmp(bundle.names[index], name) == 0)
                    return group.size();
        return size_t { 0 };
    };
    EXPECT_EQ(groupHolding("butn_tool"), 2u);   // butn_tool and butn_tool-down
    EXPECT_GE(groupHolding("tool_pan-clear"), 1u);
}

// Clear pictures are the roles that are meant to show nothing ("butn_tool-clear").
TEST(UiGallery, NoPictureIsBlankButTheClearOne)
{
    const auto& bundle = uiBundle();
    for (int i = 0; i < bundle.count; ++i)
    {
        const auto image = pictureAt(bundle, i);
        ASSERT_TRUE(image.isValid()) << bundle.names[i];
        EXPECT_EQ(blank(image), std::string(bundle.names[i]) == "butn_tool-clear") << bundle.names[i];
    }
}

// Bars and rules that layouts stretch across a row keep the same pixels along it (no gradient
// that a stretch turns into a smear); shadows are darkest on one side and clear on the other.
TEST(UiGallery, StretchedSurfacesAreEvenAndShadowsFadeOutInside)
{
    const auto& bundle = uiBundle();
    struct Surface
    {
        const char* name;
        bool alongWidth;
    };
    const Surface even[] = {
        { "ui_bar-gradient", true },  { "ui_butn-bar", true },     { "breaker-bar_share", true },
        { "bar_top-shadow", true },   { "doc_shadow-cntr-T", true }, { "doc_shadow-cntr-L", false },
        { "ui_bpanel-center", true }, { "ui_rpanel-top-center", true }, { "ui_inset-rpanel-center", true },
        { "ShareTableButton_Down", true }, { "Button_Cyan_Center", true },
    };
    for (const Surface& surface : even)
    {
        const int index = indexOf(bundle, surface.name);
        ASSERT_GE(index, 0) << surface.name;
        const auto image = pictureAt(bundle, index);
        // Away from the ends, where caps and rounded corners belong.
        const auto middle = image.getClippedImage(surface.alongWidth ? image.getBounds().reduced(image.getWidth() / 8, 0)
                                                                     : image.getBounds().reduced(0, image.getHeight() / 8));
        EXPECT_EQ(largestStepAlong(middle, surface.alongWidth), 0) << surface.name;
    }

    // The faces are opaque greys of the dark panels, not light veils; the menu rule is thin.
    for (const char* face : { "ui_bar-gradient", "ui_butn-bar", "ui_bpanel-center", "ui_rpanel-top-center",
                              "ui_inset-rpanel-center", "mainScreen_bottom_grey_bar_flat" })
    {
        const auto image = pictureAt(bundle, indexOf(bundle, face));
        const auto middle = image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2);
        EXPECT_EQ(middle.getAlpha(), 255) << face;
        EXPECT_LT(middle.getBrightness(), 0.4f) << face;
    }
    EXPECT_LE(pictureAt(bundle, indexOf(bundle, "breaker-bar_share")).getHeight(), 4);

    struct Shadow
    {
        const char* name;
        juce::Point<float> darkest, clear;   // in fractions of the picture
    };
    const Shadow shadows[] = {
        { "bar_top-shadow", { 0.5f, 0.0f }, { 0.5f, 1.0f } },    { "doc_shadow-cntr-T", { 0.5f, 1.0f }, { 0.5f, 0.0f } },
        { "doc_shadow-cntr-B", { 0.5f, 0.0f }, { 0.5f, 1.0f } }, { "doc_shadow-cntr-L", { 1.0f, 0.5f }, { 0.0f, 0.5f } },
        { "doc_shadow-cntr-R", { 0.0f, 0.5f }, { 1.0f, 0.5f } }, { "doc_shadow-up-L", { 1.0f, 1.0f }, { 0.0f, 0.0f } },
        { "doc_shadow-low-R", { 0.0f, 0.0f }, { 1.0f, 1.0f } },  { "shadow-preset", { 0.5f, 0.5f }, { 0.0f, 0.0f } },
    };
    for (const Shadow& shadow : shadows)
    {
        const auto image = pictureAt(bundle, indexOf(bundle, shadow.name));
        const auto at = [&image](juce::Point<float> p) {
            return image.getPixelAt(juce::jlimit(0, image.getWidth() - 1, (int) (p.x * (float) image.getWidth())),
                                    juce::jlimit(0, image.getHeight() - 1, (int) (p.y * (float) image.getHeight())));
        };
        EXPECT_GT(at(shadow.darkest).getAlpha(), 80) << shadow.name;
        EXPECT_LT(at(shadow.clear).getAlpha(), 8) << shadow.name;
        EXPECT_LT(at(shadow.darkest).getBrightness(), 0.05f) << shadow.name << ": a shadow is black";
    }
}

// A button's state pictures are the same size and each shows a change from the others.
TEST(UiGallery, EveryStateOfAButtonDiffersVisiblyFromItsOtherStates)
{
    const auto& bundle = uiBundle();
    for (const auto& group : groupedIndices(bundle))
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
            {
                const auto a = pictureAt(bundle, group[i]), b = pictureAt(bundle, group[j]);
                const auto names = std::string(bundle.names[group[i]]) + " and " + bundle.names[group[j]];
                if (a.getBounds() != b.getBounds())
                    continue;   // not states of one picture ("tab-style" beside "icon_tab-style")
                int changed = 0;
                for (int y = 0; y < a.getHeight(); ++y)
                    for (int x = 0; x < a.getWidth(); ++x)
                    {
                        const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                        const int step = std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen())
                                         + std::abs(p.getBlue() - q.getBlue()) + std::abs(p.getAlpha() - q.getAlpha());
                        changed += step > 60 ? 1 : 0;
                    }
                EXPECT_GT(changed, a.getWidth() * a.getHeight() / 200) << names;
            }
}
