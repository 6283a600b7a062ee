/*
 * Shows a row of pictures one at a time as tips over the main window, with dots, arrows and an
 * optional link button in a strip below. showIfWanted decides whether to open, builds the window
 * and hands it to the main component as a modal panel; from then on the window deletes itself.
 * Arrow clicks and clicks on the picture both go through buttonClicked, which moves currentPage
 * and lets showCurrentPage bring the controls into line with it. The sign-up controls join later
 * through attachSignUpControls, and both the return key and the submit button end in submitSignUp.
 */
#include "SxInfoWizardController.h"

#include "app/GenericAppComponent.h"
#include "services/SubmitEmailThread.h"
#include "services/SxFirstRun.h"
#include "widgets/SxAlerts.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr int fadeOutMilliseconds = 1000;

    // The layout strings need between one and four numbers; arguments the pattern does not mention
    // are ignored by the formatter, so the zeros do no harm.
    juce::String filled(const char* pattern, int a, int b = 0, int c = 0, int d = 0)
    {
        return juce::String::formatted(pattern, a, b, c, d);
    }
}

juce::String SxInfoWizardController::shouldOpenKey(const juce::String& name)
{
    return "SxInfoWizardControllerShouldOpen_" + name;
}

// Returning early on a null host leaves the key as it was, because the name is marked as shown
// further down, once a window exists.
SxInfoWizardController* SxInfoWizardController::showIfWanted(std::vector<juce::Image> pages, const juce::String& name,
                                                             bool force, const juce::String& link, float pageWidth,
                                                             float pageHeight, bool withLinkButton)
{
    const auto key = shouldOpenKey(name);
    auto* main = firstRunHost(key, force);
    if (main == nullptr)
        return nullptr;

    auto* window = new SxInfoWizardController(std::move(pages), link, pageWidth, pageHeight, withLinkButton);
    main->addAndMakeVisible(window);
    // The 35 added to the page height makes room for the bottom strip: paint gives the picture the
    // window's height less barHeight, so a page height of 400 makes a window of 435 and a picture
    // of exactly 400.
    setBoundsExpression(*window, "((effectControlComponent.left) / 2) - 340, ((presetControlComponent.top) / 2) - 230, left + "
                                     + juce::String(pageWidth) + ", top + " + juce::String(pageHeight) + " + 35");
    window->repaint();
    markFirstRunShown(key);
    main->showModalPanel(window, false);
    return window;
}

// The two sizes are unnamed because showIfWanted puts them into the bounds expression; nothing
// here needs them.
SxInfoWizardController::SxInfoWizardController(std::vector<juce::Image> pictures, const juce::String& address, float,
                                               float, bool withLinkButton)
    : pages(std::move(pictures)), link(address)
{
    const int count = (int) pages.size();
    buildPageDots();
    rightButton = makeArrow("rightButton", "ui_arrow-right", "ui_arrow-right_down",
                            filled("parent.width - 51, parent.height - %d, left + 41, top + 30", barHeight / 2 + 18));
    // With a strip of 35 the whole-number sum is 35 / 2 + 18 = 35, so an arrow 30 high starts at
    // the strip's upper edge.
    leftButton = makeArrow("leftButton", "ui_arrow-left", "ui_arrow-left_down",
                           filled("10, parent.height - %d, left + 41, top + 30", barHeight / 2 + 18));
    leftButton->setEnabled(false);
    rightButton->setEnabled(count > 1);

    if (withLinkButton)
    {
        linkButton = new SxThreeImageButton("urlButton", "More Info...");
        linkButton->addListener(this);
        setBoundsExpression(*linkButton, filled("parent.width - 51 - 100 - 10, parent.height - %d, left + 100, top + 23",
                                                barHeight / 2 + 14));
        // Without a link the button still becomes a child, but an invisible one, so getLinkButton
        // returns a button whenever one was asked for.
        if (link.isNotEmpty())
            addAndMakeVisible(linkButton);
        else
            addChildComponent(linkButton);
    }
}

SxInfoWizardController::~SxInfoWizardController()
{
    // The dots and arrows are children of SxComponent and go with it; the animator may still
    // hold snapshots of faded controls.
    animator.cancelAllAnimations(false);
}

