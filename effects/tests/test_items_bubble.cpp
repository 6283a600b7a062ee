// The speech bubble: its editor's controls and what they change, the drawn text (colour,
// alignment, the empty area), its default size, copies, and its stored keys, damaged ones too.
#include "BubbleTestSupport.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxPanelComponent.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <memory>

namespace
{
    // Drives a speech bubble through its edit panel, its renderer and its property set, then
    // checks the model fields, the controls and the drawn pixels. Tests of the drawing give the
    // bubble a template picture and a text, render it, and scan the result for dark or exactly
    // coloured pixels. The JUCE GUI is started once for the suite and kept in a static that the
    // tests share. Typing into the text editor and clicking a button take effect through posted
    // messages, so those tests pump the message loop before they check.
    class Bubble : public ::testing::Test
    {
    public:
        static void SetUpTestSuite()
        {
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            installEmbeddedResources();
        }
        // Reset here, not left to static destruction, so JUCE shuts down before the process starts
        // tearing down its statics.
        static void TearDownTestSuite() { gui.reset(); }

    protected:
        // Runs the message loop for 30 ms. JUCE posts a text editor's change notice and a button's
        // triggerClick as messages, so without this the model would still hold its old values at
        // the next check.
        static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil(30); }

        // Depth first, the root included: the first match in child order wins, and null means no
        // component of that name.
        static juce::Component* findByName(juce::Component& root, const juce::String& name)
        {
            if (root.getName() == name)
                return &root;
            for (auto* child : root.getChildren())
                if (auto* found = findByName(*child, name))
                    return found;
            return nullptr;
        }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    // Counts the renders the controls ask for.
    struct CountingBubble : SxBubbleItem
    {
        void renderBubbleImage() override
        {
            // Counts, then draws as usual, so the pictures stay real. The count is only useful as
            // a difference: tests note it after the set-up, which may render too.
            ++renders;
            SxBubbleItem::renderBubbleImage();
        }
        int renders = 0;
    };

    // A bubble in the toolkit's default font on a white card whose whole area takes the text.
    void onCard(SxBubbleItem& bubble, int width, int height, const juce::String& text)
    {
        // The area's right and bottom name the last pixel, hence the minus one: a 300 × 200 card
        // takes (0, 0) to (299, 199).
        bubbletest::giveTemplate(bubble, bubbletest::makeCard(width, height),
                                 { 0.0f, 0.0f, (float) width - 1.0f, (float) height - 1.0f });
        // -1 has no entry in the font list and stands for the default font, so the drawing does
        // not hang on which font the new bubble happened to pick.
        bubble.fontIndex = -1;
        bubble.bubbleText = text;
    }

    // The box of the pixels the text darkened.
    juce::Rectangle<int> inkBounds(const SxImageRgbaBytes& picture)
    {
        // The box starts inside out, so the first dark pixel sets all four sides; right stays -1
        // when there is none, which the return turns into an empty rectangle.
        int left = picture.width, top = picture.height, right = -1, bottom = -1;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (packed::green(picture.getPixel(x, y)) < 128)
                {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        // Left and right are both inside the ink, so the width needs the one added: columns 20 to
        // 29 make a width of 10.
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
    }

    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        if (a.width != b.width || a.height != b.height)
            return false;
        // Row by row through each picture's own line pointer, over the four bytes of each pixel,
        // so bytes that may follow a row's pixels play no part.
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(a.getLinePointer(y), b.getLinePointer(y), (size_t) a.width * 4) != 0)
                return false;
        return true;
    }

    bool isDefaultText(const juce::String& text)
    {
        for (const char* candidate : SxBubbleItem::defaultTexts)
            if (text == candidate)
                return true;
        return false;
    }
}

