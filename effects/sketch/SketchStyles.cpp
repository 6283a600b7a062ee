/*
 * Installs the built-in presets, then registers the `PintoraSketch` layer class.
 */
#include "SketchStyles.h"

#include "app/EffectRegistration.h"

void registerSketchClasses()
{
    installSketchPresetBundles();
    EffectRegistration::registerLayerClass<PintoraSketch>("PintoraSketch");
}
