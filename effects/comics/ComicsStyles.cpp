/*
 * Installs the preset bundles first, then registers the five comic layer classes with the shell,
 * each under its own class name.
 */
#include "ComicsStyles.h"

#include "app/EffectRegistration.h"

void registerComicsClasses()
{
    installComicsPresetBundles();
    EffectRegistration::registerLayerClass<Comic>("Comic");
    EffectRegistration::registerLayerClass<Halftone>("Halftone");
    EffectRegistration::registerLayerClass<NoirComics>("NoirComics");
    EffectRegistration::registerLayerClass<PopComics>("PopComics");
    EffectRegistration::registerLayerClass<PulpComics>("PulpComics");
}