TEST_F(Bubble, ANewBubbleSaysADefaultTextInAnInstalledFontCentredInBlack)
{
    for (const int seed : { 1, 2, 3, 99 })
    {
        // Seeded before the bubble is built, because the constructor is what picks the text and
        // the font; each seed then gives the same bubble on every run.
        setSystemRandomSeed(seed);
        SxBubbleItem bubble;
        EXPECT_TRUE(isDefaultText(bubble.bubbleText)) << bubble.bubbleText;
        EXPECT_GE(bubble.fontIndex, 0);
        // The max lets index 0 pass on a machine with no fonts installed, where the list's size is
        // 0.
        EXPECT_LT(bubble.fontIndex, std::max(1, bubble.getInstalledFonts().size()));
        EXPECT_EQ(bubble.alignmentMode, 1);
        EXPECT_EQ(bubble.textColor, packed::make(255, 0, 0, 0));
        EXPECT_TRUE(bubble.textArea.isEmpty());
        EXPECT_EQ(bubble.getTypeName(), "BubbleItem");
        // Combo box ids start at 1, since JUCE takes 0 as nothing selected: font 0 has id 1.
        EXPECT_EQ(bubble.getFontList()->getSelectedId(), bubble.fontIndex + 1);
        EXPECT_EQ(bubble.getFontList()->getNumItems(), bubble.getInstalledFonts().size());
    }
}

TEST_F(Bubble, TheEditPanelHoldsItsControlsWhereTheLayoutPutsThemAndShowsTheModel)
{
    SxBubbleItem bubble;
    bubble.bubbleText = "Ahoy";
    bubble.alignmentMode = 2;
    bubble.textColor = packed::make(255, 200, 30, 40);
    bubble.createEditPanel();
    auto* panel = bubble.getEditPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 340, 330));

    // Bounds in the content area, which sits at (10, 30) of the panel.
    const std::pair<const char*, juce::Rectangle<int>> controls[] = {
        { "SxBubbleItemTextEditor", { 8, 10, 304, 176 } },   { "textFontLabel", { 5, 245, 72, 17 } },
        { "textFontComboBox", { 74, 240, 240, 26 } },        { "SxLabelColorPickerLabel", { 5, 205, 80, 17 } },
        { "SxBubbleItemColorPicker", { 74, 201, 26, 25 } },  { "SxBubbleItemDateButton", { 134, 201, 59, 25 } },
        { "componentSegController", { 223, 200, 95, 27 } },
    };
    for (const auto& [name, bounds] : controls)
    {
        auto* control = findByName(*panel, name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->getBounds(), bounds) << name;
        // A component's bounds are relative to its parent, so the parent's place has to be checked
        // as well: the text editor at (8, 10) lies at (18, 40) of the panel.
        EXPECT_EQ(control->getParentComponent()->getPosition(), juce::Point<int>(10, 30)) << name;
    }
    EXPECT_EQ(bubble.getTextEditor()->getText(), "Ahoy");
    EXPECT_EQ(bubble.getColorPicker()->getColor(), packed::make(255, 200, 30, 40));
    EXPECT_EQ(bubble.getAlignmentRow()->getButtons().size(), 3);

    bubble.openEditor(nullptr); // no canvas: only the row and the picture follow the model
    EXPECT_EQ(bubble.getAlignmentRow()->getSelectedSegment(), 2);
}

TEST_F(Bubble, PastedLineBreaksAreDroppedFromTheTextAndTheEditor)
{
    // A line feed alone, the pair, and a mix with breaks at both ends and a lone carriage return;
    // each break goes without leaving a space.
    for (const char* pasted : { "Hi\nthere", "Hi\r\nthere", "\nHi\rthere\n" })
    {
        SxBubbleItem bubble;
        bubble.createEditPanel();
        pump();
        auto* editor = bubble.getTextEditor();
        // Selecting everything makes the insertion replace the default text, which would otherwise
        // stay in front of or behind the pasted one.
        editor->selectAll();
        editor->insertTextAtCaret(pasted);
        pump();
        EXPECT_EQ(bubble.bubbleText, "Hithere") << pasted;
        EXPECT_EQ(editor->getText(), "Hithere") << pasted;
    }
}

