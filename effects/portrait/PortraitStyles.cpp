#include "PortraitStyles.h"

#include "app/EffectRegistration.h"

void registerPortraitClasses()
{
    EffectRegistration::registerLayerClass<OilRealism>("OilRealism");
    EffectRegistration::registerLayerClass<ColorfulPortrait>("ColorfulPortrait");
}
