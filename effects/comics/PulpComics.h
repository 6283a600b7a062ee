#pragma once
#include "PopComics.h"

// "Pulp Comics": the pop ramp through six colours found in the photograph itself.
class PulpComics : public PopComics
{
public:
    PulpComics() { PopComics::resetToDefaults(); }

    Layer* createInstance() const override { return new PulpComics(); }
    juce::String getDisplayName() const override { return "Pulp Comics"; }
    // Six strong colours of the work image; without one the list stays.
    void randomizePalette() override;
};
