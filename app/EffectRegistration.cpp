/*
 * Holds a fixed table of effect categories and a mutex-guarded map from class names to layer
 * factories. registerLayerClass fills the map; createLayerOfClass and hasLayerClass read it, so a
 * class has to be registered before either finds it. Table and map are separate: this code does
 * not check that a name in a row has a factory.
 */
#include "EffectRegistration.h"

#include <map>
#include <mutex>

namespace EffectRegistration
{
    namespace
    {
        struct FactoryMap
        {
            std::mutex lock;
            std::map<juce::String, LayerFactory> factories;
        };

        FactoryMap& factoryMap()
        {
            // Built on first use, so registrations made during static initialisation work whatever
            // order the source files are initialised in.
            static FactoryMap instance;
            return instance;
        }
    }

    const std::vector<CategoryRow>& getCategoryTable()
    {
        static const std::vector<CategoryRow> table {
            { "Ondelle", "Ondelle", { "Watercolor", "TwoTone" } },
            { "Zeppik", "Zeppik", { "Vectorize", "Cartoon", "RezOruz", "GreyStepped" } },
            { "Slatewise", "Slatewise", { "SlatewiseEffect" } },
            { "Starkmono", "Starkmono", { "BlackWhite", "StarkmonoBlackWhite", "StarkmonoInfrared" } },
            { "Scuffora", "Scuffora",
              { "PopArtGrunge", "Bleach", "Grunge", "GrungeDistressed", "GrungeGritty", "GrungeWorn", "GrungeWornPop" } },
            { "Tesserin", "Tesserin", { "RozevGrid", "TessrinShapes", "Blokkan", "Tesserin_Plane", "Tesslapping" } },
            { "Kirepo", "Kirepo", { "GraphicNovel", "PaletteColors" } },
            { "Farglow", "Farglow", { "NIR", "Infrared" } },
            { "Sumivo", "Pintora - Sumivo", { "AbstractWaterColor", "StylizedWatercolor" } },
            { "Oil", "Pintora - Oil", { "RozevPintoraOil", "TexturedOil" } },
            { "Sketch", "Pintora - Sketch", { "PintoraSketch" } },
            { "Dotsplash", "Dotsplash", { "Comic", "Halftone", "NoirComics", "PopComics", "PulpComics" } },
            { "Visagio", "Visagio", { "OilRealism", "ColorfulPortrait" } },
            { "Drizzmo", "Drizzmo", { "RainScreen", "DreamRain", "VintageRain" } },
            { "Amorette", "Amorette",
              { "CM_BLUR_OVERLAY", "CM_UM_BLUR_OVERLAY", "Color_Filter", "Color_Glow", "Hard_Glow", "Hard_Light",
                "HDR_Tint", "Shadow_Medium_Hardlight", "Shadow_Medium_SoftLight", "Soft_Glow", "Soft_Vibrancy" } },
            { "Lumistep", "Lumistep",
              { "SingleHDR", "ContrastedLight", "HDRBlackWhite", "ShadowsAndHighlights", "ContrastedHDR" } },
            { "Flurrow", "Flurrow", { "Snow" } },
            { "Patinara", "Patinara", { "Vintage", "Antique", "Faded" } },
        };
        return table;
    }

    void registerLayerClass(const juce::String& className, LayerFactory factory)
    {
        auto& map = factoryMap();
        const std::lock_guard<std::mutex> guard(map.lock);
        // A second registration under the same name replaces the first. Names are compared
        // case-sensitively.
        map.factories[className] = factory;
    }

    // Returns null for an unknown name. It looks up with find, as operator[] would add an empty
    // entry that hasLayerClass then reports as present.
    Layer* createLayerOfClass(const juce::String& className)
    {
        LayerFactory factory = nullptr;
        {
            auto& map = factoryMap();
            const std::lock_guard<std::mutex> guard(map.lock);
            const auto found = map.factories.find(className);
            if (found != map.factories.end())
                factory = found->second;
        }
        // The factory runs after the lock is released: std::mutex is not recursive, so a factory
        // that used this registry would otherwise block itself.
        return factory != nullptr ? factory() : nullptr;
    }

    // Nothing here removes entries, so a true answer stays true after the lock is released.
    bool hasLayerClass(const juce::String& className)
    {
        auto& map = factoryMap();
        const std::lock_guard<std::mutex> guard(map.lock);
        return map.factories.count(className) != 0;
    }
}
