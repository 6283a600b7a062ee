#pragma once
// Brushing a user leaves on a brush-away family, for the timing table's brushed rows: the
// middle third of the picture taken away at 200 of 255, so every composite mixes the two
// kept pictures over a large area.
#include "app/Layer.h"
#include "effects/BrushAwayState.h"
#include "effects/hdr/SingleHDR.h"
#include "effects/soft_glow/SepiaOverlay.h"

namespace brushedsample
{
    // The family's mask belongs to the document; a plain layer writes it as the tools' owner would.
    inline void brushMiddleThird(BrushAwayState& family, int width, int height)
    {
        static const Layer writer;
        family.paint(writer, [&](SxImageAlphaByte& mask) {
            mask.fillRect(SxRectF((float) width / 3.0f, 0.0f, (float) width * 2.0f / 3.0f, (float) height - 1.0f), 200);
        });
    }

    inline void clearBrushing(BrushAwayState& family)
    {
        static const Layer writer;
        family.clear(writer);
    }

    inline void brushHdr(int width, int height) { brushMiddleThird(SingleHDR::family(), width, height); }
    inline void clearHdr() { clearBrushing(SingleHDR::family()); }
    inline void brushSoftGlow(int width, int height) { brushMiddleThird(Sepia_Overlay::family(), width, height); }
    inline void clearSoftGlow() { clearBrushing(Sepia_Overlay::family()); }
}
