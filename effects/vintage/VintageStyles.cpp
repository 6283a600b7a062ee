#include "VintageStyles.h"

#include "app/EffectRegistration.h"

void registerVintageClasses()
{
    EffectRegistration::registerLayerClass<Vintage>("Vintage");
    EffectRegistration::registerLayerClass<Antique>("Antique");
    EffectRegistration::registerLayerClass<Faded>("Faded");
}
