#pragma once
#include "platform/Clock.h"

#include <QColor>
#include <QString>
#include <QWidget>

// The ticker: a strip on which a text moves from right to left, 10 pixels every 200 ms, and
// re-enters at the right edge each time its right end has passed the left edge, telling the host
// with DispAgain. An empty text shows the installation's default line (TickerDefaultText).
class ctlDisplay : public QWidget {
    Q_OBJECT
public:
    explicit ctlDisplay(QWidget *parent = nullptr);

    // The text shown; the host writes it at any time, the next step draws it.
    QString msDisplay;

    // Whether the strip moves; false freezes it where it stands, true resumes from there.
    bool DispRun() const { return m_tmrRun.isEnabled(); }
    void setDispRun(bool run);
    qint64 hWnd() const;
    void Refresh() {}

    // Kept for the host's layout; they do not change the drawing.
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &c) { m_foreColor = c; }
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int v) { m_backStyle = v; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v) { m_borderStyle = v; }

    // How far, in pixels, the text has moved left in the current pass.
    int offset() const { return m_offset; }
    // The text the last step drew and its place on the strip.
    QString drawnText() const { return m_drawn; }
    QRect drawnRect() const { return m_drawnRect; }
    // The size of a text on the strip: its widest line and all its lines.
    QSize textSize(const QString &text) const;
    Timer *tmrRun() { return &m_tmrRun; }

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DispAgain();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void tmrRun_Timer();

    Timer m_tmrRun;
    int m_offset = 0;
    QString m_drawn;
    QRect m_drawnRect;
    QColor m_foreColor = QColor(0, 0, 0);
    int m_backStyle = 0;
    int m_borderStyle = 0;
    bool m_pressed = false;
};
