#pragma once
#include <GLES2/gl2.h>
#include <map>
#include <juce_core/juce_core.h>

// Uniform and attribute locations of one dab pass, by key, handed to the per-dab hooks. The
// ten keys every pass enters have slots of their own, so a dab's draw reads them without a
// lookup by text; hooks may enter further keys.
class LocationMap
{
public:
    enum Key
    {
        aPos,         // "a_pos": attribute "a_position"
        aTc,          // "a_tc": attribute "a_tex_coords"
        uModelMatrix, // "u_model_matrix": uniform "u_model_mat"
        uBrushTexture,
        uColor,
        uColor2,
        uColor3,
        uOpacity,
        uPos,
        uOptions,
        standardKeyCount
    };

    void set(Key key, GLint location) noexcept { standard[key] = location; }
    GLint operator[](Key key) const noexcept { return standard[key]; }

    // Any key; the ten standard texts go to their slots.
    void set(const juce::String& key, GLint location);
    // -1 when the key was never entered.
    GLint get(const juce::String& key) const;

private:
    GLint standard[standardKeyCount] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    std::map<juce::String, GLint> others;
};
