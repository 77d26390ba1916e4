#pragma once
#include <QWidget>

namespace mdlScreenXY {
// The screen position of the window's client area in pixels; false (and X, Y unchanged) for no window.
bool GetClientScreenXY(const QWidget *form, int &x, int &y);
}
