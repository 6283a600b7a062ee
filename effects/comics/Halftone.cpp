/*
 * Replaces the comic chain's colour reduction with an unsharp mask of the input, run alongside the
 * caller's other work, and drops the colour-count row.
 */
#include "Halftone.h"

#include "foundation/SxRowBands.h"
#include "imaging/SxUnsharpMask.h"

void Halftone::reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                            const std::function<void()>& beside)
{
    sx::runSideBySide({ [&] { unsharpMaskColor(image, *renderRequest.input, renderRequest.scale * 80.0f, look.contrast); },
                        beside });
}

void Halftone::createControls()
{
    Comic::createControls();
    removeRow("numColorsSlider");
    relayoutPage();
}
