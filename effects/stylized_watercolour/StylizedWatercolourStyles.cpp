#include "StylizedWatercolourStyles.h"

#include "app/EffectRegistration.h"

void registerStylizedWatercolourClasses()
{
    installStylizedWatercolourPresetBundles();
    EffectRegistration::registerLayerClass<AbstractWaterColor>("AbstractWaterColor");
    EffectRegistration::registerLayerClass<StylizedWatercolor>("StylizedWatercolor");
}
