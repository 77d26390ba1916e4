#pragma once
#include <QWidget>

namespace mdlTransparentForm {
// Gives the window an opacity from 0 (invisible, still present) to 255 (opaque). A value outside
// that range changes nothing and gives false.
bool SetTranslucent(QWidget *form, int alpha);
}
