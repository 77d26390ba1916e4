#include "frame/frmHelp.h"

namespace {
const MsgBoxWindow::Design kDesign = {6600, 3615, 6215, 6510, 3285, 870, 345, 4860, 1920, 2130, 2460, 1335, false};
}

frmHelp::frmHelp(QWidget *parent)
    : MsgBoxWindow(QStringLiteral("frmHelp"), kDesign, parent)
{
    m_tmrDefault.setInterval(1000); // never runs: the large box has no countdown
}
