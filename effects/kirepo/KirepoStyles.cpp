#include "KirepoStyles.h"

#include "app/EffectRegistration.h"

void registerKirepoClasses()
{
    EffectRegistration::registerLayerClass<GraphicNovel>("GraphicNovel");
    EffectRegistration::registerLayerClass<PaletteColors>("PaletteColors");
}
