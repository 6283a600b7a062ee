#pragma once
#include <memory>
#include "PopComics.h"

// "Pulp Comics": the pop ramp through six colours found in the photograph itself.
class PulpComics : public PopComics
{
public:
    PulpComics() { PopComics::resetToDefaults(); }

    Layer* createInstance() const override { return new PulpComics(); }
    juce::String getDisplayName() const override { return "Pulp Comics"; }
    void randomize() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void updateControls() override;
    void controlChanged(juce::Component* control) override;

    // Six strong colours of the work image, which become the list once they are found (see
    // takeFoundColours); without a work image the list stays.
    void randomizePalette() override;

    // Waits for colours still being found and makes them the list. Every reader of the list but
    // the render (which waits on its own) calls this first.
    void takeFoundColours();

protected:
    void copyStyleSettings() override;
    const std::vector<PackedColor>& renderedColors() override;

private:
    struct ColourPick;

    std::shared_ptr<ColourPick> pendingPick; // under settingsLock
    std::shared_ptr<ColourPick> renderPick;  // render thread only
};
