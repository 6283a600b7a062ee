/*
 * Builds two kinds of segmented button strip: one divides its own width among the segments, the
 * other puts segments of fixed width into an SxScroller with an arrow at each side. Callers add
 * the segment texts first and then call buildButtons, which creates the buttons from them using
 * the strip's current size. A click reaches buttonClicked, which reads the index from the button's
 * name, moves the selection and then tells the callback. Both kinds share the button classes, the
 * cached pictures and the selection helpers.
 */
#include "SxSegmentController.h"

#include "SxComponent.h"
#include "SxComponentTree.h"

#include <array>

namespace
{
    const juce::Colour segmentColour(0xff51c4d4);
    constexpr int capWidth = 12, shortHeight = 44, tallHeight = 54;
    // Rows lower than this draw with the short pictures.
    constexpr int tallRowHeight = 27;
    constexpr float dimmedOpacity = 0.4f;

    enum class Piece { middle, curvedLeft, curvedRight, separator, separatorWithShade };

    // The pictures are drawn at double density: an outline of a top and a bottom band (the
    // last row left clear), or the same area filled; curved caps close the outline.
    juce::Image drawPiece(Piece piece, bool on, int height)
    {
        // The image starts out transparent, which is what leaves the last row and the outer column
        // of the caps clear.
        juce::Image image(juce::Image::ARGB, capWidth, height, true);
        juce::Graphics g(image);
        g.setColour(segmentColour);
        const float bottom = (float) height - 1.0f;

        if (piece == Piece::curvedLeft || piece == Piece::curvedRight)
        {
            // A rounded rectangle wider than the cap, cut so only its curved end shows.
            const float x = piece == Piece::curvedLeft ? 1.0f : -30.0f + capWidth - 1.0f;
            // The left cap spans 1 to 31 and the image ends at 12, which cuts off its right end.
            // The right cap spans -19 to 11, so only its right end falls inside.
            juce::Rectangle<float> area(x, 0.0f, 30.0f, bottom);

            // The outline is inset by half its 2 pixel stroke, so its outer edge matches the
            // filled shape.
            if (on)
                g.fillRoundedRectangle(area, 10.0f);
            else
                g.drawRoundedRectangle(area.reduced(1.0f), 9.0f, 2.0f);

            return image;
        }

        if (on)
            g.fillRect(0.0f, 0.0f, (float) capWidth, bottom);
        else
        {
            g.fillRect(0.0f, 0.0f, (float) capWidth, 2.0f);
            g.fillRect(0.0f, bottom - 2.0f, (float) capWidth, 2.0f);
        }

        if (piece == Piece::separator || piece == Piece::separatorWithShade)
        {
            // On a filled piece this paints the same colour over itself, so the separator shows
            // only on the outlined pictures.
            g.fillRect(capWidth - 1, 0, 1, height - 1);

            if (piece == Piece::separatorWithShade)
            {
                g.setColour(segmentColour.withAlpha(0.5f));
                g.fillRect(capWidth - 2, 0, 1, height - 1);
            }
        }

        return image;
    }

    struct PieceSet
    {
        juce::Image left, middle, right;
    };

    // The pictures of one shape in one state and size, made once.
    const PieceSet& piecesFor(int shape, bool on, bool tall)
    {
        // Three shapes with four variants each fill the 12 slots: shape 1, on and short is 4 + 2 +
        // 0 = 6, and shape 2, on and tall is 11. The shape numbers must stay left 0, centre 1,
        // right 2.
        static std::array<PieceSet, 12> sets;
        auto& set = sets[(size_t) (shape * 4 + (on ? 2 : 0) + (tall ? 1 : 0))];

        // A null middle marks a set not made yet. The sets are static, so the returned reference
        // stays valid.
        if (set.middle.isNull())
        {
            const int height = tall ? tallHeight : shortHeight;
            const bool leftShape = shape == 0, rightShape = shape == 2;
            // The left and centre shapes carry the separator at their right end and the next
            // segment starts with a plain piece, so neighbours share a single line.
            set.middle = drawPiece(Piece::middle, on, height);
            set.left = drawPiece(leftShape ? Piece::curvedLeft : Piece::middle, on, height);
            set.right = drawPiece(rightShape ? Piece::curvedRight
                                             : (leftShape ? Piece::separatorWithShade : Piece::separator),
                                  on, height);
        }

        return set;
    }

