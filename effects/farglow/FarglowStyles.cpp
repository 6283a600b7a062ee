#include "FarglowStyles.h"

#include "app/EffectRegistration.h"

void registerFarglowClasses()
{
    EffectRegistration::registerLayerClass<NIR>("NIR");
    EffectRegistration::registerLayerClass<Infrared>("Infrared");
}
