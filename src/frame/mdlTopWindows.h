#pragma once
#include <QWidget>

namespace mdlTopWindows {
// Keeps the window above all others; its position and size stay.
void SetTopMost(QWidget *form);
}
