// The chalk text item: the text drawn into its picture on one line or as a paragraph, its
// panel's editor, font list and style switch, and its stored keys.
#include "SlatewiseItemTestSupport.h"

#include "effects/slatewise/SxSlatewiseBubbleItem.h"

#include "app/RenderRequest.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxComponent.h"

using namespace slatewisetest;

namespace
{
    class ChalkText : public ItemTest
    {
    protected:
        void SetUp() override
        {
            // The base class comes first, since the owner handed to the item below belongs to it.
            // The panel is not built here; tests that need the editor or the style row call
            // buildPanel themselves.
            ItemTest::SetUp();
            item.owner = &owner;
            item.center = { 400.0f, 300.0f, 1.0f };
            item.scale = { 625.0f, 312.5f, 1.0f };
            item.updateCorners();
            container.setSize(340, 320);
        }

        void buildPanel() { item.buildEditControls(container); }
        // Runs the message loop for 40 ms, so that notifications the editor has posted reach the
        // item before a test looks at the result.
        static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil(40); }

        // Columns of the picture where some pixel is not clear.
        static std::pair<int, int> inkColumns(const SxImageRgbaBytes& picture)
        {
            // The start values are chosen to be beaten by the first inked pixel. A fully clear
            // picture returns { width, -1 }, so a last column of -1 means no ink; otherwise both
            // ends are inclusive.
            int first = picture.width, last = -1;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    if (packed::alpha(picture.getPixel(x, y)) != 0)
                        first = std::min(first, x), last = std::max(last, x);
            return { first, last };
        }

        // Declared before the container, so the container is destroyed first, while the item that
        // filled it still exists.
        SxSlatewiseBubbleItem item;
        SxComponent container;
    };

    // States the fitting rule independently of the item: at most 2250 wide, 90 % of a 2500 pixel
    // picture, and at most 90 % of its height, which is 562.5 for 625.
    bool fitsOneLine(const juce::Font& font, const juce::String& text, float height, int pictureHeight)
    {
        juce::GlyphArrangement line;
        line.addLineOfText(font.withHeight(height), text, 0.0f, 0.0f);
        // Start 0 and count -1 take in all glyphs, and true includes white space, so spaces count
        // towards the width.
        const auto box = line.getBoundingBox(0, -1, true);
        return box.getWidth() <= 2250.0f && box.getHeight() <= 0.9f * (float) pictureHeight;
    }
}

