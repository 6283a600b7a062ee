/*
 * Shows a picture with a crop rectangle that the user draws by dragging. The rectangle is stored
 * as fractions of the picture: the mouse handlers convert positions to fractions, setCropRect
 * stores them and repaints, and rectOnScreen converts them back for drawing. The two conversions
 * share pictureArea, which buildPanel computes once from the panel's size at that moment. Buttons
 * and Escape all end in buttonClicked, which hands the button to the listener; the listener can
 * then read the result with getCropRect.
 */
#include "CropPanel.h"

#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"

namespace
{
    // These heights mirror the numbers in the bounds expressions of buildPanel: the title bar is
    // 26 high, and the buttons start 35 above the bottom edge, inside the 44 kept for their row.
    // Change both together, or the picture may run under them.
    constexpr int titleHeight = 26;
    constexpr int buttonRowHeight = 44;
    constexpr int margin = 4;

    juce::Button* addPanelButton(CropPanel& panel, const juce::String& name, const juce::String& text,
                                 const juce::String& bounds, PackedColor fill)
    {
        auto* button = new SxRoundRectangleButton(name, text, {}, 3, packed::make(255, 79, 195, 212),
                                                  packed::make(255, 129, 129, 129), fill,
                                                  packed::make(255, 49, 49, 49));
        button->setComponentID(name);
        panel.addAndMakeVisible(button);
        setBoundsExpression(*button, bounds);
        // The panel itself listens and forwards the click, so that Escape can take the same route.
        button->addListener(&panel);
        return button;
    }
}

CropPanel::CropPanel(const SxImageRgbaBytes& imageToCrop, SxControlChangedCallback* cropListener)
    : SxComponent("cropPanel"), image(imageToCrop), listener(cropListener)
{
}

void CropPanel::buildPanel()
{
    auto* titleBar = new SxColorComponent();
    titleBar->setColour(packed::make(255, 72, 72, 72));
    addAndMakeVisible(titleBar);
    setBoundsExpression(*titleBar, "0, 0, left + parent.width, top + 26");

    auto* title = new SxLabel("cropTitleLabel", "Crop");
    title->setFont(juce::Font(14.0f, juce::Font::plain));
    title->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    title->setJustificationType(juce::Justification::centred);
    titleBar->addAndMakeVisible(title);
    setBoundsExpression(*title, "0, 3, left + parent.width, top + 23");

    // The two buttons sit evenly about the middle with a gap of 16: in a panel 400 wide, Cancel
    // spans 100 to 192 and Apply 208 to 300.
    cancelButton = addPanelButton(*this, cancelButtonName, "Cancel",
                                  "(parent.width / 2) - 100, parent.height - 35, left + 92, top + 26",
                                  packed::make(255, 39, 39, 39));
    applyButton = addPanelButton(*this, applyButtonName, "Apply",
                                 "(parent.width / 2) + 8, parent.height - 35, left + 92, top + 26",
                                 packed::make(255, 39, 39, 39));

    // The picture is fitted once into the space between the title and the buttons.
    const auto space = getLocalBounds().reduced(margin).withTrimmedTop(titleHeight).withTrimmedBottom(buttonRowHeight);
    // With no picture or no room, pictureArea stays empty, and the conversions and painting below
    // rely on that to do nothing.
    if (! image.isEmpty() && ! space.isEmpty())
    {
        juce::Image full;
        createJuceImage(image, full);
        // Fits the picture with its proportions kept, enlarging a small one too. A 400 by 300
        // panel leaves a space of 392 by 222 at (4, 30); a 3000 by 2000 picture becomes 333 by 222
        // there, with its left edge at 33.5.
        pictureArea = juce::RectanglePlacement(juce::RectanglePlacement::centred)
                          .appliedTo(juce::Rectangle<float>(0.0f, 0.0f, (float) image.width, (float) image.height),
                                     space.toFloat());
        // A very long, thin picture could round to a side of 0, so each side is kept at 1 pixel or
        // more.
        picture = full.rescaled(juce::jmax(1, juce::roundToInt(pictureArea.getWidth())),
                                juce::jmax(1, juce::roundToInt(pictureArea.getHeight())),
                                juce::Graphics::mediumResamplingQuality);
    }

    setWantsKeyboardFocus(true);
}

