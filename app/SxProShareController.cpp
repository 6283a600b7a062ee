#include "SxProShareController.h"

#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr int rowHeight = 32, rowSpacing = 8, leftMargin = 20, firstY = 8;
    const juce::Colour textColour { 250, 250, 250 };

    juce::Label* makeLabel(const juce::String& text, float fontHeight)
    {
        auto* label = new juce::Label("SxShareDialogButtonLabel", text);
        label->setFont(juce::Font(fontHeight, juce::Font::plain));
        label->setColour(juce::Label::textColourId, textColour);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setInterceptsMouseClicks(false, false);
        return label;
    }

    // Content whose children go with it.
    struct ShareContent : juce::Component
    {
        ~ShareContent() override { deleteAllChildren(); }
    };
}

SxProShareController::SxProShareController(SxProShareDialogCallback* listener) : owner(listener)
{
    setOpaque(true);
    setSize(initialWidth, initialHeight);
}

SxProShareController::~SxProShareController()
{
    scroller.reset();
}

void SxProShareController::beginFill(juce::Component*)
{
    if (filled)
        return;
    scroller = std::make_unique<juce::Viewport>("scrollerComponent");
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    addAndMakeVisible(*scroller);
    scroller->setBounds(getLocalBounds());

    auto* viewed = new ShareContent();
    viewed->setSize(getWidth(), cursorY + 5);
    scroller->setViewedComponent(viewed, true);
    content = viewed;
    setOpaque(false);
    setWantsKeyboardFocus(true);
    filled = true;
}

void SxProShareController::addSection(const juce::String& title)
{
    if (content == nullptr)
        return;
    if (cursorY != firstY)
        cursorY += 15;
    auto* label = makeLabel(title, 18.0f);
    content->addAndMakeVisible(label);
    // The first title would start above the menu's top edge and lose its top pixels.
    label->setBounds(leftMargin - 15, juce::jmax(0, cursorY - 10), 260, 20);
    cursorY += 10;
    addSeparator(10, cursorY, content->getWidth() - 20);
    content->setSize(getWidth(), cursorY + 10);
    cursorY += 5;
    sectionTitles.add(title);
}

void SxProShareController::addItem(const juce::String& text, const juce::Image& icon, int commandId)
{
    if (content == nullptr)
        return;
    const int width = content->getWidth();
    const auto highlight = getUiJuceImage("ShareTableButton_Down");

    auto* row = new SxImageButton(juce::String(commandId));
    row->setImages(true, true, false, highlight, 0.0f, {}, highlight, 0.9f, {}, highlight, 1.0f, {});
    row->addListener(this);
    content->addAndMakeVisible(row);
    row->setBounds(leftMargin, cursorY, width - 2 * leftMargin, rowHeight);

    // Over the row rather than inside it: a toolkit button leaves its children alone when it goes.
    auto* picture = new SxImageComponent({});
    picture->setImage(icon, juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    content->addAndMakeVisible(picture);
    picture->setBounds(row->getX() + 5, row->getY() + 2, rowHeight - 4, rowHeight - 4);

    auto* label = makeLabel(text, 14.0f);
    content->addAndMakeVisible(label);
    label->setBounds(picture->getRight() + 3, row->getY() + 7, 190, 20);

    addSeparator(leftMargin + 3, cursorY + rowHeight + 5, width - leftMargin - 13);
    const int next = cursorY + rowSpacing + rowHeight;
    content->setSize(getWidth(), next + 10);
    cursorY = next + 5;
}

void SxProShareController::addSeparator(int x, int y, int width)
{
    const auto bar = getUiJuceImage("breaker-bar_share");
    auto* separator = new SxImageComponent({});
    separator->setImage(bar, juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks(false, false);
    content->addAndMakeVisible(separator);
    separator->setBounds(x, y, width, juce::jmax(1, bar.getHeight() / 2));
}

juce::Button* SxProShareController::getItemButton(int commandId) const
{
    if (content == nullptr)
        return nullptr;
    for (auto* child : content->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getName() == juce::String(commandId))
            return button;
    return nullptr;
}

void SxProShareController::buttonClicked(juce::Button* button)
{
    if (owner == nullptr)
        return;
    if (button->getName() == "closeImage")
        owner->shareDialogClosed();
    else
        owner->shareCommandChosen(button->getName().getIntValue());
}

bool SxProShareController::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey || owner == nullptr)
        return false;
    owner->shareDialogClosed();
    return true;
}
