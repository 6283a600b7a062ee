#pragma once
// A row of equally wide captioned image buttons. The row reports no clicks: owners listen to
// the buttons they need.
#include "SxComponent.h"
#include "SxImageButtons.h"

#include <memory>

class SxTiledButtons : public SxComponent, public juce::Button::Listener
{
public:
    explicit SxTiledButtons(bool centred);
    ~SxTiledButtons() override;

    // The pictures are double density: a button is half its normal picture's size.
    SxImageButton* addButton(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                             const juce::String& caption);
    void layoutButtons();

    void buttonClicked(juce::Button*) override {}

    juce::Component* getContainer() const noexcept { return container.get(); }
    const juce::OwnedArray<SxImageButton>& getButtons() const noexcept { return buttons; }

private:
    bool centred;
    // Declared first so it goes last, after the buttons and labels placed in it.
    std::unique_ptr<juce::Component> container;
    juce::OwnedArray<SxImageButton> buttons;
    juce::StringArray captions;
    juce::OwnedArray<juce::Label> labels;
};
