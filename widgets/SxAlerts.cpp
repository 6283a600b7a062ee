/*
 * Builds panels that live on timers and delete themselves. An alert's constructor places it just
 * above its parent, adds the contents and calls slideIn; a press then starts the slide-out and
 * hands over to closing, where each kind of alert decides when to report and whether to delete
 * itself. The fade message runs a similar chain of one-shot timers without buttons. Positions are
 * expressions giving left, top, right and bottom, so a component must have its parent before its
 * expression is set.
 */
#include "SxAlerts.h"

#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxPanelComponent.h"
#include "SxUiImages.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    // The slide in moves the panel down by its height less this: from -201 by 200 - 24 = 176 to
    // -25, the top that the settle step then fixes.
    constexpr int peekHeight = 24;
    // Extra travel on the way out: from -25 the panel goes up 200 + 47 to -272, so its lower edge
    // ends 72 pixels above the parent.
    constexpr int riseBeyond = 47;
    const char* const bluePicture = "butn_blu-dialog-r";
    const char* const bluePressedPicture = "butn_blu-dialog-r-down";
    const char* const darkPicture = "butn_blk-dialog-r";

    template <typename Child>
    Child* addLaidOut(juce::Component& parent, Child* child, const juce::String& expression)
    {
        parent.addAndMakeVisible(child);
        setBoundsExpression(*child, expression);
        return child;
    }

    juce::Label* makeWhiteLabel(const juce::String& name, const juce::String& text, juce::Justification justification)
    {
        auto* label = new juce::Label(name, text);
        label->setColour(juce::Label::textColourId, sxstyle::captionText);
        label->setJustificationType(justification);
        return label;
    }

    // The given parent, or else the main component. It is null when no services exist, and callers
    // then leave their component without a parent.
    juce::Component* defaultParent(juce::Component* parent)
    {
        if (parent != nullptr)
            return parent;

        auto* services = getMainComponentServices();
        return services != nullptr ? &services->getMainComponent() : nullptr;
    }

    SxImageComponent* makeIcon()
    {
        auto* icon = new SxImageComponent({});
        icon->setImage(getUiJuceImage("icon_png"), juce::RectanglePlacement::stretchToFit);
        return icon;
    }
}

SxAlertPaintComponent::SxAlertPaintComponent(const juce::String& text) : message(text) {}

void SxAlertPaintComponent::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.setColour(sxstyle::captionText);
    g.setFont(juce::Font(17.0f));
    g.drawFittedText(message, getLocalBounds(), juce::Justification::left, maximumLines, 1.0f);
}

SxAlertPanel::SxAlertPanel(const juce::String& name, SxControlChangedCallback* owner)
    : SxComponent(name), callback(owner)
{
    if (auto* parent = defaultParent(nullptr))
        parent->addAndMakeVisible(this);

    // The size comes first because the expression uses the panel's own width. A top of -201 with
    // height 200 puts the lower edge at -1, just out of sight.
    setSize(600, 200);
    setBoundsExpression(*this, "(parent.width / 2) - (width / 2), -201, left + 600, top + 200");
}

SxAlertPanel::~SxAlertPanel()
{
    stopTimer(settleTimer);
    stopTimer(reportTimer);
    stopTimer(deleteTimer);
    stopTimer(quitTimer);
    animator.cancelAllAnimations(false);
}

// To be called before other children are added, so that they lie above the backdrop.
void SxAlertPanel::buildBackdrop()
{
    auto* backdrop = addLaidOut(*this, new SxDialogPanelComponent(), "0, 0, left + parent.width, top + parent.height");
    backdrop->buildPanel();
}

// The last step of an alert's constructor, once its contents are in place. The settle timer runs
// as long as the slide, so the fixed position takes over when the movement ends.
void SxAlertPanel::slideIn()
{
    animator.animateComponent(this, getBounds().translated(0, getHeight() - peekHeight), 1.0f, slideMilliseconds,
                              false, 0.5, 0.5, sxeasing::backOut);
    startTimer(settleTimer, slideMilliseconds);

    if (auto* services = getMainComponentServices())
        services->showModalPanel(this, true);
}

