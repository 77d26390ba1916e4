#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>

// The picture of a playing video: a child that covers the window it was given and paints the
// latest frame there, keeping the frame's proportions on a black ground.
class VideoWidget : public QWidget {
    Q_OBJECT
public:
    // Places itself at the top left of window, as large as the window, and follows its size.
    explicit VideoWidget(QWidget *window);

    void setFrame(const QImage &frame);
    const QImage &frame() const { return m_frame; }
    // Frames shown so far (tests and measurements look at it).
    int framesShown() const { return m_framesShown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_frame;
    int m_framesShown = 0;
};
