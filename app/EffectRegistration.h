#pragma once
#include <juce_core/juce_core.h>

#include <vector>

class Layer;

// The fixed table of the eighteen effect apps and the class names of their styles, and the
// process-wide map from a class name to the function that makes a layer of that class.
//
// The shell knows the effect classes only by name: the effect libraries sit above it and
// register their classes here (registerEffectClasses) before the application starts.
namespace EffectRegistration
{
    struct CategoryRow
    {
        const char* key;    // names the icon in the category-icon bundle
        const char* title;  // shown to the user; a host selects the category by it
        std::vector<const char*> classNames;
    };

    // The eighteen rows in registration order.
    const std::vector<CategoryRow>& getCategoryTable();

    using LayerFactory = Layer* (*) ();

    // A later registration of the same name replaces the earlier one.
    void registerLayerClass(const juce::String& className, LayerFactory factory);
    // A new layer of the named class, or null when no factory is registered for it.
    Layer* createLayerOfClass(const juce::String& className);
    bool hasLayerClass(const juce::String& className);

    template <typename LayerClass>
    void registerLayerClass(const juce::String& className)
    {
        registerLayerClass(className, []() -> Layer* { return new LayerClass(); });
    }
}
