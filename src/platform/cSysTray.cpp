/*
 * Keeps an icon and a tip and shows them through a QSystemTrayIcon that exists only while the
 * control is in the notification area. setInTray creates and destroys it; the setters store their
 * value and pass it on only if the tray icon exists, so values set earlier take effect when it
 * appears. Clicks come back through handleActivation and leave as the control's own signals.
 */
#include "platform/cSysTray.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kId = 0;

// The control's own picture: the program's mark on a rounded blue square.
QIcon ownIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(46, 100, 172));
        p.setPen(QColor(24, 58, 110));
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont f;
        f.setBold(true);
        f.setPixelSize(int(size * 0.7));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
        icon.addPixmap(pm);
    }
    return icon;
}
}

cSysTray::cSysTray(QObject *parent)
    : QObject(parent)
    , m_icon(ownIcon())
    , m_tip(QStringLiteral("Tarvessa英语"))
{
}

cSysTray::~cSysTray()
{
    setInTray(false);
}

QString cSysTray::shownTip(const QString &tip)
{
    int bytes = 0;
    QString out;
    for (qsizetype i = 0; i < tip.size(); ++i) {
        const QChar c = tip.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < tip.size();
        // ASCII counts one byte, a surrogate pair four and the rest two, so 31 Chinese characters
        // make 62 bytes and a 32nd is dropped. A pair is kept whole by taking its second half
        // along.
        const int size = c.unicode() < 0x80 ? 1 : (pair ? 4 : 2);
        if (bytes + size > kMaxTipBytes)
            break;
        bytes += size;
        out += c;
        if (pair)
            out += tip.at(++i);
    }
    return out;
}

void cSysTray::setInTray(bool inTray)
{
    if (inTray == m_inTray)
        return;
    // Stored before the availability check, so without a notification area InTray is true while
    // isAdded stays false.
    m_inTray = inTray;
    if (inTray) {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        m_tray = std::make_unique<QSystemTrayIcon>(m_icon);
        m_tray->setToolTip(shownTip(m_tip));
        connect(m_tray.get(), &QSystemTrayIcon::activated, this, &cSysTray::handleActivation);
        m_tray->show();
        m_added = true;
    } else if (m_added) {
        m_tray->hide();
        m_tray.reset();
        m_added = false;
    }
}

void cSysTray::setTrayIcon(const QIcon &icon)
{
    if (icon.isNull())
        return;
    m_icon = icon;
    if (m_tray)
        m_tray->setIcon(icon);
}

void cSysTray::setTrayTip(const QString &tip)
{
    m_tip = tip;
    if (m_tray)
        m_tray->setToolTip(shownTip(tip));
}

void cSysTray::handleActivation(QSystemTrayIcon::ActivationReason reason)
{
    // Qt reports a completed action, not press and release, so one activation raises two events in
    // a row; a middle click raises none.
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        emit MouseDown(1, kId);
        emit MouseUp(1, kId);
        break;
    case QSystemTrayIcon::DoubleClick:
        emit MouseDblClick(1, kId);
        emit MouseUp(1, kId);
        break;
    case QSystemTrayIcon::Context:
        emit MouseDown(2, kId);
        emit MouseUp(2, kId);
        break;
    default:
        break;
    }
}