TEST_F(Bubble, TheDateButtonInsertsMonthDayYearAtTheCaret)
{
    SxBubbleItem bubble;
    // juce::Time counts months from 0, so 2 is March and the button writes 3-7-2024, with no
    // leading zeros.
    bubble.clock = [] { return juce::Time(2024, 2, 7, 15, 30); };
    bubble.bubbleText = "Due !";
    bubble.createEditPanel();
    pump();
    // Position 4 lies between the space and the exclamation mark of "Due !".
    bubble.getTextEditor()->setCaretPosition(4);
    bubble.getDateButton()->triggerClick();
    pump();
    EXPECT_EQ(bubble.bubbleText, "Due 3-7-2024!");

    // Month 11 is December. The second date goes in at the caret's new place at the front, and the
    // first one stays where it was.
    bubble.clock = [] { return juce::Time(1999, 11, 31, 0, 0); };
    bubble.getTextEditor()->setCaretPosition(0);
    bubble.getDateButton()->triggerClick();
    pump();
    EXPECT_EQ(bubble.bubbleText, "12-31-1999Due 3-7-2024!");
}

TEST_F(Bubble, TheTextIsDrawnOpaqueInItsColourWhateverItsAlpha)
{
    // The same red at alpha 0, 90 and 255: each must come out as the same opaque red, so alpha is
    // kept in the model but has no say in the drawing.
    for (const PackedColor colour : { packed::make(0, 200, 0, 0), packed::make(90, 200, 0, 0), packed::make(255, 200, 0, 0) })
    {
        SxBubbleItem bubble;
        onCard(bubble, 300, 200, "Yes!");
        bubble.textColor = colour;
        bubble.renderBubbleImage();
        const SxImageRgbaBytes* drawn = bubble.getImage();
        // Once rendered, getImage must hand out the drawn picture and not the bare template.
        ASSERT_NE(drawn, bubble.image);
        int solid = 0;
        // Only pixels wholly covered by a letter match exactly; the smoothed edges blend with the
        // white card and are left out of the count.
        for (int y = 0; y < drawn->height; ++y)
            for (int x = 0; x < drawn->width; ++x)
                solid += drawn->getPixel(x, y) == packed::make(255, 200, 0, 0) ? 1 : 0;
        EXPECT_GT(solid, 500) << packed::alpha(colour);
    }
}

TEST_F(Bubble, AlignmentsPutTheTextLeftCentredOrRightFromTheTopOfTheInsetArea)
{
    // The inset area of a 400 × 400 card is (20, 20)–(380, 380); "Hi" fits on one line.
    struct Case
    {
        int mode;
        const char* where;
    };
    int firstTop = -1;
    // Mode 7 is no known alignment and must fall back to centre.
    for (const Case c : { Case { 0, "left" }, Case { 1, "centre" }, Case { 2, "right" }, Case { 7, "centre" } })
    {
        SxBubbleItem bubble;
        onCard(bubble, 400, 400, "Hi");
        bubble.alignmentMode = c.mode;
        bubble.renderBubbleImage();
        const auto ink = inkBounds(*bubble.getImage());
        ASSERT_FALSE(ink.isEmpty()) << c.mode;
        if (std::strcmp(c.where, "left") == 0)
        {
            EXPECT_GE(ink.getX(), 20) << c.mode;
            EXPECT_LT(ink.getX(), 60) << c.mode;
        }
        else if (std::strcmp(c.where, "right") == 0)
        {
            EXPECT_LE(ink.getRight(), 380) << c.mode;
            EXPECT_GT(ink.getRight(), 340) << c.mode;
        }
        else
        {
            EXPECT_NEAR(ink.getCentreX(), 200, 4) << c.mode;
        }
        // From the top, not centred in the 360 pixels.
        EXPECT_GE(ink.getY(), 20) << c.mode;
        EXPECT_LT(ink.getY(), 100) << c.mode;
        if (firstTop < 0)
            firstTop = ink.getY();
        // The first case sets the top that the others must share: alignment moves the text
        // sideways only.
        EXPECT_EQ(ink.getY(), firstTop) << c.mode;
    }
}

