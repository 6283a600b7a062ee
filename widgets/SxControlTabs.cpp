#include "SxControlTabs.h"

#include "SxComponentTree.h"
#include "SxMainComponentServices.h"
#include "SxUiImages.h"
#include "SxWidgetStyle.h"

namespace
{
    constexpr int captionPadding = 30;
    constexpr int captionFadeMilliseconds = 300;

    void showImages(juce::ImageButton& button, const juce::Image& normal, const juce::Image& over,
                    const juce::Image& down, float normalOpacity)
    {
        button.setImages(false, true, true, normal, normalOpacity, {}, over, 1.0f, {}, down, 1.0f, {});
    }

    juce::Component* mainComponent()
    {
        auto* services = getMainComponentServices();
        return services != nullptr ? &services->getMainComponent() : nullptr;
    }
}

// ---------------------------------------------------------------------------------------------

SxMainTabComponent::SxMainTabComponent(bool fullWidthFlag, bool scrollableFlag)
    : SxLayoutComponent(fullWidthFlag, scrollableFlag)
{
    fullWidth = false;
    updateContentHeight();

    const auto home = getUiJuceImage("icon_tab_home");
    const auto homeDown = getUiJuceImage("icon_tab_home_down");
    replaceTabButton(home, homeDown, homeDown, 1.0f);
}

SxMainTabComponent::~SxMainTabComponent()
{
    // Once added to a tab bar the button is the bar's; before that it is ours.
    if (tabButton != nullptr && !buttonHandedOver)
        delete tabButton;

    deleteAllChildren();
}

void SxMainTabComponent::replaceTabButton(const juce::Image& normal, const juce::Image& pressed,
                                          const juce::Image& selected, float normalOpacity)
{
    if (tabButton != nullptr && !buttonHandedOver)
        delete tabButton;

    tabButton = new SxTabSegmentButton("SxHomeTabButton");
    buttonHandedOver = false;
    tabButton->setSize(normal.getWidth() / 2, normal.getHeight() / 2);
    showImages(*tabButton, normal, normal, pressed, normalOpacity);
    tabButton->normalImage = normal;
    tabButton->pressedImage = pressed;
    tabButton->selectedImage = selected;
}

void SxMainTabComponent::setTabImages(const juce::Image& normal, const juce::Image& pressed, const juce::Image& selected)
{
    replaceTabButton(normal, pressed, selected, 0.9f);
    title.clear();
}

SxTabSegmentButton* SxMainTabComponent::handOverTabButton()
{
    buttonHandedOver = true;
    return tabButton;
}

void SxMainTabComponent::addControlDirect(juce::Component* control)
{
    registerUpdateTarget(control);
    getController().addControl(control);
}

void SxMainTabComponent::addControlTriple(juce::Component* first, juce::Component* second, juce::Component* third,
                                          bool keepBounds)
{
    registerUpdateTarget(first);
    registerUpdateTarget(second);
    registerUpdateTarget(third);
    getController().addControlTriple(first, second, third, keepBounds);
}

SxSlider* SxMainTabComponent::findSlider(const juce::String& name)
{
    return getController().findSlider(name);
}

void SxMainTabComponent::resetContent(int spacing, int topMargin)
{
    clearUpdateTargets();
    SxLayoutComponent::resetContent(spacing, topMargin);
}

void SxMainTabComponent::setName(const juce::String& newName)
{
    SxLayoutComponent::setName(newName);
    title = newName;

    if (tabButton != nullptr)
        tabButton->title = newName;
}

// ---------------------------------------------------------------------------------------------

void SxMainTabController::clearTabs()
{
    removeAllChildren();
    tabs.clear();

    if (tabBar != nullptr)
        tabBar->clearButtons();

    selectedIndex = -1;
}

void SxMainTabController::addTab(SxMainTabComponent* tab)
{
    tabs.add(tab);
    addAndMakeVisible(tab);
    tab->setName(tab->getTitle());
    setBoundsExpression(*tab, "0, 0, parent.width, parent.height");
    tab->setAlpha(0.0f);

    if (tabBar != nullptr)
        tabBar->addButton(tab->handOverTabButton());
}