SxImageButton* SxAlertPanel::addButton(const juce::String& name, const juce::String& normalPicture,
                                       const juce::String& labelName, const juce::String& text)
{
    const auto normal = getUiJuceImage(normalPicture);
    const auto blue = getUiJuceImage(bluePicture);
    const auto none = juce::Colours::transparentBlack;

    auto* button = new SxImageButton(name);
    button->setImages(false, true, true, normal, 0.9f, none, normal, 1.0f, none, getUiJuceImage(bluePressedPicture),
                      1.0f, none);
    // The blue picture sets the size for dark buttons too. The caption is centred from this size,
    // so it has to be set before the label is placed.
    button->setSize(blue.getWidth() / 2, blue.getHeight() / 2);
    button->addListener(this);

    auto* label = buttonCaptions.add(makeWhiteLabel(labelName, text, juce::Justification::centred));
    label->setFont(juce::Font(sxstyle::captionFontHeight));
    // Lets presses on the caption through to the button beneath it.
    label->setInterceptsMouseClicks(false, false);
    label->setSize(190, 23);
    button->addAndMakeVisible(label);
    label->setCentreRelative(0.5f, 0.45f);
    return button;
}

void SxAlertPanel::buttonClicked(juce::Button* button)
{
    // Presses during either slide, and any after the first, change nothing.
    if (closed || animator.isAnimating(this))
        return;

    closed = true;
    animator.animateComponent(this, getBounds().translated(0, -getHeight() - riseBeyond), 1.0f, slideMilliseconds,
                              false, 0.5, 0.5, sxeasing::backIn);
    // The slide-out has just begun, so a timer of slideMilliseconds started in closing fires at
    // about its end.
    closing(button);
}

void SxAlertPanel::report(juce::Component* outcome)
{
    if (callback != nullptr)
        callback->controlChanged(outcome);
}

void SxAlertPanel::timerCallback(int timerId)
{
    // These timers repeat until stopped; stopping first makes each a single step.
    stopTimer(timerId);

    switch (timerId)
    {
        case settleTimer:
            // From now on the panel follows the window's width.
            setBoundsExpression(*this, "(parent.width / 2) - (width / 2), -25, left + 600, top + 200");
            break;
        case reportTimer:
            reportTimerFired();
            break;
        case deleteTimer:
            deleteAllChildren();
            // Deferred, because this runs inside the panel's own timer callback.
            deleteAsynchronously(this);
            break;
        default:
            break;
    }
}

SxAlertComponent::SxAlertComponent(const juce::String& name, const juce::String& title, const juce::String& message,
                                   SxControlChangedCallback* owner)
    : SxAlertPanel(name, owner)
{
    buildBackdrop();
    addLaidOut(*this, makeIcon(), "20, 55, left + 120, top + 120");
    addLaidOut(*this, makeWhiteLabel("SxAlertLabel", title, juce::Justification::centred),
               "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23");
    addLaidOut(*this, new SxAlertPaintComponent(message), "150, 55, left + parent.width - 150 - 15, top + 90");

    auto* done = addButton("sxAlertDoneButton", bluePicture, "doneLabel", "OK");
    addLaidOut(*this, done, "(parent.width / 2) - (97 / 2), parent.height - 31 - 20, left + 97, top + 31");
    slideIn();
}

// The report comes as the slide ends, at 300 ms, and the deletion at 600 ms, so the panel still
// exists when the owner is handed it.
void SxAlertComponent::closing(juce::Button*)
{
    startTimer(reportTimer, slideMilliseconds);
    startTimer(deleteTimer, 2 * slideMilliseconds);
}

void SxAlertComponent::reportTimerFired()
{
    // The modal state ends before the owner is told, so the owner's handler no longer runs under
    // this panel.
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);

    report(this);
}

SxPluginAlertComponent::SxPluginAlertComponent(const juce::String& name, const juce::String& title,
                                               const juce::String& message, SxControlChangedCallback* owner)
    : SxAlertPanel(name, owner)
{
    buildBackdrop();
    // Here the last two numbers are absolute edges, not sizes: the icon is 130 pixels square.
    addLaidOut(*this, makeIcon(), "40, 40, 170, 170");
    addLaidOut(*this, makeWhiteLabel("SxAlertLabel", title, juce::Justification::centredLeft),
               "220, 35, left + 190, top + 23");
    auto* text = addLaidOut(*this, makeWhiteLabel("SxAlertLabel", message, juce::Justification::centredLeft),
                            "220, 55, 600, top + 70");

    // The buttons sit 10 pixels below the text, which ends at 55 + 70 = 125, so their top is 135.
    const juce::String yb(text->getBottom() + 10);
    const auto blue = getUiJuceImage(bluePicture);
    const juce::String wb(blue.getWidth() / 2), hb(blue.getHeight() / 2);
    const juce::String wk(getUiJuceImage(darkPicture).getWidth());
    // Completes a left position into full bounds: if wb is 97 and hb 31, an x of "0" becomes "0,
    // 135, left + 97, top + 31".
    const auto place = [&](const juce::String& x) { return x + ", " + yb + ", left + " + wb + ", top + " + hb; };

    applyButton = addLaidOut(*this, addButton("pluginQuitAlertApplyButton", bluePicture, "doneLabel", "Apply"),
                             place("parent.width - " + wb + " - 30"));
    quitButton = addLaidOut(*this, addButton("pluginQuitAlertQuitButton", darkPicture, "quitLabel", "Quit"),
                            place("parent.width - " + wk + " - 40"));
    cancelButton = addLaidOut(*this, addButton("pluginQuitAlertCancelButton", darkPicture, "cancelLabel", "Cancel"),
                              place("0 + " + wk));
    slideIn();
}

