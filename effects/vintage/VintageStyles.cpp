/*
 * Installs the built-in presets, then registers the three styles under the names Vintage, Antique
 * and Faded.
 */
#include "VintageStyles.h"

#include "app/EffectRegistration.h"

void registerVintageClasses()
{
    installVintagePresetBundles();
    EffectRegistration::registerLayerClass<Vintage>("Vintage");
    EffectRegistration::registerLayerClass<Antique>("Antique");
    EffectRegistration::registerLayerClass<Faded>("Faded");
}
