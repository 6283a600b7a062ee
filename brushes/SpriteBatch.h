#pragma once
#include <vector>
#include <juce_core/juce_core.h>

class Sprite;
class SxPropertySet;

// A list of dabs kept in a property set. The dabs belong to whoever fills the batch.
struct SpriteBatch
{
    std::vector<Sprite*> sprites;
    juce::String name;
    bool flag = false;
    float values[3] = { 0.0f, 0.0f, 0.0f };
};

// Stores the batch under the key as the toolkit's base-64 block text: version 258, the name,
// the three values, the flag, the count, then per dab its type name and its stream form.
void saveSpriteBatch(const SpriteBatch& batch, SxPropertySet& set, const juce::String& key);
// Clears the batch's list (deleting nothing) and appends new dabs, one per whole record of
// the block under the key: "Sprite3Color" records as fade dabs, any other as plain dabs. A
// short or damaged block gives the records read before the damage.
void loadSpriteBatch(SpriteBatch& batch, const SxPropertySet& set, const juce::String& key);
