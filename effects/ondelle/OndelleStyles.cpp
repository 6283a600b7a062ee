#include "OndelleStyles.h"

#include "app/EffectRegistration.h"

void registerOndelleClasses()
{
    EffectRegistration::registerLayerClass<Watercolor>("Watercolor");
    EffectRegistration::registerLayerClass<TwoTone>("TwoTone");
}