void CropPanel::setCropRect(const CropRect& newRect, int newOptions)
{
    // Each edge is clamped on its own and the edges are not put in order; callers pass left before
    // right and top before bottom, as mouseDrag does.
    rect = { juce::jlimit(0.0f, 1.0f, newRect.x0), juce::jlimit(0.0f, 1.0f, newRect.y0),
             juce::jlimit(0.0f, 1.0f, newRect.x1), juce::jlimit(0.0f, 1.0f, newRect.y1) };
    options = newOptions;
    repaint();
}

CropRect CropPanel::getCropRect(int& optionsOut) const
{
    // The options are only stored and handed back; a drag leaves them as they were.
    optionsOut = options;
    return rect;
}

void CropPanel::buttonClicked(juce::Button* button)
{
    if (listener != nullptr)
        listener->controlChanged(button);
}

bool CropPanel::keyPressed(const juce::KeyPress& key)
{
    // The button is null until buildPanel has run. Returning false leaves the key to be handled
    // elsewhere.
    if (key != juce::KeyPress::escapeKey || cancelButton == nullptr)
        return false;
    buttonClicked(cancelButton);
    return true;
}

juce::Point<float> CropPanel::toFraction(juce::Point<float> position) const
{
    // Also keeps the divisions below from dividing by zero.
    if (pictureArea.isEmpty())
        return {};
    // A position outside the picture counts as its nearest edge, so a drag may start or end beyond
    // it. With the area at 33.5 and 333 wide, x = 200 gives 0.5.
    return { juce::jlimit(0.0f, 1.0f, (position.x - pictureArea.getX()) / pictureArea.getWidth()),
             juce::jlimit(0.0f, 1.0f, (position.y - pictureArea.getY()) / pictureArea.getHeight()) };
}

juce::Rectangle<float> CropPanel::rectOnScreen() const
{
    // The inverse of toFraction: in that same area the fraction 0.25 lies at 33.5 + 83.25 =
    // 116.75.
    return juce::Rectangle<float>::leftTopRightBottom(
        pictureArea.getX() + rect.x0 * pictureArea.getWidth(), pictureArea.getY() + rect.y0 * pictureArea.getHeight(),
        pictureArea.getX() + rect.x1 * pictureArea.getWidth(), pictureArea.getY() + rect.y1 * pictureArea.getHeight());
}

void CropPanel::mouseDown(const juce::MouseEvent& event)
{
    // Only the start is noted, so a click without a drag keeps the current rectangle.
    dragStart = toFraction(event.position);
}

// A drag spans a new rectangle from the press to the pointer.
void CropPanel::mouseDrag(const juce::MouseEvent& event)
{
    const auto end = toFraction(event.position);
    // Taking the smaller and larger of each pair lets the drag run in any direction: from (0.8,
    // 0.2) to (0.3, 0.6) gives (0.3, 0.2, 0.8, 0.6).
    setCropRect({ juce::jmin(dragStart.x, end.x), juce::jmin(dragStart.y, end.y), juce::jmax(dragStart.x, end.x),
                  juce::jmax(dragStart.y, end.y) },
                options);
}

void CropPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(32, 32, 32));
    // The picture was already scaled to its area, so it is drawn at whole pixels without
    // resampling.
    if (picture.isValid())
        g.drawImageAt(picture, juce::roundToInt(pictureArea.getX()), juce::roundToInt(pictureArea.getY()));
}

void CropPanel::paintOverChildren(juce::Graphics& g)
{
    if (pictureArea.isEmpty())
        return;

    // What will be cut away is dimmed; the kept rectangle is outlined.
    const auto kept = rectOnScreen();
    // Subtracting the kept rectangle leaves the strips around it. When the whole picture is kept
    // the list is empty and only the outline shows.
    juce::RectangleList<float> cutAway(pictureArea);
    cutAway.subtract(kept);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillRectList(cutAway);
    g.setColour(juce::Colour(79, 195, 212));
    g.drawRect(kept, 1.5f);
}
