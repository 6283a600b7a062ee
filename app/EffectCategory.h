#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

class Layer;

// One effect app: its title, its icon and the prototype layers of its styles in registration
// order. The prototypes belong to the main component's registry for the whole run.
struct EffectCategory
{
    std::vector<Layer*> effects;
    juce::String title;
    juce::Image icon;
    // Nested groups; no category of the program has any.
    std::vector<EffectCategory> subCategories;
};
