#pragma once
#include "frame/MsgBoxWindow.h"

// The normal message box: an information icon, and a default button that counts down in its own
// caption, 确定(9) … 确定(0), and presses itself after ten seconds.
class frmMsgBox : public MsgBoxWindow {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);

private:
    void tmrDefault_Timer();

    int m_limit = 10;
    int m_ticks = 0;
    int m_defaultIndex = -1;
    QString m_defaultCaption;
};
