/*
 * Shows a chain of tips, one call-out box at a time, each pointing at its control. showNextTip
 * opens a box, its closing comes back through controlChanged, and a timer then deletes the box and
 * moves on to the next tip. The controller deletes itself when the tips run out or there is no
 * main component, so it lives on the heap and a plain pointer to it must not be relied on.
 */
#include "SxPopupWizardController.h"

#include "SxFirstRun.h"
#include "SxWizardCallOutBox.h"

#include "app/GenericAppComponent.h"

void SxPopupWizardControllerLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont(label);
        const auto border = label.getBorderSize();
        g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);
        // The y argument is the baseline of the first line, so the ascent places that line's top
        // at the label's top edge; the left border serves as the margin on both sides.
        g.drawMultiLineText(label.getText(), border.getLeft(), (int) font.getAscent(),
                            label.getWidth() - 2 * border.getLeft());
        g.setColour(label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour(label.findColour(juce::Label::outlineColourId));
    }

    g.drawRect(label.getLocalBounds());
}

SxPopupWizardController::SxPopupWizardController(const juce::String& name, std::vector<SxPopupWizardTip> tipList,
                                                 bool force)
    : SxComponent("SxPopupWizardController"), lookAndFeel(std::make_unique<SxPopupWizardControllerLookAndFeel>()),
      tips(std::move(tipList))
{
    ++running;
    const auto key = keyPrefix + name;
    // Decided before markFirstRunShown writes the same key, so the write cannot influence the
    // answer.
    const bool wanted = firstRunHost(key, force) != nullptr;
    // Written whether or not the chain runs: a chain that was not wanted is not offered again.
    markFirstRunShown(key);

    if (! wanted)
    {
        delete this;
        return;
    }
    showNextTip();
}

SxPopupWizardController::~SxPopupWizardController()
{
    stopTimer();
    // The label in the content borrows lookAndFeel, so the content has to go while that still
    // exists.
    dropCurrentBox();
    --running;
}

SxWizardCallOutBox* SxPopupWizardController::getCurrentBox() const
{
    return currentBox.getComponent();
}

juce::Point<int> SxPopupWizardController::measureTipText(const juce::String& text)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::left);
    attributed.append(text, juce::Font(textFontHeight, juce::Font::bold), juce::Colours::black);
    juce::TextLayout layout;
    layout.createLayout(attributed, wrapWidth);
    return { (int) layout.getWidth(), (int) layout.getHeight() };
}

juce::Component* SxPopupWizardController::makeTipContent(const juce::String& text)
{
    const auto size = measureTipText(text) + juce::Point<int>(textMargin, textMargin);
    currentContent = std::make_unique<SxComponent>(juce::String());
    currentContent->setSize(size.x, size.y);

    auto* label = new juce::Label("tipLabel", text);
    label->setLookAndFeel(lookAndFeel.get());
    label->setBorderSize(juce::BorderSize<int>(textMargin, textMargin, textMargin, textMargin));
    label->setMinimumHorizontalScale(0.9f);
    label->setFont(juce::Font(textFontHeight));
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setJustificationType(juce::Justification::topLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setBounds(0, 0, size.x, size.y);
    // The content is an SxComponent and deletes the label with it.
    currentContent->addAndMakeVisible(label);
    return currentContent.get();
}

void SxPopupWizardController::showNextTip()
{
    auto* main = getGenericAppComponent();
    // Tips whose control went away (or left its window) since the chain began are passed over.
    do
        ++currentTip;
    // The bounds test comes first, so tips is not read past its end. With tip 0 just closed and
    // the control of tip 1 deleted, the loop goes on to tip 2 within this one call.
    while (currentTip < (int) tips.size()
           && (tips[(size_t) currentTip].target == nullptr
               || tips[(size_t) currentTip].target->getParentComponent() == nullptr));

    if (main == nullptr || currentTip >= (int) tips.size())
    {
        // No member may be touched after this; timerCallback therefore has showNextTip as its last
        // step.
        delete this;
        return;
    }

    const auto& tip = tips[(size_t) currentTip];
    auto& content = *makeTipContent(tip.text);
    // The target's bounds are relative to its parent, so they are converted from there to main.
    const auto targetArea = main->getLocalArea(tip.target->getParentComponent(), tip.target->getBounds());
    auto* box = new SxWizardCallOutBox(content, targetArea, main, tip.verticalOnly);
    box->closeListener = this;
    currentBox = box;
    box->reposition();
    main->showModalPanel(box, false);
}

void SxPopupWizardController::controlChanged(juce::Component* source)
{
    // Only the current box moves the chain on; a notice from another component is ignored.
    if (currentBox != nullptr && source == currentBox.getComponent())
        startTimer(chainDelayMilliseconds);
}

void SxPopupWizardController::timerCallback()
{
    // A timer repeats until stopped, and a second tick would close the next tip's box early.
    stopTimer();
    // The closed box told us from inside its own event handling; by now it is safe to delete.
    dropCurrentBox();
    showNextTip();
}

void SxPopupWizardController::dropCurrentBox()
{
    // The box goes before the content it was built on; deleting a null pointer does nothing, so
    // this also works when no box is open.
    delete currentBox.getComponent();
    currentContent.reset();
}
