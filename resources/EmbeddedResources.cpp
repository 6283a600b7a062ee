#include "EmbeddedResources.h"
#include <mutex>
#include "SxResourceBundle.h"
#include "SxFunStuffUiImages.h"
#include "SxResourceBundleLookups.h"

// Generated with the bundle list of resources/CMakeLists.txt.
extern const ResourceBundle* const embeddedResourceBundles[];
extern const int numEmbeddedResourceBundles;

void installEmbeddedResources()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (int i = 0; i < numEmbeddedResourceBundles; ++i)
            installResourceBundle(*embeddedResourceBundles[i]);
        registerCategoryIcons();
        initFunStuffUiBundle();
    });
}