void SxPluginAlertComponent::closing(juce::Button* button)
{
    // Released at once, before any report, as Apply tells the owner within this same call. Only
    // the last branch starts the delete timer; after Apply or Quit the panel does not remove
    // itself.
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);

    // Apply goes on at once: the owner hands the result back and ends the program.
    if (button == applyButton)
        report(applyButton);
    else if (button == quitButton)
        startTimer(quitTimer, slideMilliseconds);
    else
    {
        startTimer(reportTimer, slideMilliseconds);
        startTimer(deleteTimer, 2 * slideMilliseconds);
    }
}

void SxPluginAlertComponent::reportTimerFired()
{
    report(this);
}

void SxPluginAlertComponent::timerCallback(int timerId)
{
    // The base class handles the shared timers; it would merely stop the quit timer without
    // reporting.
    if (timerId != quitTimer)
    {
        SxAlertPanel::timerCallback(timerId);
        return;
    }

    stopTimer(quitTimer);
    report(quitButton);
}

SxAlertFadeMessage::SxAlertFadeMessage(const juce::String& name, const juce::String& text, int fadeTime,
                                       juce::Component* parent)
    : SxComponent(name), fadeMilliseconds(fadeTime)
{
    if (auto* owner = defaultParent(parent))
        owner->addAndMakeVisible(this);

    setBoundsExpression(*this, "0, 0, left + parent.width, top + parent.height");
    // Starts invisible, and the 1 ms timer begins the fade only after the constructor has
    // returned.
    setAlpha(0.0f);

    const auto boxPicture = getUiJuceImage("activity-window2");
    auto* box = new SxImageComponent({});
    box->setImage(boxPicture, juce::RectanglePlacement::stretchToFit);
    box->setSize(boxPicture.getWidth() / 2, boxPicture.getHeight() / 2);
    addAndMakeVisible(box);
    box->setCentreRelative(0.5f, 0.45f);
    // Presses on the box reach the message itself, so a press anywhere on it ends it.
    box->setInterceptsMouseClicks(false, false);

    label.reset(makeWhiteLabel("SxAlertFadeMessageLabel", text, juce::Justification::centred));
    label->setFont(juce::Font(26.0f));
    label->setSize(190, 40);
    box->addAndMakeVisible(*label);
    label->setCentrePosition(box->getLocalBounds().getCentre());

    startTimer(fadeInTimer, 1);
}

void SxAlertFadeMessage::timerCallback(int timerId)
{
    stopTimer(timerId);

    switch (timerId)
    {
        case fadeInTimer:
            animator.fadeIn(this, fadeMilliseconds);
            // Each step starts the timer of the next. With a fade of 500 ms, fading out begins
            // 2000 ms after this point and deletion follows 500 ms later.
            startTimer(fadeOutTimer, fadeMilliseconds + holdMilliseconds);
            break;
        case fadeOutTimer:
            animator.fadeOut(this, fadeMilliseconds);
            startTimer(deleteTimer, fadeMilliseconds);
            break;
        case deleteTimer:
            finish();
            break;
        default:
            break;
    }
}

void SxAlertFadeMessage::mouseDown(const juce::MouseEvent&)
{
    finish();
}

void SxAlertFadeMessage::finish()
{
    // A press can come during any step, so all timers are stopped, or a pending one would start
    // another fade or call this again.
    for (auto id : { fadeInTimer, fadeOutTimer, deleteTimer })
        stopTimer(id);

    animator.cancelAllAnimations(false);
    deleteAllChildren();
    // Called from its own press and timer handlers, which must not return into a deleted object.
    deleteAsynchronously(this);
}
