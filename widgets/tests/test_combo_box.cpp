/*
 * Drives combo boxes as real widgets and checks which selections reach a listener, which entries
 * are refused, what typeface the shown text takes and how tall an opened list may grow. Tests that
 * listen for changes pump the message queue before reading the listener's record, so a late
 * notification is counted too. The last test needs no widget: it paints the scroll arrows straight
 * into an image and reads pixels.
 */
#include "PixelExpect.h"
#include "SxComboBox.h"
#include "SxDisplayComponents.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class Listener : public SxComboBoxCallback
    {
    public:
        void comboBoxChanged(juce::ComboBox* box) override { changed.push_back(box); }
        std::vector<juce::ComboBox*> changed;
    };

    // An installed typeface other than the default one, or empty when there is none.
    juce::String someInstalledTypeface()
    {
        const auto fallback = juce::Font().getTypefaceName();

        // Takes the first match, so the result depends on the machine's fonts. Empty names are
        // passed over because an empty result already means that none was found.
        for (auto& font : SxComboBoxLookAndFeel::getInstalledFonts())
            if (font.getTypefaceName() != fallback && font.getTypefaceName().isNotEmpty())
                return font.getTypefaceName();

        return {};
    }
}

TEST(SxLabelComboBox, TheFirstSelectionIsSilentAndTheSameIdTwiceNotifiesOnce)
{
    Listener listener;
    SxLabelComboBox row("blendMode", "Blend", &listener, 120);
    row.addItem("Normal", 1);
    row.addItem("Multiply", 2);
    row.addItem("Screen", 3);

    // Going from nothing chosen to id 1 must stay silent even after the queue has run. Ids start
    // at 1 and indices at 0, so id 1 is index 0.
    row.setSelectedId(1);
    widgettest::pumpMessages();
    EXPECT_TRUE(listener.changed.empty());
    EXPECT_EQ(row.getSelectedItemIndex(), 0);

    row.setSelectedId(2);
    row.setSelectedId(2);
    widgettest::pumpMessages();
    // Comparing the whole vector checks two things: the two calls gave one notification, and it
    // carried the inner box.
    EXPECT_EQ(listener.changed, std::vector<juce::ComboBox*> { &row.getComboBox() });
    EXPECT_EQ(row.getComboBox().getText(), "Multiply");

    row.setSelectedId(3);
    widgettest::pumpMessages();
    EXPECT_EQ(listener.changed.size(), 2u);
}

TEST(SxLabelComboBox, EmptyTextsAndIdZeroAddNothingAndTheBoxSitsBesideTheCaption)
{
    juce::Component column;
    SxLabelComboBox row("fontList", "Font", nullptr, 250);
    // The first entry has a valid id but no text, the second a text but id 0, which juce::ComboBox
    // keeps for "nothing selected".
    row.addItem("", 4);
    row.addItem("Bold", 0);
    EXPECT_EQ(row.getComboBox().getNumItems(), 0);

    column.addAndMakeVisible(row);
    column.setSize(256, 300);
    row.setSize(256, 24);
    // Measured, not fixed, since the width depends on the font: a 30 pixel text puts the box at
    // 35.
    const int captionWidth = row.getCaption().getTextWidth();
    EXPECT_EQ(row.getComboBox().getX(), captionWidth + 5);
    EXPECT_EQ(row.getComboBox().getRight(), 256);
}

TEST(SxComboBox, AnEntryNamedAfterAnInstalledTypefaceShowsInIt)
{
    const auto typeface = someInstalledTypeface();

    if (typeface.isEmpty())
        GTEST_SKIP() << "no second typeface installed";

    SxComboBox box("speechBubbleFont", 250, true);
    box.setBounds(0, 0, 200, 24);
    box.addItem("No Such Face", 1);
    box.addItem(typeface, 2);
    box.setSelectedId(2);

    const auto* label = dynamic_cast<juce::Label*>(box.getChildComponent(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFont().getTypefaceName(), typeface);
    EXPECT_FLOAT_EQ(label->getFont().getHeight(), 17.0f);

    // A resize lays the text out again in the same face.
    box.setBounds(0, 0, 220, 24);
    EXPECT_EQ(label->getFont().getTypefaceName(), typeface);
}

TEST(SxComboBox, ALongListStopsAtTheMaximumHeightAndScrolls)
{
    widgettest::FakeMainComponent main;
    main.showOnDesktop(400, 900);
    auto* box = new SxComboBox("blendModes", 120, false);
    main.addAndMakeVisible(box);
    box->setBounds(20, 20, 200, 24);

    for (int id = 1; id <= 40; ++id)
        box->addItem("Mode " + juce::String(id), id);

    // The list is laid out as it opens; on a bare display without focus it would soon close.
    box->showPopup();

    auto* area = box->getPopupArea();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->getNumChildComponents(), 1);
    auto* list = area->getChildComponent(0);
    // The limit of 120 covers the entries alone; a border of 2 would allow 124.
    EXPECT_LE(list->getHeight(), 120 + 2 * box->getLookAndFeel().getPopupMenuBorderSize());
    EXPECT_GT(list->getHeight(), 60);

    juce::PopupMenu::dismissAllActiveMenus();
    widgettest::pumpMessages();
    EXPECT_EQ(box->getPopupArea(), nullptr);
}

TEST(SxComboBoxLookAndFeel, ScrollArrowsAreCyanTriangles)
{
    SxComboBoxLookAndFeel look(false);

    for (const bool up : { true, false })
    {
        SCOPED_TRACE(up ? "up" : "down");
        // Cleared to transparent, so an alpha of 0 proves that nothing was painted there.
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        juce::Graphics g(image);
        look.drawPopupMenuUpDownArrow(g, 40, 20, up);

        // Inside the triangle, near its base; the tip's side stays empty.
        const int baseRow = up ? 11 : 7, tipSide = up ? 4 : 14;
        expectPixel(image, 20, baseRow, juce::Colour(0, 255, 255));
        EXPECT_EQ(image.getPixelAt(20, tipSide).getAlpha(), 0);
    }
}
