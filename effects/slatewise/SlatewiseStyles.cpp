/*
 * Installs the preset bundles, then registers the effect's class by name.
 */
#include "SlatewiseStyles.h"

#include "app/EffectRegistration.h"

void registerSlatewiseClasses()
{
    installSlatewisePresetBundles();
    EffectRegistration::registerLayerClass<SlatewiseEffect>("SlatewiseEffect");
}
