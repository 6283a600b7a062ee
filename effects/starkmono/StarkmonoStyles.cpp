/*
 * Installs the preset bundles, then registers three layer types, each under its own class name.
 */
#include "StarkmonoStyles.h"

#include "app/EffectRegistration.h"

void registerStarkmonoClasses()
{
    installStarkmonoPresetBundles();
    EffectRegistration::registerLayerClass<BlackWhite>("BlackWhite");
    EffectRegistration::registerLayerClass<StarkmonoBlackWhite>("StarkmonoBlackWhite");
    EffectRegistration::registerLayerClass<StarkmonoInfrared>("StarkmonoInfrared");
}
