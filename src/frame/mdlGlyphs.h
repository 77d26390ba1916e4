#pragma once
#include <QColor>
#include <QPixmap>
#include <QSize>

// The small pictures the windows paint for themselves where no skin picture stands in: caption
// buttons, the status light, the speaker of a sound control, the red close box.
namespace mdlGlyphs {
// The caption button of that index of picWindowState (0 minimise, 1 restore, 2 maximise, 3 close),
// drawn white and centred on a face of that size filled with back.
QPixmap CaptionGlyph(int index, QSize size, const QColor &back = Qt::transparent);

// The status light: an orange "!" when the learner's attention is wanted, else a green tick.
QPixmap StatusIcon(bool attention);

// The blue of a speaker that sounds.
inline const QColor SpeakerColour { 31, 78, 121 };
// A 20 x 20 speaker in that colour with that many sound waves (0, 1 or 2) coming from it.
QPixmap Speaker(const QColor &colour, int waves);
// The speaker of a sound that plays (blue, two waves) or is still (grey, no wave).
QPixmap Speaker(bool playing);

// The close button of a window without caption buttons: a white cross on red, 19 x 16.
QPixmap CloseBox();
}
