#include "OilStyles.h"

#include "app/EffectRegistration.h"

void registerOilClasses()
{
    EffectRegistration::registerLayerClass<RozevPintoraOil>("RozevPintoraOil");
    EffectRegistration::registerLayerClass<TexturedOil>("TexturedOil");
}
