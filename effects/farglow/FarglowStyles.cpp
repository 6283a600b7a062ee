/*
 * Installs the built-in presets, then registers both styles under their class-name strings.
 */
#include "FarglowStyles.h"

#include "app/EffectRegistration.h"

void registerFarglowClasses()
{
    installFarglowPresetBundles();
    EffectRegistration::registerLayerClass<NIR>("NIR");
    EffectRegistration::registerLayerClass<Infrared>("Infrared");
}