void SxInfoWizardController::buildPageDots()
{
    const int count = (int) pages.size();
    pageHolder = new SxComponent("wizardPageHolderComp");
    // Each dot takes 19 and the gap after the last one is dropped: three dots need 19 * 3 - 10 =
    // 47, which is three dots of 9 and two gaps of 10.
    const int width = dotPitch * count - 10;
    setBoundsExpression(*pageHolder, filled("(parent.width / 2) - (%d / 2), parent.height - %d, left + %d, top + %d", width,
                                            barHeight, width, barHeight));
    if (count >= 2)
        addAndMakeVisible(pageHolder);
    else
        addChildComponent(pageHolder);

    for (int i = 0; i < count; ++i)
    {
        auto* dot = new SxImageComponent("PageButton" + juce::String(i));
        pageHolder->addAndMakeVisible(dot);
        setBoundsExpression(*dot, filled("%d, (parent.height / 2) - (9/2) - 2, left + 9, top + 9", dotPitch * i));
        // The dots just show the position; a click on one passes through to what lies behind it.
        dot->setInterceptsMouseClicks(false, false);
        pageDots.push_back(dot);
    }
    updatePageDots();
}

// The name matters beyond display, since buttonClicked tells the buttons apart by it. With fewer
// than two pages the arrow is created but stays hidden, so the pointers can be used either way.
SxImageButton* SxInfoWizardController::makeArrow(const juce::String& name, const char* normal, const char* down,
                                                 const juce::String& bounds)
{
    auto* arrow = new SxImageButton(name);
    const auto idle = getUiJuceImage(normal), pressed = getUiJuceImage(down);
    arrow->setImages(true, true, true, idle, 1.0f, juce::Colours::transparentBlack, pressed, 0.8f,
                     juce::Colours::transparentBlack, pressed, 1.0f, juce::Colours::transparentBlack);
    arrow->addListener(this);
    if (pages.size() >= 2)
        addAndMakeVisible(arrow);
    else
        addChildComponent(arrow);
    setBoundsExpression(*arrow, bounds);
    return arrow;
}

// Runs on each resize, because both the clip and the border in paint come from this path. A very
// small window gives a zero size, not a negative one.
void SxInfoWizardController::updateShapes()
{
    repaint();
    outline.clear();
    const auto area = getLocalBounds().toFloat().reduced(2.0f);
    outline.addRoundedRectangle(area.getX(), area.getY(), juce::jmax(0.0f, area.getWidth()),
                                juce::jmax(0.0f, area.getHeight()), 10.0f);
}

void SxInfoWizardController::updatePageDots()
{
    for (int i = 0; i < (int) pageDots.size(); ++i)
        pageDots[(size_t) i]->setImage(getUiJuceImage(i == currentPage ? "BlueButton" : "BlueButtonDisabled"),
                                       juce::RectanglePlacement::stretchToFit);
}

void SxInfoWizardController::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.saveState();
    g.reduceClipRegion(outline);
    g.setColour(juce::Colour::greyLevel(0.23f));
    g.fillPath(outline);
    // The range check also covers a window without pages, which then shows the plain background
    // and border.
    if (currentPage >= 0 && currentPage < (int) pages.size())
        g.drawImage(pages[(size_t) currentPage], juce::Rectangle<float>(0.0f, 0.0f, (float) getWidth(),
                                                                        (float) (getHeight() - barHeight)),
                    juce::RectanglePlacement::stretchToFit);
    g.setColour(juce::Colours::white);
    // The clip region is the outline itself, so the outer half of the 3 wide stroke is cut off and
    // about 1.5 shows inside the edge.
    g.strokePath(outline, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.restoreState();
}

// The arrows are disabled at the ends: of three pages, page 0 leaves the right arrow alone enabled
// and page 2 the left one.
void SxInfoWizardController::showCurrentPage()
{
    const int count = (int) pages.size();
    if (leftButton != nullptr)
        leftButton->setEnabled(currentPage > 0);
    if (rightButton != nullptr)
        rightButton->setEnabled(currentPage < count - 1);
    updatePageDots();
    repaint();
}

