#include "frame/mdlScreenXY.h"
#include "frame/mdlTopWindows.h"
#include "frame/mdlTransparentForm.h"

namespace mdlTopWindows {

void SetTopMost(QWidget *form)
{
    if (!form || (form->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool shown = form->isVisible();
    const QRect geometry = form->geometry();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing the flags hides the window; it comes back where it was.
    form->setGeometry(geometry);
    if (shown)
        form->show();
}

}

namespace mdlTransparentForm {

bool SetTranslucent(QWidget *form, int alpha)
{
    if (!form || alpha < 0 || alpha > 255)
        return false;
    form->setWindowOpacity(alpha / 255.0);
    return true;
}

}

namespace mdlScreenXY {

bool GetClientScreenXY(const QWidget *form, int &x, int &y)
{
    if (!form)
        return false;
    const QPoint p = form->mapToGlobal(QPoint(0, 0));
    x = p.x();
    y = p.y();
    return true;
}

}