TEST_F(Bubble, TheTextStaysInsideTheInsetArea)
{
    struct Case
    {
        const char* what;
        juce::String text;
        SxRectF area;
        juce::Rectangle<int> inset;
    };
    // The inset takes 5% of the area's size from each side. An area from 100 to 299 is 200 wide,
    // so 10 goes from both sides and the text gets 180 from x = 110; a height of 120 loses 6 at
    // each end and leaves 108.
    const Case cases[] = {
        { "long text on up to eight lines", juce::String::repeatedString("word ", 60), { 100.0f, 50.0f, 299.0f, 249.0f },
          { 110, 60, 180, 180 } },
        // The layout does not lower the height of a single short word.
        { "short word in a small area", "Sup?", { 0.0f, 0.0f, 199.0f, 119.0f }, { 10, 6, 180, 108 } },
    };
    for (const Case& c : cases)
    {
        SxBubbleItem bubble;
        onCard(bubble, 400, 300, c.text);
        // After onCard, which sets the area to the whole card and would overwrite this one.
        bubble.textArea = c.area;
        bubble.renderBubbleImage();
        const auto ink = inkBounds(*bubble.getImage());
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        EXPECT_TRUE(c.inset.contains(ink)) << c.what << ": " << ink.toString();
    }
}

TEST_F(Bubble, AnEmptyTextAreaOrTextLeavesTheTemplateAsItIs)
{
    for (const bool emptyArea : { true, false })
    {
        SxBubbleItem bubble;
        // One thing is missing at a time: first the area with a text present, then the text with a
        // good area.
        bubbletest::giveTemplate(bubble, bubbletest::makeOvalBubble(240, 160), emptyArea ? SxRectF() : bubbletest::ovalTextArea(240, 160));
        bubble.bubbleText = emptyArea ? "Hey" : "";
        bubble.renderBubbleImage();
        // Rendering still makes a picture in both cases; it just equals the template pixel for
        // pixel.
        ASSERT_NE(bubble.renderedImage, nullptr);
        EXPECT_TRUE(samePixels(*bubble.renderedImage, *bubble.image)) << emptyArea;
    }

    // With no template there is nothing to draw on: the render returns and the bubble has no
    // picture.
    SxBubbleItem noTemplate;
    noTemplate.renderBubbleImage();
    EXPECT_EQ(noTemplate.getImage(), nullptr);
}

TEST_F(Bubble, PickingTheShownColourAgainNeitherStoresNorRenders)
{
    CountingBubble bubble;
    onCard(bubble, 120, 80, "Hi");
    bubble.createEditPanel();
    pump();
    const int before = bubble.renders;

    // Opaque black is the colour a new bubble starts with, so this is the one already shown.
    bubble.colorChanged(bubble.getColorPicker(), packed::make(255, 0, 0, 0));
    EXPECT_EQ(bubble.renders, before);

    // Any one byte differing is a new colour, alpha too.
    bubble.colorChanged(bubble.getColorPicker(), packed::make(254, 0, 0, 0));
    EXPECT_EQ(bubble.renders, before + 1);
    EXPECT_EQ(bubble.textColor, packed::make(254, 0, 0, 0));
    EXPECT_EQ(bubble.getColorPicker()->getColor(), packed::make(254, 0, 0, 0));
}

TEST_F(Bubble, ChoosingAFontShowsItInTheEditorAndDrawsWithIt)
{
    CountingBubble bubble;
    if (bubble.getInstalledFonts().size() < 2)
        GTEST_SKIP() << "needs two installed typefaces";
    onCard(bubble, 120, 80, "Hi");
    bubble.createEditPanel();
    pump();
    const int before = bubble.renders;

    // From the default font, which has no entry in the list.
    const int chosen = 1;
    // The synchronous notice reaches the bubble before setSelectedId returns, so no pump is
    // needed. Id 2 is font 1.
    bubble.getFontList()->setSelectedId(chosen + 1, juce::sendNotificationSync);
    EXPECT_EQ(bubble.fontIndex, chosen);
    EXPECT_EQ(bubble.renders, before + 1);
    EXPECT_EQ(bubble.getTextEditor()->getFont().getTypefaceName(), bubble.getInstalledFonts()[chosen].getTypefaceName());
    EXPECT_EQ(bubble.getTextEditor()->getFont().getHeight(), SxBubbleItem::editorFontHeight);
}

