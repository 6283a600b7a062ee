#include "Halftone.h"

#include "imaging/SxUnsharpMask.h"

void Halftone::reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look)
{
    unsharpMaskColor(image, *renderRequest.input, renderRequest.scale * 80.0f, look.contrast);
}

void Halftone::createControls()
{
    Comic::createControls();
    removeRow("numColorsSlider");
    relayoutPage();
}