    juce::Image triangleImage(juce::Colour colour, bool pointsLeft)
    {
        juce::Image image(juce::Image::ARGB, 60, 60, true);
        juce::Graphics g(image);
        // The two triangles mirror each other about x = 30, the middle of the image: 40 and 14
        // become 20 and 46.
        juce::Path triangle;
        if (pointsLeft)
            triangle.addTriangle(40.0f, 12.0f, 40.0f, 48.0f, 14.0f, 30.0f);
        else
            triangle.addTriangle(20.0f, 12.0f, 20.0f, 48.0f, 46.0f, 30.0f);
        g.setColour(colour);
        g.fillPath(triangle);
        return image;
    }

    juce::Image backdropImage()
    {
        juce::Image image(juce::Image::ARGB, 216, 48, true);
        juce::Graphics g(image);
        // The colour changes only from top to bottom, so stretching the picture to another width
        // does not alter it.
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff454545), 0.0f, juce::Colour(0xff2a2a2a), 48.0f));
        g.fillAll();
        return image;
    }

    juce::ImageButton* makeArrow(const juce::String& name, bool pointsLeft)
    {
        auto* arrow = new juce::ImageButton(name);
        const auto normal = triangleImage(juce::Colour(0xff4fc3d4), pointsLeft);
        const auto grey = triangleImage(juce::Colour(0xff606366), pointsLeft);
        // The grey picture serves both the hover and the pressed state.
        arrow->setImages(true, true, true, normal, 1.0f, {}, grey, 1.0f, {}, grey, 1.0f, {});
        return arrow;
    }

    // Left for the first, right for the last of two or more, centre otherwise.
    SxSegmentButton* makeSegmentButton(int index, int count)
    {
        // The name carries the index back to the click handlers through indexFromName, so renaming
        // a button would break its selection.
        const juce::String name(index);
        // Tested first, so a single segment gets the left shape.
        if (index == 0)
            return new SxSegmentLeftButton(name);
        if (index == count - 1)
            return new SxSegmentRightButton(name);
        return new SxSegmentCenterButton(name);
    }

    // Moves the selected flag from one button to the other and updates the caller's pointer
    // through the reference. The target must not be null; choosing the current button again
    // changes and repaints nothing.
    void markSelected(SxSegmentButton*& current, SxSegmentButton* target)
    {
        if (target == current)
            return;

        if (current != nullptr)
        {
            current->selected = false;
            current->repaint();
        }

        target->selected = true;
        target->repaint();
        current = target;
    }

    int firstSelected(const juce::Array<SxSegmentButton*>& buttons)
    {
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->selected)
                return i;
        // Reached when nothing is selected, also when there are no buttons.
        return -1;
    }
}

SxSegmentButton::SxSegmentButton(const juce::String& name) : juce::Button(name)
{
    setName(name);
    repaint();
}

int SxSegmentButton::indexFromName(const juce::String& name)
{
    return name.getIntValue();
}

int SxSegmentButton::pictureHeightFor(int buttonHeight)
{
    // A button 26 high uses the 44 pixel pictures, one of 27 the 54 pixel ones.
    return buttonHeight < tallRowHeight ? shortHeight : tallHeight;
}

