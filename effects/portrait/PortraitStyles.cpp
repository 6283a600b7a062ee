/*
 * Installs the preset bundles, then registers both portrait layer classes under their name
 * strings.
 */
#include "PortraitStyles.h"

#include "app/EffectRegistration.h"

void registerPortraitClasses()
{
    installPortraitPresetBundles();
    EffectRegistration::registerLayerClass<OilRealism>("OilRealism");
    EffectRegistration::registerLayerClass<ColorfulPortrait>("ColorfulPortrait");
}
