// One deliverable of the plug-in: the shared filter code with this module's table row, given as
// compile definitions, and its generated resources. Only the entry points are exported.
#include "plugin/filter/FilterPlugin.h"

#define CORVELLA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

extern const PIResourceEntry generatedPluginResources[];

namespace
{
    constexpr Deliverable deliverable { CORVELLA_PLUGIN_APP_KEY, CORVELLA_PLUGIN_DIALOG_CAPTION };

    // Module state lives from load to unload.
    SpawnedApplicationProcess application;
    SystemLaunchClock clock;
    FilterPlugin plugin { deliverable, { application, clock } };
}

CORVELLA_PLUGIN_EXPORT void PluginMain(int16_t selector, void* parameters, intptr_t* data, int16_t* result)
{
    plugin.main(selector, parameters, data, result);
}

CORVELLA_PLUGIN_EXPORT intptr_t PluginProc(void* window, uint32_t message, uintptr_t param1, intptr_t param2)
{
    return plugin.windowProc(window, message, param1, param2);
}

CORVELLA_PLUGIN_EXPORT const PIResourceEntry* PluginResources()
{
    return generatedPluginResources;
}
