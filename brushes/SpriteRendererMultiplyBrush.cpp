/*
 * Paints each dab with its texels' own colours and, unless erasing, multiplies them into what is
 * already on the canvas.
 */
#include "SpriteRendererMultiplyBrush.h"
#include "shaders/SpriteShaderSources.h"

juce::String SpriteRendererOriginalBrush::getFragmentShaderSource() const
{
    return tipColourFragmentSource();
}

void SpriteRendererMultiplyBrush::applyBlendMode(bool erase)
{
    if (erase)
    {
        SpriteRenderer::applyBlendMode(true);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
}