void SxSegmentButton::setCaption(const juce::String& captionText, int fontHeight)
{
    caption = std::make_unique<juce::Label>("SxSegmentButtonsLabel", captionText);
    caption->setFont(juce::Font((float) fontHeight, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    // Size and centre come from the button's current bounds, so the bounds must be set before the
    // caption.
    caption->setSize(getWidth() - 5, 23);
    caption->setCentrePosition(getWidth() / 2, getHeight() / 2);
    caption->setJustificationType(juce::Justification::centred);
    // Lets clicks on the text through to the button beneath.
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*caption);
}

float SxSegmentButton::ownerOpacity() const
{
    // A button without an owner draws at full opacity.
    return owner != nullptr && !owner->isEnabled() ? dimmedOpacity : 1.0f;
}

void SxSegmentButton::drawSegment(juce::Graphics& g, bool isButtonDown, Shape shape, float opacity)
{
    // A pressed button looks the same as a selected one.
    const auto& set = piecesFor((int) shape, isButtonDown || selected, pictureHeightFor(getHeight()) == tallHeight);
    const int width = getWidth(), height = getHeight();
    g.setOpacity(opacity);
    // The middle piece has identical columns, so it can stretch freely, while the 12 pixel end
    // pieces are drawn 6 wide. A button 60 wide has its middle from 6 to 54.
    g.drawImage(set.middle, 6, 0, width - 12, height, 0, 0, capWidth, set.middle.getHeight());
    g.drawImage(set.left, 0, 0, 6, height, 0, 0, capWidth, set.left.getHeight());
    g.drawImage(set.right, width - 6, 0, 6, height, 0, 0, capWidth, set.right.getHeight());
}

void SxSegmentLeftButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    drawSegment(g, isButtonDown, Shape::left, ownerOpacity());
}

void SxSegmentCenterButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    drawSegment(g, isButtonDown, Shape::centre, ownerOpacity());
}

void SxSegmentRightButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    drawSegment(g, isButtonDown, Shape::right, selected ? 1.0f : ownerOpacity());
}

SegmentController::SegmentController(bool fill) : fillWidth(fill) {}

SegmentController::~SegmentController()
{
    discardButtons();
}

void SegmentController::addSegments(const juce::String& text, int count)
{
    // Without a text, segments are numbered by position: adding three after two existing ones
    // gives 3, 4 and 5. No button appears until buildButtons runs.
    for (int i = 0; i < count; ++i)
        segmentNames.add(text.isEmpty() ? juce::String(segmentNames.size() + 1) : text);
}

void SegmentController::addTooltip(const juce::String& text)
{
    tooltips.add(text);
}

void SegmentController::setSegmentText(int index, const juce::String& text)
{
    if (!juce::isPositiveAndBelow(index, segmentNames.size()))
        return;

    segmentNames.set(index, text);
    // All buttons are replaced, so earlier pointers to them become invalid and the selection
    // returns to the first segment.
    discardButtons();
    buildButtons();
}

void SegmentController::clearSegments()
{
    segmentNames.clear();
    discardButtons();
}

void SegmentController::discardButtons()
{
    // A plain juce::Component does not delete its children, so the buttons are deleted here,
    // before their container, and the selection pointer is dropped first so that it never refers
    // to a deleted button.
    selectedButton = nullptr;
    for (auto* button : buttons)
        delete button;
    buttons.clear();
    container.reset();
}

void SegmentController::buildButtons()
{
    discardButtons();
    container = std::make_unique<juce::Component>();
    addAndMakeVisible(*container);
    setBoundsExpression(*container, "0, 0, parent.width, parent.height");

    const int count = segmentNames.size();
    // Also protects the division below; the empty container stays in place.
    if (count == 0)
        return;

    const int width = fillWidth ? getWidth() : getWidth() - 10;
    const int segmentWidth = width / count;

    for (int i = 0, x = 0; i < count; ++i)
    {
        int w = segmentWidth;
        // The last segment takes up the rest of the full width. At width 100 with three segments,
        // filling gives 33, 33 and 34; without filling, 90 is divided and the result is 30, 30 and
        // 40. A single segment is not widened.
        if (count > 1 && i == count - 1 && x + w < getWidth())
            w = getWidth() - x;

        auto* button = makeSegmentButton(i, count);
        button->owner = this;
        // Tooltips match segments by position. The default is used only if none were added: with
        // two tooltips, a third segment gets none.
        if (juce::isPositiveAndBelow(i, tooltips.size()))
            button->setTooltip(tooltips[i]);
        else if (tooltips.isEmpty())
            button->setTooltip(defaultTooltip);

        container->addAndMakeVisible(button);
        // Must come before setCaption, which places the label by the button's size.
        button->setBounds(x, 0, w, getHeight());
        button->addListener(this);
        button->toFront(false);
        button->setCaption(segmentNames[i], fontHeight);
        buttons.add(button);
        x += w;
    }

    // Selecting directly does not notify the callback; only clicks do.
    setSelectedSegment(0);
}

