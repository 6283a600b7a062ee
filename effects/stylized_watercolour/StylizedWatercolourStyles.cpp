#include "StylizedWatercolourStyles.h"

#include "app/EffectRegistration.h"

void registerStylizedWatercolourClasses()
{
    EffectRegistration::registerLayerClass<AbstractWaterColor>("AbstractWaterColor");
    EffectRegistration::registerLayerClass<StylizedWatercolor>("StylizedWatercolor");
}
