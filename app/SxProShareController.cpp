#include "SxProShareController.h"

#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr int firstY = 8;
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
}

ProShareObject::ProShareObject() : text("Blank"), image(getUiJuceImage("share_unknown_app_icon")) {}

ProShareObject::ProShareObject(const juce::String& rowText, const juce::Image& rowImage, int rowId)
    : text(rowText), image(rowImage), id(rowId)
{
}

SxProShareController::SxProShareController(SxProShareDialogCallback* listener) : owner(listener)
{
    setOpaque(true);
}

SxProShareController::~SxProShareController()
{
    stopRecommendedAppsLoader();
    clearRows();
}

//==============================================================================
void SxProShareController::buildContent()
{
    scroller = std::make_unique<juce::Viewport>("SxProShareControllerScroller");
    scroller->setComponentID("scrollerComponent");
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->addMouseListener(this, true);
    addAndMakeVisible(*scroller);
    scroller->setBounds(getLocalBounds());

    auto* viewed = new juce::Component();
    viewed->setOpaque(false);
    viewed->setSize(scroller->getWidth(), cursorY + 5);
    scroller->setViewedComponent(viewed, true);
    content = viewed;
    setOpaque(false);
    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();
    built = true;
}

void SxProShareController::clearRows()
{
    if (scroller != nullptr)
    {
        setOpaque(true);
        removeChildComponent(scroller.get());
    }
    rows.clear();
    chosenApps.clear();
    if (content != nullptr)
        content->deleteAllChildren();
    scroller.reset();   // deletes the content it views
    content = nullptr;
    sectionTitles.clear();
    rowHeight = 32;
    rowSpacing = 8;
    leftMargin = 20;
    cursorY = firstY;
    built = false;
}

//==============================================================================
void SxProShareController::addSectionHeader(const juce::String& title)
{
    if (content == nullptr)
        return;
    if (cursorY != firstY)
        cursorY += 15;
    auto* label = makeLabel(title, 18.0f);
    content->addAndMakeVisible(label);
    label->setBounds(leftMargin - 15, cursorY - 10, 260, 20);
    cursorY += 10;
    addSeparator(10, cursorY, content->getWidth() - 20);
    content->setSize(scroller->getWidth(), cursorY + 10);
    cursorY += 5;
    sectionTitles.add(title);
}

void SxProShareController::addShareRow(const juce::String& text, const juce::Image& image, int id)
{
    if (content == nullptr)
        return;
    rows.push_back(std::make_unique<ProShareObject>(text, image, id));
    const int width = content->getWidth();
    const auto highlight = getUiJuceImage("ShareTableButton_Down");

    auto* row = new SxImageButton(juce::String(id));
    row->setImages(true, true, false, highlight, 0.0f, {}, highlight, 0.9f, {}, highlight, 1.0f, {});
    row->addListener(this);
    row->setEnabled(true);
    content->addAndMakeVisible(row);
    row->setBounds(leftMargin, cursorY, width - 2 * leftMargin, rowHeight);

    // Over the row rather than inside it: a toolkit button leaves its children alone when it
    // goes, and neither piece takes clicks, so the row still gets them.
    auto* picture = new SxImageComponent({});
    picture->setImage(image, juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    content->addAndMakeVisible(picture);
    picture->setBounds(row->getX() + 5, row->getY() + 2, rowHeight - 4, rowHeight - 4);

    auto* label = makeLabel(text, 14.0f);
    content->addAndMakeVisible(label);
    label->setBounds(picture->getRight() + 3, row->getY() + 7, 190, 20);

    addSeparator(leftMargin + 3, cursorY + rowHeight + 5, width - leftMargin - 13);
    const int next = cursorY + rowSpacing + rowHeight;
    content->setSize(scroller->getWidth(), next + 10);
    cursorY = next + 5;
}

void SxProShareController::addSeparator(int x, int y, int width)
{
    const auto bar = getUiJuceImage("breaker-bar_share");
    auto* separator = new SxImageComponent("breaker-bar_share");
    separator->setImage(bar, juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks(false, false);
    content->addAndMakeVisible(separator);
    separator->setBounds(x, y, width, juce::jmax(1, bar.getHeight() / 2));
}

void SxProShareController::addRecommendedApps()
{
    if (fetchedApps.empty() || content == nullptr)
        return;
    chosenApps.clear();
    std::vector<SxCorvProRecommendedApp*> remaining;
    for (auto& app : fetchedApps)
        remaining.push_back(app.get());
    if (remaining.size() <= (size_t) maxRecommendedAppsShown)
        chosenApps = remaining;
    else
        for (int i = 0; i < maxRecommendedAppsShown; ++i)
        {
            const auto index = juce::jlimit<size_t>(0, remaining.size() - 1,
                                                    (size_t) (random.nextDouble() * (double) remaining.size()));
            chosenApps.push_back(remaining[index]);
            remaining.erase(remaining.begin() + (std::ptrdiff_t) index);
        }

    addSectionHeader("Recommended Apps");
    for (size_t i = 0; i < chosenApps.size(); ++i)
        addShareRow(chosenApps[i]->productName, chosenApps[i]->icon, firstRecommendedAppCommand + (int) i);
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

//==============================================================================
void SxProShareController::startRecommendedAppsLoader(std::unique_ptr<juce::Thread> loader)
{
    stopRecommendedAppsLoader();
    loaderThread = std::move(loader);
    if (loaderThread != nullptr)
        loaderThread->startThread();
}

void SxProShareController::receiveFetchedApps(std::vector<std::unique_ptr<SxCorvProRecommendedApp>> apps)
{
    {
        const std::lock_guard<std::mutex> guard(handOverLock);
        handedOverApps = std::move(apps);
    }
    triggerAsyncUpdate();
}

void SxProShareController::handleAsyncUpdate()
{
    // The worker hands over as its last act; it is joined before the list is read.
    stopRecommendedAppsLoader();
    const std::lock_guard<std::mutex> guard(handOverLock);
    if (! handedOverApps.empty())
        fetchedApps = std::move(handedOverApps);
    handedOverApps.clear();
}

void SxProShareController::stopRecommendedAppsLoader()
{
    if (loaderThread == nullptr)
        return;
    // Its fetches watch this flag and abort; it is joined without a time limit.
    loaderThread->signalThreadShouldExit();
    loaderThread->waitForThreadToExit(-1);
    loaderThread.reset();
}

//==============================================================================
bool SxProShareController::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || owner == nullptr)
        return false;
    owner->shareDialogClosed();
    return true;
}

void SxProShareController::visibilityChanged()
{
    if (isVisible() && getAlpha() > 0.0f && isShowing())
        grabKeyboardFocus();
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