void SxMainTabController::buildTabBar()
{
    if (tabBar != nullptr)
        tabBar->buildButtons();
}

void SxMainTabController::selectTab(int index, bool remember)
{
    if (index == selectedIndex || !juce::isPositiveAndBelow(index, tabs.size()))
        return;

    if (tabBar != nullptr)
        tabBar->selectIndex(index, false, true);

    if (juce::isPositiveAndBelow(selectedIndex, tabs.size()))
        tabs.getUnchecked(selectedIndex)->setAlpha(0.0f);

    auto* tab = tabs.getUnchecked(index);
    tab->setAlpha(1.0f);
    // Transparent tabs still take clicks; the shown one goes on top so it gets them.
    tab->toFront(false);
    selectedIndex = index;

    if (layer != nullptr && remember)
        layer->setSelectedControlTabIndex(index);

    if (tab->tabCallback != nullptr)
        tab->tabCallback->tabShown(tab);
}

void SxMainTabController::selectTabComponent(SxMainTabComponent* tab)
{
    const int index = tabs.indexOf(tab);

    if (index != selectedIndex && index >= 0)
        selectTab(index, true);
}

// ---------------------------------------------------------------------------------------------

SxTabSegmentController::SxTabSegmentController()
    : SxComponent(juce::String()), highlightColour(packed::make(255, 52, 52, 52)), backgroundColour(packed::make(0, 255, 255, 255))
{
}

SxTabSegmentController::~SxTabSegmentController()
{
    clearButtons();
}

void SxTabSegmentController::addButton(SxTabSegmentButton* button)
{
    if (button == nullptr)
        return;

    button->addListener(this);
    button->setName(juce::String(buttons.size()));
    buttons.add(button);
}

void SxTabSegmentController::selectIndex(int index, bool tellController, bool remember)
{
    if (!juce::isPositiveAndBelow(index, buttons.size()))
        return;

    if (selectedButton != nullptr)
    {
        showImages(*selectedButton, selectedButton->normalImage, selectedButton->normalImage,
                   selectedButton->pressedImage, 1.0f);
        selectedButton->setInterceptsMouseClicks(true, true);
    }

    selectedButton = buttons.getUnchecked(index);
    const auto& picked = selectedButton->selectedImage;
    showImages(*selectedButton, picked, picked, picked, 1.0f);
    selectedButton->setInterceptsMouseClicks(false, false);

    if (tellController && tabController != nullptr)
        tabController->selectTab(index, remember);

    repaint();
}

void SxTabSegmentController::clearButtons()
{
    for (auto* button : buttons)
        delete button;

    buttons.clear();
    selectedButton = nullptr;
    delete container;
    container = nullptr;
}

bool SxTabSegmentController::isBarShown() const noexcept
{
    return !showOnlyWithSeveral || buttons.size() >= 2;
}

void SxTabSegmentController::buildButtons()
{
    if (buttons.isEmpty() || container != nullptr)
        return;

    const int n = buttons.size();
    const int totalWidth = n * (buttons.getFirst()->selectedImage.getWidth() / 2) + n * spacing;

    container = new SxComponent(juce::String());
    addChildComponent(container);

    if (centred)
        setBoundsExpression(*container, juce::String::formatted("(parent.width / 2) - (%d), 0, left + %d, top + parent.height",
                                                                totalWidth / 2, totalWidth));
    else
        setBoundsExpression(*container, juce::String::formatted("0, 0, left + %d, top + parent.height", totalWidth));

    int x = spacing / 2;

    for (auto* button : buttons)
    {
        container->addAndMakeVisible(button);
        button->setTopLeftPosition(x, (int) ((container->getHeight() - button->getHeight()) * 0.5));
        x += button->getWidth() + spacing;
    }

    if (selectedButton == nullptr)
        selectedButton = buttons.getFirst();

    // The bar of a single tab stays hidden unless asked to show anyway.
    container->setVisible(isBarShown());
    selectIndex(0, true, false);
}

