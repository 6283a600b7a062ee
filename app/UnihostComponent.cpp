#include "UnihostComponent.h"

#include "EffectRegistration.h"
#include "LayerManager.h"

#include "foundation/SxResourceBundleLookups.h"

namespace
{
    // A missing or unreadable icon gives the null image; the category is registered all the same.
    juce::Image loadCategoryIcon(const char* key)
    {
        const auto entry = getCategoryIconResource(key);
        if (entry.data == nullptr || entry.size <= 4)
            return {};
        return juce::ImageFileFormat::loadFrom(entry.data, (size_t) entry.size);
    }
}

void UnihostComponent::registerEffects(LayerManager*)
{
    for (const auto& row : EffectRegistration::getCategoryTable())
    {
        addCategory(row.title, loadCategoryIcon(row.key));
        for (const char* className : row.classNames)
        {
            Layer* prototype = EffectRegistration::createLayerOfClass(className);
            // Every class of the table must be registered before the application starts.
            jassert(prototype != nullptr);
            if (prototype == nullptr)
                continue;
            LayerManager::registerLayerPrototype(prototype);
            addEffect(prototype);
        }
    }
    restoreLastCategory();
}
