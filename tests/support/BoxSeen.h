#pragma once
#include "frame/MsgBoxWindow.h"
#include "platform/lvButtons_H.h"

#include <QString>
#include <QStringList>

// What a message box showed the learner: its text, caption and button captions.
struct BoxSeen {
    bool shown = false;
    QString text;
    QString caption;
    QStringList buttons;

    void note(const MsgBoxWindow &box)
    {
        shown = true;
        text = box.messageText();
        caption = box.captionText();
        for (lvButtons_H *b : box.buttons())
            buttons << b->caption();
    }
};
