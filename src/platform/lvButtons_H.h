#pragma once
#include <QAbstractButton>
#include <QColor>

// The program's push button: a rounded face in one back colour, a highlight while the pointer is
// over it, a pressed and a disabled look, and a ring when it is its window's default button.
// Besides Qt's own signals it raises the events the windows handle: Click, MouseMove,
// MouseOnButton (true on entering, false on leaving), MouseDown and MouseUp. Mouse buttons are
// 1 left, 2 right, 4 middle; the shift state is 1 Shift, 2 Ctrl, 4 Alt; x and y are pixels.
class lvButtons_H : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
public:
    // The back colour of a button nobody has coloured: light grey.
    static QColor defaultBackColor() { return QColor(224, 224, 224); }

    explicit lvButtons_H(QWidget *parent = nullptr);
    explicit lvButtons_H(const QString &caption, QWidget *parent = nullptr);

    // The caption as shown; an "&" in it is shown as it is, never as a keyboard mnemonic (the
    // windows handle their Alt keys themselves).
    QString caption() const;
    void setCaption(const QString &caption);
    // The face colour; kept in the palette's Button role, the caption in ButtonText.
    QColor backColor() const;
    void setBackColor(const QColor &colour);
    // The button that Enter presses in its window; drawn with a ring.
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);
    // The handle by which other windows name this button (a tip balloon's anchor).
    qint64 hWnd() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Mouse button and shift state of a Qt event in the numbering above.
    static int buttonCode(Qt::MouseButtons buttons);
    static int shiftCode(Qt::KeyboardModifiers modifiers);

signals:
    void Click();
    void MouseMove(int button, int shift, double x, double y);
    void MouseOnButton(bool entered);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void init();

    bool m_hover = false;
    bool m_default = false;
};
