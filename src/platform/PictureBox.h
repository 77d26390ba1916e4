#pragma once
#include "platform/Controls.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture box: a window of its own that shows a picture at its top-left corner over its background
// colour, keeps what is painted on it (while autoRedraw is on) and carries a fore colour and a fill
// colour for drawing. Panels, caption buttons (the array picWindowState: 0 minimise, 1 restore,
// 2 maximise, 3 close) and the row-band carrier picLsvBg are picture boxes.
//
// Colours are colour values of the settings file (Controls::VbColour), system colours included.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    // An empty pixmap removes the picture.
    void setPicture(const QPixmap &picture);
    bool hasPicture() const { return !m_picture.isNull(); }

    Controls::VbColour backColour() const { return m_back; }
    Controls::VbColour foreColour() const { return m_fore; }
    Controls::VbColour fillColour() const { return m_fill; }
    // A value that is no colour changes nothing and gives false.
    bool setBackColour(Controls::VbColour value);
    bool setForeColour(Controls::VbColour value);
    bool setFillColour(Controls::VbColour value);

    // While on, what is painted with paintPicture/fillRect stays on the box.
    bool autoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }

    // Paints a picture onto the box's kept drawing with its top-left corner at (x, y); nothing
    // happens while autoRedraw is off (the drawing would be lost at the next repaint).
    void paintPicture(const QPixmap &picture, int x, int y);
    // Clears the kept drawing, leaving background and picture.
    void cls();
    // The kept drawing (transparent where nothing was painted), as large as the box.
    QImage drawing() const { return m_drawing; }
    // What the box shows, without its child controls.
    QImage rendered() const;

signals:
    // Left button pressed and released over the box.
    void clicked();
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);
    void colourChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void paintFace(QPainter &painter) const;

    QPixmap m_picture;
    QImage m_drawing;
    Controls::VbColour m_back = Controls::vbButtonFace;
    Controls::VbColour m_fore = Controls::vbButtonText;
    Controls::VbColour m_fill = 0;
    bool m_autoRedraw = false;
    bool m_pressed = false;
};

// Grows a kept drawing to cover size (it never shrinks), keeping what is drawn; the new room is
// transparent. An empty size leaves it as it is.
void GrowKeptDrawing(QImage &drawing, QSize size);

// An image: a windowless holder of a picture (hidden holders keep the skin tiles imgBack and
// imgCaption). With stretch on the picture fills the control, otherwise it sits at the top-left.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    bool hasPicture() const { return !m_picture.isNull(); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
};
