/*
 * Installs the oil preset bundles, then registers both layer classes by name.
 */
#include "OilStyles.h"

#include "app/EffectRegistration.h"

void registerOilClasses()
{
    installOilPresetBundles();
    EffectRegistration::registerLayerClass<RozevPintoraOil>("RozevPintoraOil");
    EffectRegistration::registerLayerClass<TexturedOil>("TexturedOil");
}
