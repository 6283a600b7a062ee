/*
 * Installs the styles' built-in preset bundles, then registers each layer class under its own name
 * string.
 */
#include "RainStyles.h"

#include "app/EffectRegistration.h"

void registerRainClasses()
{
    installRainPresetBundles();
    EffectRegistration::registerLayerClass<RainScreen>("RainScreen");
    EffectRegistration::registerLayerClass<DreamRain>("DreamRain");
    EffectRegistration::registerLayerClass<VintageRain>("VintageRain");
}