void SegmentController::setSelectedSegment(int index)
{
    if (buttons.isEmpty())
        return;

    // An index out of range, negative ones included, selects the last segment: -1 with four
    // buttons gives 3.
    if (!juce::isPositiveAndBelow(index, buttons.size()))
        index = buttons.size() - 1;

    markSelected(selectedButton, buttons[index]);
}

int SegmentController::getSelectedSegment() const
{
    return firstSelected(buttons);
}

void SegmentController::buttonClicked(juce::Button* button)
{
    if (!enabled || button == selectedButton)
        return;

    const int index = SxSegmentButton::indexFromName(button->getName());
    // The selection moves first, so the callback already sees the new segment as selected.
    setSelectedSegment(index);

    if (callback != nullptr)
        callback->segmentSelected(index, this);
}

SxScrollingSegmentController::SxScrollingSegmentController(bool centre) : centred(centre) {}

SxScrollingSegmentController::~SxScrollingSegmentController()
{
    // The content (and the buttons in it) goes with the scroller, the rest with the container.
    container.reset();
}

void SxScrollingSegmentController::addSegment(const juce::String& text)
{
    segmentNames.add(text);
}

void SxScrollingSegmentController::clearSegments()
{
    // The array holds plain pointers, so clearing it deletes no button.
    buttons.clear();
    segmentNames.clear();
}

