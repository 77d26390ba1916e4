#pragma once
#include "platform/Clock.h"

#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

// The tip balloon: a small top-most window that shows a short message just above or below a
// control without taking the focus, stays ten seconds and then fades out. Successive messages
// alternate light yellow and light green. There is one balloon; a new message replaces the shown one.
//
// A caller sets lblHeight (the anchor's height in twips, only when placing below), then lblHwnd
// (the anchor's handle, negative to place the balloon below it), then lblDialog (the message),
// which shows the balloon at once. Starting tmrTransparent (StartFade) ends a message early, and
// so does hiding the window of its anchor.
class frmDialog : public QWidget {
    Q_OBJECT
public:
    static const QColor yellow; // &H80FFFF
    static const QColor green;  // &H80FF80

    explicit frmDialog(QWidget *parent = nullptr);
    // The one balloon of the program, loaded on first use.
    static frmDialog *form();

    void setLblHeight(const QString &twips);
    void setLblHeight(int twips) { setLblHeight(QString::number(twips)); }
    QString lblHeight() const { return m_lblHeight->text(); }
    void setLblHwnd(const QString &handle);
    void setLblHwnd(qint64 handle) { setLblHwnd(QString::number(handle)); }
    QString lblHwnd() const { return m_lblHwnd->text(); }
    // A non-empty text lays out and shows the balloon.
    void setLblDialog(const QString &text);
    QString lblDialog() const { return m_lblDialog->text(); }

    // The whole protocol in one call: the balloon above the anchor, or below it.
    void showTip(const QWidget *anchor, const QString &text, bool below = false);
    // Starts the fade at once (tmrTransparent).
    void StartFade();

    // What the balloon shows: its text, background and the opacity of 255 it is drawn with.
    QString shownText() const { return txtDialog->toPlainText(); }
    QColor backColour() const { return m_back; }
    int opacity() const { return m_opacity; }
    Timer *tmrDialog() { return &m_tmrDialog; }
    Timer *tmrTransparent() { return &m_tmrTransparent; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut(const QString &text);
    void watchAnchorWindow(QWidget *window);
    void setOpacity(int alpha);
    void tmrDialog_Timer();
    void tmrTransparent_Timer();

    QLabel *m_lblDialog;
    QLabel *m_lblHwnd;
    QLabel *m_lblHeight;
    QPlainTextEdit *txtDialog;
    Timer m_tmrDialog;
    Timer m_tmrTransparent;
    QColor m_back = green;
    int m_fade = 0;
    int m_opacity = 255;
    // The window the shown message belongs to; hiding it fades the message.
    QPointer<QWidget> m_anchorWindow;
};
