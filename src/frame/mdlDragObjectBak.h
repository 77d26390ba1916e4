#pragma once
#include <QWidget>

namespace mdlDragObjectBak {
// Lets the window drag by its client area whatever gWindowDraggable says (the dictionary window).
void InstallDragWindowProcAlways(QWidget *form);
}
