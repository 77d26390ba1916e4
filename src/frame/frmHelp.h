#pragma once
#include "frame/MsgBoxWindow.h"

// The large message box for long help texts: no icon, no countdown; it waits for the learner.
class frmHelp : public MsgBoxWindow {
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);
};