TEST_F(Bubble, TheDefaultSizeIs200HighAtTheDocumentScaleWithTheTemplatesAspect)
{
    GenericAppDocument canvas(false);
    SxHeldImage<SxImageRgbaBytes> shown(new SxImageRgbaBytes(1024, 500));
    canvas.setImage(shown.get());

    SxBubbleItem bubble;
    bubble.document = &canvas;
    // Without a template there is no aspect to follow, so the size is a square.
    EXPECT_EQ(bubble.getDefaultItemSize(), PathPoint(200.0f, 200.0f, 1.0f)) << "no template";
    bubble.setImage(new SxImageRgbaBytes(300, 200), true);
    // The height stays 200 and the width follows the template: 200 × 300 / 200 = 300.
    EXPECT_EQ(bubble.getDefaultItemSize(), PathPoint(300.0f, 200.0f, 1.0f));

    SxHeldImage<SxImageRgbaBytes> larger(new SxImageRgbaBytes(100, 2048));
    canvas.setImage(larger.get());
    // The expected sizes fit a scale of the picture's longer side over 1024: 1024 × 500 gives 1,
    // 100 × 2048 gives 2. The height is then 400 and the width 400 × 300 / 200 = 600.
    EXPECT_EQ(bubble.getDefaultItemSize(), PathPoint(600.0f, 400.0f, 1.0f)) << "scale 2";
    // The canvas is declared before the held pictures and outlives them, so its picture is taken
    // away before they are released.
    canvas.setImage(nullptr);
}

TEST_F(Bubble, ACopySaysTheSameInTheSameStyleWithAPictureOfItsOwn)
{
    SxBubbleItem original;
    onCard(original, 160, 100, "Cool Beans");
    original.fontIndex = original.getInstalledFonts().isEmpty() ? -1 : original.getInstalledFonts().size() - 1;
    // This and the fields around it differ from a new bubble's values, so a field that copyFrom
    // forgot would show.
    original.textColor = packed::make(128, 10, 90, 200);
    original.alignmentMode = 0;
    original.textInsetLeftTop = { 3.0f, 4.0f };
    original.center = { 40.0f, 30.0f };
    original.renderBubbleImage();

    // createInstance only makes a bubble of the same type, which the caller owns; the content
    // comes with copyFrom.
    std::unique_ptr<SxFunItem> made(original.createInstance());
    auto* copy = dynamic_cast<SxBubbleItem*>(made.get());
    ASSERT_NE(copy, nullptr);
    copy->copyFrom(original);
    pump();

    EXPECT_EQ(copy->bubbleText, "Cool Beans");
    EXPECT_EQ(copy->fontIndex, original.fontIndex);
    EXPECT_EQ(copy->textColor, original.textColor);
    EXPECT_EQ(copy->alignmentMode, 0);
    EXPECT_EQ(copy->textInsetLeftTop, original.textInsetLeftTop);
    EXPECT_EQ(copy->textArea.right, original.textArea.right);
    EXPECT_EQ(copy->center, original.center);
    ASSERT_NE(copy->renderedImage, nullptr);
    // Different pointers for both the drawn picture and the template, with equal pixels: the copy
    // shares neither with the original.
    EXPECT_NE(copy->renderedImage, original.renderedImage);
    EXPECT_NE(copy->image, original.image);
    EXPECT_TRUE(samePixels(*copy->renderedImage, *original.renderedImage));
    // Its own editor shows what it copied.
    EXPECT_EQ(copy->getTextEditor()->getText(), "Cool Beans");
    EXPECT_EQ(copy->getColorPicker()->getColor(), original.textColor);
    EXPECT_EQ(copy->getAlignmentRow()->getSelectedSegment(), 0);
    EXPECT_NE(copy->getEditPanel(), original.getEditPanel());
}