void SxTabSegmentController::paint(juce::Graphics& g)
{
    g.fillAll(sxstyle::toColour(backgroundColour));

    if (selectedButton == nullptr || container == nullptr || !isBarShown())
        return;

    g.setColour(sxstyle::toColour(highlightColour));
    g.fillRect(container->getX() + selectedButton->getX() - spacing / 2, 0, selectedButton->getWidth() + spacing,
               container->getHeight());
}

void SxTabSegmentController::buttonClicked(juce::Button* button)
{
    if (tabController == nullptr || button == selectedButton)
        return;

    auto* tabButton = dynamic_cast<SxTabSegmentButton*>(button);

    if (tabButton == nullptr)
        return;

    auto* caption = new SxTabTextAnimationComponent();
    caption->setText(tabButton->title);
    caption->placeOver(*tabButton, -5);
    caption->show(captionFadeMilliseconds);

    selectIndex(button->getName().getIntValue(), true, true);
}

// ---------------------------------------------------------------------------------------------

SxTabTextAnimationComponent::SxTabTextAnimationComponent() : SxComponent(juce::String()), backdrop(new SxImageComponent({}))
{
    backdrop->setSize(150, 20);
    backdrop->setImage(getUiJuceImage("activity-window_small"), juce::RectanglePlacement::stretchToFit);
    backdrop->setAlpha(0.0f);
    backdrop->setInterceptsMouseClicks(false, false);

    label = std::make_unique<SxLabel>("SxTabControllerMessageLabel", juce::String());
    label->setFont(juce::Font(sxstyle::captionFontHeight));
    label->setColour(juce::Label::textColourId, sxstyle::captionText);
    label->setSize(190, 40);
    label->setJustificationType(juce::Justification::centred);
    backdrop->addAndMakeVisible(label.get());
    centreLabel();

    if (auto* main = mainComponent())
        main->addAndMakeVisible(backdrop.getComponent());
}

SxTabTextAnimationComponent::~SxTabTextAnimationComponent()
{
    animator.cancelAllAnimations(false);

    // The backdrop sits in the main component, not under this object: delete it (and the
    // label with this object) here, or every tab click would leave one behind.
    delete backdrop.getComponent();
}

void SxTabTextAnimationComponent::centreLabel()
{
    if (backdrop != nullptr)
        label->setCentrePosition(backdrop->getLocalBounds().getCentre());
}

void SxTabTextAnimationComponent::setText(const juce::String& text)
{
    label->setText(text, juce::dontSendNotification);
}

void SxTabTextAnimationComponent::show(int fadeMilliseconds)
{
    animator.cancelAllAnimations(false);

    for (int id : { 100, hideTimer, deleteTimer })
        stopTimer(id);

    hiding = false;

    if (backdrop != nullptr)
        animator.fadeIn(backdrop.getComponent(), fadeMilliseconds);

    startTimer(hideTimer, fadeMilliseconds + displayTime);
}

void SxTabTextAnimationComponent::hide(int fadeMilliseconds)
{
    hiding = true;

    if (backdrop != nullptr)
        animator.fadeOut(backdrop.getComponent(), fadeMilliseconds);

    startTimer(deleteTimer, fadeMilliseconds + 50);
}

void SxTabTextAnimationComponent::placeOver(juce::Component& component, int yOffset)
{
    auto* main = mainComponent();

    if (backdrop == nullptr || main == nullptr)
        return;

    const int textWidth = label->getTextWidth();
    const auto area = main->getLocalArea(&component, component.getLocalBounds());
    const int centredX = area.getX() + area.getWidth() / 2 - (textWidth + captionPadding) / 2;
    // Kept inside the main component.
    const int x = juce::jmax(centredX + juce::jmin(main->getWidth() - centredX - textWidth - captionPadding, 0), 0);

    backdrop->setSize(textWidth + captionPadding, backdrop->getHeight());
    backdrop->setTopLeftPosition(x, yOffset + area.getY() - backdrop->getHeight() - 4);
    centreLabel();
}

void SxTabTextAnimationComponent::timerCallback(int timerID)
{
    stopTimer(timerID);

    if (timerID == hideTimer)
    {
        hide(captionFadeMilliseconds);
    }
    else if (timerID == deleteTimer)
    {
        hiding = false;
        delete this;
    }
}
