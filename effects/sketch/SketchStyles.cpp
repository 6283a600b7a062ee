#include "SketchStyles.h"

#include "app/EffectRegistration.h"

void registerSketchClasses()
{
    EffectRegistration::registerLayerClass<PintoraSketch>("PintoraSketch");
}
