/*
 * Stores shader locations by text key, sending the ten standard texts to fixed slots and the rest
 * to a map. Both text overloads use the same search, so a key written by one is found by the
 * other.
 */
#include "LocationMap.h"

namespace
{
    // Must follow the order of the Key enum, since a text's index here is its slot.
    const char* const keyTexts[LocationMap::standardKeyCount] = { "a_pos",    "a_tc",    "u_model_matrix", "u_brushTexture",
                                                                  "u_color",  "u_color2", "u_color3",       "u_opacity",
                                                                  "u_pos",    "u_options" };

    int standardKeyOf(const juce::String& key)
    {
        for (int k = 0; k < LocationMap::standardKeyCount; ++k)
            if (key == keyTexts[k])
                return k;
        return -1;
    }
}

void LocationMap::set(const juce::String& key, GLint location)
{
    const int k = standardKeyOf(key);
    if (k >= 0)
        standard[k] = location;
    else
        others[key] = location;
}

GLint LocationMap::get(const juce::String& key) const
{
    const int k = standardKeyOf(key);
    if (k >= 0)
        return standard[k];
    const auto found = others.find(key);
    return found != others.end() ? found->second : -1;
}