void SxScrollingSegmentController::buildButtons()
{
    // The pointers are cleared before the container goes, so a resize or scroll notice during the
    // teardown finds null and returns.
    selectedButton = nullptr;
    buttons.clear();
    scroller = nullptr;
    content = nullptr;
    leftArrow = rightArrow = nullptr;
    container.reset();

    const int h = getHeight();
    container = std::make_unique<SxComponent>();
    addAndMakeVisible(*container);
    setBoundsExpression(*container, "0, 0, left + parent.width, top + parent.height");

    scroller = new SxScroller("SxScrollingSegementControllerScroller");
    scroller->setComponentID("PresetScrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);
    container->addAndMakeVisible(scroller);
    setBoundsExpression(*scroller, "40, 0, left + parent.width-80, top + parent.height");
    // The horizontal bar is enabled but has no thickness, so it takes no space from the segments.
    scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(0);
    scroller->horizontalDragScroll = true;
    scroller->callback = this;
    // Keeps the scroller above the backdrop, which is added later and would otherwise cover it.
    scroller->setAlwaysOnTop(true);

    content = new SxComponent();
    scroller->setViewedComponent(content, true);
    // Plain bounds: the viewport scrolls by moving the content, which a kept expression would undo.
    content->setBounds(0, 0, segmentNames.size() * segmentWidth, h);
    // Presses and drags that begin on a button inside the content also reach the scroller, so the
    // strip can be dragged by its segments.
    content->addMouseListener(scroller, true);
    content->setVisible(true);

    auto* backdrop = new juce::ImageComponent("backdrop");
    backdrop->setImage(backdropImage(), juce::RectanglePlacement::stretchToFit);
    container->addAndMakeVisible(backdrop);
    setBoundsExpression(*backdrop, "1, 0, left + parent.width - 2, top + " + juce::String(h));

    leftArrow = makeArrow("leftArrowButton", true);
    rightArrow = makeArrow("rightArrowButton", false);
    // Added hidden; showArrowsFor decides when each arrow appears.
    container->addChildComponent(leftArrow);
    container->addChildComponent(rightArrow);
    setBoundsExpression(*leftArrow, "0, 0, left + 30, top + " + juce::String(h));
    setBoundsExpression(*rightArrow, "parent.width-30, 0, left + 30, top + " + juce::String(h));
    leftArrow->addListener(this);
    rightArrow->addListener(this);

    const int count = segmentNames.size();
    for (int i = 0; i < count; ++i)
    {
        auto* button = makeSegmentButton(i, count);
        button->owner = this;
        content->addAndMakeVisible(button);
        button->setBounds(i * segmentWidth, 0, segmentWidth, getHeight());
        button->addListener(this);
        button->setCaption(segmentNames[i], 12);
        buttons.add(button);
    }

    if (centred)
    {
        // The scroller gets exactly the width of the segments: three of width 80 give 240,
        // starting 120 left of the parent's middle. This replaces the 40 pixel margins set above.
        const float strip = (float) (count * segmentWidth);
        setBoundsExpression(*scroller, juce::String::formatted("(parent.width / 2) - %f, 0, left + %f, top + parent.height",
                                                               strip / 2.0f, strip));
    }

    if (!buttons.isEmpty())
        setSelectedSegment(0);
}

void SxScrollingSegmentController::resized()
{
    if (content == nullptr || scroller == nullptr)
        return;

    const juce::String height(scroller->getHeight());

    // The 60 pixels are the room for two arrows of 30. At width 400, content 300 wide fits and is
    // centred without arrows, while content of 340 or more gets the scrolling layout.
    if (content->getWidth() < getWidth() - 60)
    {
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
        setBoundsExpression(*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(content->getWidth())
                                           + ", top + " + height);
        return;
    }

    // Sets the arrows for the current view; later changes arrive through
    // scrollerVisibleAreaChanged.
    showArrowsFor(scroller->getViewArea());
    setBoundsExpression(*scroller, "30, 0, left + parent.width-60, top + " + height);
}

void SxScrollingSegmentController::scrollerVisibleAreaChanged(SxScroller*, const juce::Rectangle<int>& area)
{
    // The callback is connected before the arrows are created, so notices can arrive while they
    // are still null.
    if (leftArrow != nullptr && rightArrow != nullptr)
        showArrowsFor(area);
}

void SxScrollingSegmentController::showArrowsFor(const juce::Rectangle<int>& area)
{
    // With content 500 wide, a view from 200 to 450 shows both arrows, one from 250 to 500 only
    // the left, and one starting at 0 hides the left.
    rightArrow->setVisible(area.getRight() < content->getWidth());
    leftArrow->setVisible(area.getX() != 0);
}

void SxScrollingSegmentController::setSelectedSegment(int index)
{
    // Unlike in SegmentController, an index out of range is ignored.
    if (juce::isPositiveAndBelow(index, buttons.size()))
        markSelected(selectedButton, buttons[index]);
}

int SxScrollingSegmentController::getSelectedSegment() const
{
    return firstSelected(buttons);
}

void SxScrollingSegmentController::scrollBySegment(int direction)
{
    if (scroller == nullptr)
        return;

    const auto position = scroller->getViewPosition();
    // Jumps by one segment without animation; the viewport keeps the position within the content.
    scroller->setViewPosition(position.x + direction * segmentWidth, position.y);
}

void SxScrollingSegmentController::buttonClicked(juce::Button* button)
{
    // Arrows are handled before the enabled check, so scrolling works while selection is off.
    // Their names hold no number and would otherwise be read as index 0.
    if (button == leftArrow || button == rightArrow)
    {
        scrollBySegment(button == leftArrow ? -1 : 1);
        return;
    }

    if (!enabled)
        return;

    const int index = SxSegmentButton::indexFromName(button->getName());
    setSelectedSegment(index);

    // A click on the segment already selected is reported too, which SegmentController does not
    // do.
    if (callback != nullptr)
        callback->segmentSelected(index, this);
}