TEST_F(Bubble, TheBubblesKeysComeBackAsStored)
{
    SxBubbleItem original;
    original.fontIndex = 2;
    original.alignmentMode = 2;
    original.bubbleText = "Whats Up?";
    original.textColor = packed::make(17, 1, 2, 3);
    SxPropertySet set;
    original.saveProperties(set);
    // Each channel has a key of its own, as decimal text. packed::make takes alpha first, so 17 is
    // the alpha and 1 the red.
    EXPECT_EQ(set.getValue("textColorRed"), "1");
    EXPECT_EQ(set.getValue("textColorAlpha"), "17");

    SxBubbleItem loaded;
    // The panel exists before the load, so loading has to refresh an editor that already shows
    // another text.
    loaded.createEditPanel();
    loaded.loadProperties(set);
    EXPECT_EQ(loaded.fontIndex, 2);
    EXPECT_EQ(loaded.alignmentMode, 2);
    EXPECT_EQ(loaded.bubbleText, "Whats Up?");
    EXPECT_EQ(loaded.textColor, packed::make(17, 1, 2, 3));
    EXPECT_EQ(loaded.getTextEditor()->getText(), "Whats Up?");
    EXPECT_EQ(loaded.renderedImage, nullptr) << "the owner renders once the template is set";
}

TEST_F(Bubble, MissingOrDamagedKeysLoadDefaultsAndStillDraw)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values;
        PackedColor colour;
        int font, alignment;
    };
    // Colour channels are clamped to a byte: 300, 1000 and 256 become 255, and -5 becomes 0. Text
    // that is no number reads as 0. Font and alignment are kept as stored, even 100000 or -3, so
    // it is the drawing that must cope with an index outside the list.
    const Case cases[] = {
        { "nothing stored", {}, packed::make(0, 0, 0, 0), 0, 0 },
        { "channels beyond a byte", { { "textColorRed", "300" }, { "textColorGreen", "-5" }, { "textColorBlue", "1000" }, { "textColorAlpha", "256" } },
          packed::make(255, 255, 0, 255), 0, 0 },
        { "numbers as text", { { "textColorRed", "red" }, { "currentSelectedFont", "serif" }, { "alignmentMode", "left" } },
          packed::make(0, 0, 0, 0), 0, 0 },
        { "font and alignment out of range", { { "currentSelectedFont", "100000" }, { "alignmentMode", "7" } },
          packed::make(0, 0, 0, 0), 100000, 7 },
        { "negative font and alignment", { { "currentSelectedFont", "-3" }, { "alignmentMode", "-1" } },
          packed::make(0, 0, 0, 0), -3, -1 },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        for (const auto& [key, value] : c.values)
            set.setStringValue(key, value);

        SxBubbleItem bubble;
        // Set before the load, so the check below can tell a kept text from a random default one.
        bubble.bubbleText = "Sup?";
        bubble.loadProperties(set);
        EXPECT_EQ(bubble.textColor, c.colour) << c.what;
        EXPECT_EQ(bubble.fontIndex, c.font) << c.what;
        EXPECT_EQ(bubble.alignmentMode, c.alignment) << c.what;
        EXPECT_EQ(bubble.bubbleText, "Sup?") << c.what << ": a set without text keeps the bubble's";

        bubbletest::giveTemplate(bubble, bubbletest::makeCard(200, 120), { 0.0f, 0.0f, 199.0f, 119.0f });
        bubble.renderBubbleImage();
        ASSERT_NE(bubble.renderedImage, nullptr) << c.what;
        // Some ink must show even with alpha 0 or a font index that no list holds.
        EXPECT_FALSE(inkBounds(*bubble.renderedImage).isEmpty()) << c.what;
    }
}

TEST_F(Bubble, ATextColourWithoutKeysDrawsBlack)
{
    SxBubbleItem bubble;
    // Loading an empty set replaces the new bubble's opaque black with all channels 0, alpha too.
    bubble.loadProperties(SxPropertySet());
    ASSERT_EQ(bubble.textColor, packed::make(0, 0, 0, 0));
    onCard(bubble, 300, 200, "Huh?");
    bubble.renderBubbleImage();
    int black = 0;
    const SxImageRgbaBytes& drawn = *bubble.renderedImage;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            black += drawn.getPixel(x, y) == packed::make(255, 0, 0, 0) ? 1 : 0;
    EXPECT_GT(black, 500);
}
