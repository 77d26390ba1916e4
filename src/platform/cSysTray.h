#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

// The program's icon in the notification area, with a tip, turning mouse actions on the icon into
// events: MouseDown, MouseUp and MouseDblClick with the button (1 left, 2 right) and the icon's Id
// (always 0). Where the desktop has no notification area the control keeps its values and shows
// nothing; the program works on without it.
class cSysTray : public QObject {
    Q_OBJECT
public:
    // The longest tip shown, in bytes of the Chinese code page (a Chinese character counts two).
    static constexpr int kMaxTipBytes = 63;

    explicit cSysTray(QObject *parent = nullptr);
    ~cSysTray() override;

    bool InTray() const { return m_inTray; }
    // True puts the icon into the notification area (where there is one), false takes it out.
    void setInTray(bool inTray);
    // Whether the icon is at present in the notification area.
    bool isAdded() const { return m_added; }

    QIcon TrayIcon() const { return m_icon; }
    // An empty icon is ignored.
    void setTrayIcon(const QIcon &icon);
    QString TrayTip() const { return m_tip; }
    void setTrayTip(const QString &tip);
    // The tip as the notification area shows it: cut to kMaxTipBytes.
    static QString shownTip(const QString &tip);

    // Turns an action on the icon into the control's events.
    void handleActivation(QSystemTrayIcon::ActivationReason reason);

signals:
    void MouseMove(int Id);
    void MouseDown(int Button, int Id);
    void MouseUp(int Button, int Id);
    void MouseDblClick(int Button, int Id);

private:
    bool m_inTray = false;
    bool m_added = false;
    QIcon m_icon;
    QString m_tip;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};