void SxInfoWizardController::buttonClicked(juce::Button* button)
{
    const int count = (int) pages.size();
    // With no pages the upper limit becomes 0 instead of -1, so the limits stay in order.
    currentPage = juce::jlimit(0, juce::jmax(0, count - 1), currentPage);
    const auto name = button != nullptr ? button->getName() : juce::String();
    auto* main = getGenericAppComponent();

    if (name == "rightButton")
    {
        if (currentPage >= count - 1)
            return;
        ++currentPage;
    }
    else if (name == "leftButton")
    {
        if (currentPage <= 0)
            return;
        --currentPage;
    }
    else if (name == "urlButton")
    {
        if (main == nullptr)
            return;
        if (link == "infoPage")
            main->showInfoPage();
        else
            main->openLink(link);
        // Following the link or signing up does not change the page, so both branches leave before
        // the refresh at the end.
        return;
    }
    else if (name == "submitButton")
    {
        submitSignUp();
        return;
    }
    showCurrentPage();
}

// A click in the strip beside the buttons does nothing. A click on the picture acts like the right
// arrow until the last page, where it closes the window; without pages the first click closes it.
void SxInfoWizardController::mouseDown(const juce::MouseEvent& event)
{
    if (event.y > getHeight() - barHeight)
        return;
    if (currentPage < (int) pages.size() - 1)
        buttonClicked(rightButton);
    else
        closeAndDelete();
}

// The main component has to let go of the panel while it still exists. After this call the object
// is gone, so callers must return without touching a member.
void SxInfoWizardController::closeAndDelete()
{
    if (auto* main = getGenericAppComponent())
        main->hideModalPanel(this);
    delete this;
}

void SxInfoWizardController::handleOutsideClick() { closeAndDelete(); }

bool SxInfoWizardController::isInterestedInFileDrag(const juce::StringArray& files)
{
    auto* main = getGenericAppComponent();
    return main != nullptr && main->isInterestedInFileDrag(files);
}

void SxInfoWizardController::filesDropped(const juce::StringArray& files, int x, int y)
{
    // Fetched before the deletion and kept in a local, because after that only locals and
    // parameters may be used.
    auto* main = getGenericAppComponent();
    if (main != nullptr)
        main->hideModalPanel(this);
    // The window goes first: opening the file may show windows of its own over the main one.
    delete this;
    if (main != nullptr)
        main->filesDropped(files, x, y);
}

// The focus is dropped first, so the text field no longer takes keys while the sign-up is sent.
void SxInfoWizardController::returnKeyPressed()
{
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    submitSignUp();
}

// Any of the three may be null. Listening to the field brings its return key to returnKeyPressed,
// and listening to the button brings its click to buttonClicked.
void SxInfoWizardController::attachSignUpControls(juce::TextEditor* email, juce::Button* submit, juce::Component* third)
{
    emailField = email;
    submitButton = submit;
    thirdSignUpControl = third;
    for (auto* control : { static_cast<juce::Component*>(email), static_cast<juce::Component*>(submit), third })
        if (control != nullptr)
            addAndMakeVisible(control);
    if (email != nullptr)
        email->addListener(this);
    if (submit != nullptr)
        submit->addListener(this);
}

bool SxInfoWizardController::submitSignUp()
{
    auto* main = getGenericAppComponent();
    const auto message = main != nullptr ? main->getAppName() : juce::String();
    const auto email = emailField != nullptr ? emailField->getText() : juce::String();

    // Run in place on the message thread: the client's own time limits bound the wait.
    SubmitEmailThread request(email, message);
    request.run();
    const bool succeeded = request.response.isSuccess();

    // Leaving here keeps the settings untouched and the controls visible, so the user can try
    // again.
    if (! succeeded)
    {
        new SxAlertFadeMessage("sxInfoWizardFadeMessage", "Sign-up failed", 800, this);
        return false;
    }
    if (auto* settings = main != nullptr ? main->getSettings() : nullptr)
        settings->setValue(signedUpKey, true);
    new SxAlertFadeMessage("sxInfoWizardFadeMessage", "Registered", 800, this);
    // The casts give the three pointers one common type, which the braced list needs.
    for (auto* control : { static_cast<juce::Component*>(emailField), static_cast<juce::Component*>(submitButton),
                           thirdSignUpControl })
        if (control != nullptr)
            animator.fadeOut(control, fadeOutMilliseconds);
    return true;
}
