/*
 * Installs the woodblock preset bundles, then registers both layer classes under string names.
 */
#include "KirepoStyles.h"

#include "app/EffectRegistration.h"

void registerKirepoClasses()
{
    installKirepoPresetBundles();
    EffectRegistration::registerLayerClass<GraphicNovel>("GraphicNovel");
    EffectRegistration::registerLayerClass<PaletteColors>("PaletteColors");
}
