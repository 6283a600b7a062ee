/*
 * Runs the registration steps in a fixed order inside a function-local static's initialiser, so
 * repeated calls do nothing and simultaneous first calls wait for a single run.
 */
#include "ProgramParts.h"

#include "effects/EffectClasses.h"
#include "gpu/GPUFlowFieldPasses.h"
#include "panels/LayerController.h"
#include "panels/PresetManager.h"
#include "panels/PresetManagerCategory.h"
#include "services/SxServiceRegistration.h"

void installProgramParts()
{
    static const bool installed = []
    {
        registerEffectClasses();
        installGpuFlowFieldPasses();
        registerOnlineServices();
        installPresetManager();
        installPresetManagerCategory();
        installLayerPanel();
        return true;
    }();
    (void) installed;
}
