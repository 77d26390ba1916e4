#pragma once
class QAbstractItemView;
class PictureBox;

// The row bands behind a list view, carried by a picture box of the same window (picLsvBg): odd rows
// (the first, third, ...) in its fill colour, even rows in its fore colour, the space below the last
// row in its background colour. The bands follow the box's colours at once; the box itself is hidden,
// since it only carries the colours.
namespace RowBands {
void attach(QAbstractItemView *view, PictureBox *bands);
// The view's band carrier, or nullptr.
PictureBox *carrierOf(const QAbstractItemView *view);
}
