#pragma once
#include "frame/MsgBoxWindow.h"
#include "frame/mdlMegBox.h"
#include "platform/lvButtons_H.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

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

// While it lives, answers every message box that waits with its first button (确定, 是), as a
// learner who reads each one would, and keeps what each said in order.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<MsgBoxWindow *>(mdlMegBox::WaitingBox());
            if (!box || !box->isVisible() || box == m_answering)
                return;
            m_answering = box;
            texts << box->messageText();
            QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
    QPointer<MsgBoxWindow> m_answering;
};
