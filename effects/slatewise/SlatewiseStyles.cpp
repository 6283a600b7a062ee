#include "SlatewiseStyles.h"

#include "app/EffectRegistration.h"

void registerSlatewiseClasses()
{
    EffectRegistration::registerLayerClass<SlatewiseEffect>("SlatewiseEffect");
}
