/*
 * Installs the built-in preset bundles, then registers both layer classes by name.
 */
#include "OndelleStyles.h"

#include "app/EffectRegistration.h"

void registerOndelleClasses()
{
    installOndellePresetBundles();
    EffectRegistration::registerLayerClass<Watercolor>("Watercolor");
    EffectRegistration::registerLayerClass<TwoTone>("TwoTone");
}
