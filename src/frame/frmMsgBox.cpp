/*
 * Counts the default button down once a second and answers with it at the limit, unless an answer
 * came first.
 */
#include "frame/frmMsgBox.h"

#include "platform/lvButtons_H.h"

namespace {
const MsgBoxWindow::Design kDesign = {4950, 2610, 4575, 4860, 2265, 1110, 345, 3015, 1155, 2250, 1530, 1065, true};
constexpr int kMaxCountdownButtons = 21;
}

frmMsgBox::frmMsgBox(QWidget *parent)
    : MsgBoxWindow(QStringLiteral("frmMsgBox"), kDesign, parent)
{
    connect(&m_tmrDefault, &Timer::timeout, this, &frmMsgBox::tmrDefault_Timer);
    m_tmrDefault.setInterval(1000);
    m_tmrDefault.setEnabled(true);
}

void frmMsgBox::tmrDefault_Timer()
{
    if (m_answered)
        return;
    if (m_ticks == 0) {
        // Searched at the first tick only, among the first 21 buttons. Without a default button
        // the box keeps waiting for an answer.
        m_defaultIndex = -1;
        for (int i = 0; i < m_buttons.size() && i < kMaxCountdownButtons; ++i)
            if (m_buttons.at(i)->isDefault()) {
                m_defaultIndex = i;
                m_defaultCaption = m_buttons.at(i)->caption();
                break;
            }
    }
    ++m_ticks;
    if (m_defaultIndex < 0)
        return;
    // Tick 3 shows 10 - 3 = 7; tick 10 shows 0 and answers at once.
    m_buttons.at(m_defaultIndex)->setCaption(m_defaultCaption + QStringLiteral("(%1)").arg(m_limit - m_ticks));
    if (m_ticks >= m_limit) {
        m_tmrDefault.stop();
        answer(m_defaultIndex);
    }
}