TEST_F(ChalkText, OneLineShrinksUntilItFits)
{
    const juce::Font font(550.0f);
    struct Case
    {
        const char* name;
        juce::String text;
        bool shrinks;
    };
    const Case cases[] = {
        { "short text keeps 550", "Hi", false },
        { "a little too wide", "Dinner Is In The Oven", true },
        { "far too wide", "Back in a bit, went shopping, then out with friends, dinner is in the oven", true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float height = SxSlatewiseBubbleItem::singleLineFontHeight(font, c.text, 625);
        EXPECT_EQ(height < 550.0f, c.shrinks);
        EXPECT_TRUE(fitsOneLine(font, c.text, height, 625));
        if (c.shrinks) // the step before did not fit and was at least 1 / 0.95 larger
        {
            // Undoes one step of 5 % and adds 1 for rounding: a result of 522.5 is tried again at
            // 551, just over 550. If that fitted too, the text was shrunk further than needed.
            EXPECT_FALSE(fitsOneLine(font, c.text, height / 0.95f + 1.0f, 625));
        }
    }

    item.fontNumber = 0; // the default font
    item.editorStyle = SxSlatewiseBubbleItem::singleLine;
    item.alignmentMode = 1;
    item.text = cases[2].text;
    // One call draws the text into the picture and then chalks it, which is why both are checked
    // below. The picture's size follows from the style, not from the item's scale.
    item.renderChalk({});
    ASSERT_NE(item.getImage(), nullptr);
    EXPECT_EQ(item.getImage()->width, 2500);
    EXPECT_EQ(item.getImage()->height, 625);
    const auto [first, last] = inkColumns(*item.getImage());
    // The text area leaves 5 % at each side, columns 125 to 2375; the bounds allow 5 pixels more
    // for glyph edges.
    EXPECT_GE(first, 120);
    EXPECT_LE(last, 2380);
    // Shrinking stops at the first size that fits, so a line limited by its width stays within
    // about one 5 % step of 2250, or some 2137 pixels. More than 2000 therefore holds with room to
    // spare.
    EXPECT_GT(last - first, 2000) << "the line fills the width";
    EXPECT_NE(item.getChalkAlpha(), nullptr);
}

TEST_F(ChalkText, SingleLineHalvesTheHeightAndRendersBothOutlines)
{
    buildPanel();
    ASSERT_NE(item.getStyleRow(), nullptr);
    // Set by hand so that the switch below is a real change, with the box taken while the item
    // still has its full height.
    item.editorStyle = SxSlatewiseBubbleItem::multiLine;
    const SxRectF before = item.getBoundingBox();
    callback.regions.clear();

    item.segmentSelected(SxSlatewiseBubbleItem::singleLine, item.getStyleRow());
    EXPECT_EQ(item.editorStyle, SxSlatewiseBubbleItem::singleLine);
    EXPECT_FLOAT_EQ(item.scale.x, 625.0f);
    // Halving the height keeps the letters undistorted: 625 / 156.25 is 4, as is 2500 / 625 for
    // the one-line picture. The paragraph style has 625 / 312.5 = 2500 / 1250 = 2, so switching
    // back doubles the height again.
    EXPECT_FLOAT_EQ(item.scale.y, 156.25f);
    ASSERT_NE(item.getImage(), nullptr);
    EXPECT_EQ(item.getImage()->height, 625) << "the picture is drawn again";
    ASSERT_FALSE(callback.regions.empty());
    // The last region must cover the old box too. That box is twice as high as the new one, and
    // rendering only the new one would leave old chalk visible above and below.
    const SxRectF region = callback.regions.back();
    for (const SxRectF& box : { before, item.getBoundingBox() })
    {
        EXPECT_LE(region.left, box.left - 30.0f);
        EXPECT_LE(region.top, box.top - 30.0f);
        EXPECT_GE(region.right, box.right + 30.0f);
        EXPECT_GE(region.bottom, box.bottom + 30.0f);
    }

    item.segmentSelected(SxSlatewiseBubbleItem::multiLine, item.getStyleRow());
    EXPECT_FLOAT_EQ(item.scale.y, 312.5f);
    EXPECT_EQ(item.getImage()->height, 1250);
}

TEST_F(ChalkText, ReturnCommitsAndLineBreaksVanish)
{
    buildPanel();
    juce::TextEditor* editor = item.getTextEditor();
    ASSERT_NE(editor, nullptr);
    // Set before return is pressed, because committing chalks at the scale of the owner's request.
    // The width is then 947, from 947.5 cut to an int; at scale 1 it would be 1885.
    owner.getRenderRequest()->scale = 2.0f; // the owner's last render was at that scale
    // With false no change message is sent, so the item's text can only come from the return key
    // below.
    editor->setText("Back Soon", false);
    editor->moveCaretToEnd();
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pump(); // the editor tells its listeners from the message loop
    EXPECT_EQ(item.text, "Back Soon");
    EXPECT_EQ(editor->getText(), "Back Soon") << "return starts no line";
    ASSERT_NE(item.getImage(), nullptr) << "committing draws the text";
    ASSERT_NE(item.getChalkAlpha(), nullptr);
    EXPECT_EQ(item.getChalkAlpha()->width, (int) (3.0f / 2.0f * 625.0f + 10.0f)) << "chalked at the owner's scale";
    EXPECT_FALSE(callback.regions.empty());

    // Goes in at the caret, which is still at the end. Both kinds of line break are dropped
    // without a space in their place, and the item takes the text over without another return.
    editor->insertTextAtCaret("\nCall\r\nMe");
    pump();
    EXPECT_EQ(editor->getText(), "Back SoonCallMe");
    EXPECT_EQ(item.text, "Back SoonCallMe");
}

TEST_F(ChalkText, KeysRoundTripAndUnknownFontsLoadFontOne)
{
    item.alignmentMode = 2;
    item.editorStyle = SxSlatewiseBubbleItem::singleLine;
    item.text = "Went Shopping";
    // Font 1 is also the fallback for unknown names, so font 2 is used where there is one: it
    // tells a font that was really read from one that fell back.
    item.fontNumber = item.fontCount() >= 2 ? 2 : 1;
    SxPropertySet set;
    item.saveProperties(set);
    EXPECT_FALSE(set.containsKey("placementImage")) << "the picture comes from the text";
    EXPECT_FALSE(set.containsKey("outlineDetail")) << "the shading keys are not the text item's";

    SxSlatewiseBubbleItem loaded;
    loaded.loadProperties(set, 0);
    EXPECT_EQ(loaded.alignmentMode, 2);
    EXPECT_EQ(loaded.editorStyle, SxSlatewiseBubbleItem::singleLine);
    EXPECT_EQ(loaded.text, "Went Shopping");
    EXPECT_EQ(loaded.fontNumber, item.fontNumber);

    // Fonts are stored by name. The item loaded before is used again, so the result also shows
    // that an unknown name resets the number instead of keeping the old one.
    set.setStringValue("currentFontName", "No Such Typeface 123");
    loaded.loadProperties(set, 0);
    EXPECT_EQ(loaded.fontNumber, 1);

    // A new item may draw the toolkit's default font (number 0); it comes back as that font.
    item.fontNumber = 0;
    SxPropertySet withDefaultFont;
    item.saveProperties(withDefaultFont);
    loaded.loadProperties(withDefaultFont, 0);
    // The default font's stored name must not be taken for an unknown one, which would give 1.
    // Saving once more has to write the same name, so repeated loads and saves do not drift.
    EXPECT_EQ(loaded.fontNumber, 0);
    SxPropertySet again;
    loaded.saveProperties(again);
    EXPECT_EQ(again.getValue("currentFontName"), withDefaultFont.getValue("currentFontName"));
}

TEST_F(ChalkText, NoStoredTextGivesAClearPicture)
{
    SxPropertySet set;
    set.setIntValue("currentSelectedEditorStyle", 1);
    SxSlatewiseBubbleItem loaded;
    loaded.loadProperties(set, 0);
    EXPECT_TRUE(loaded.text.isEmpty());
    // The set holds no size, so one is given here for the chalk images to be made at.
    loaded.scale = { 200.0f, 50.0f, 1.0f };
    loaded.renderChalk({});
    ASSERT_NE(loaded.getImage(), nullptr);
    EXPECT_EQ(inkColumns(*loaded.getImage()).second, -1) << "fully transparent";
    const SxImageAlphaByte* alpha = loaded.getChalkAlpha();
    ASSERT_NE(alpha, nullptr);
    // Images are still made for empty text, but every chalk value is 0, so the item draws nothing
    // instead of being treated as one without a picture.
    EXPECT_EQ(*std::max_element(alpha->data, alpha->data + (size_t) alpha->width * (size_t) alpha->height), 0);
}

TEST_F(ChalkText, ParagraphsWrapInsideTheTextArea)
{
    item.fontNumber = 0;
    item.editorStyle = SxSlatewiseBubbleItem::multiLine;
    item.alignmentMode = 0;
    item.text = "Things to do: water the plants, feed the cat, call grandma, buy bread and milk, fix the bike";
    item.renderChalk({});
    const SxImageRgbaBytes& picture = *item.getImage();
    ASSERT_EQ(picture.height, 1250);
    const auto [first, last] = inkColumns(picture);
    EXPECT_GE(first, 120);
    EXPECT_LE(last, 2380);
    // Lines with ink, separated by clear rows: more than one, all inside 5 % … 95 % of the height.
    int lines = 0, top = picture.height, bottom = -1;
    // Remembers whether the row above had ink, so a line is counted just where ink begins: clear,
    // ink, ink, clear, ink makes two.
    bool inLine = false;
    for (int y = 0; y < picture.height; ++y)
    {
        bool ink = false;
        // Every third column is enough to find a row of text and saves most of the reads in a 2500
        // x 1250 picture; the scan also stops at the first ink.
        for (int x = 0; x < picture.width && ! ink; x += 3)
            ink = packed::alpha(picture.getPixel(x, y)) != 0;
        if (ink)
            top = std::min(top, y), bottom = std::max(bottom, y);
        lines += ink && ! inLine ? 1 : 0;
        inLine = ink;
    }
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, SxSlatewiseBubbleItem::maximumLines);
    // 5 % and 95 % of 1250 are 62.5 and 1187.5, so both bounds leave 12.5 pixels for strokes that
    // reach past the text area.
    EXPECT_GE(top, 50);
    EXPECT_LE(bottom, 1200);
}
