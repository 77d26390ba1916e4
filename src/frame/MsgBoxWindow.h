#pragma once
#include "frame/mdlMegBox.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QList>
#include <QWidget>

class ImageBox;
class PictureBox;
class lvButtons_H;

// What frmMsgBox and frmHelp share: a borderless top-most window without a task-bar button, its
// caption strip with the close picture, the content panel with the message and the row of
// buttons, and the ways it answers (a button, the close picture, Alt+F4, or the window being
// closed by any other route, which counts as the close picture).
class MsgBoxWindow : public QWidget {
    Q_OBJECT
public:
    // Design sizes of one of the two windows, in twips.
    struct Design {
        int width, height;
        int closeLeft;
        int backWidth, backHeight;
        int messageLeft, messageTop, messageWidth, messageHeight;
        int buttonLeft, buttonTop, buttonWidth;
        bool icon;
    };

    void setCaptionText(const QString &caption);
    void setMessageText(const QString &text);
    // Lays out the buttons of a markup and makes its default button the focused one that Enter presses.
    void setButtons(const mdlMegBox::ButtonMarkup &markup);
    // Shows the window centred, on top, and gives the default button the focus.
    void showBox();

    QString captionText() const;
    QString messageText() const;
    // btnMessage(0), btnMessage(1), ...
    QList<lvButtons_H *> buttons() const { return m_buttons; }
    lvButtons_H *defaultButton() const;
    Timer *tmrDefault() { return &m_tmrDefault; }

signals:
    // The box has its answer in gMsgBoxResult.
    void answered();

protected:
    MsgBoxWindow(const QString &name, const Design &design, QWidget *parent);
    // Ends the box with a result: a button's index, or -1.
    void answer(int result);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    Design m_design;
    QLabel *lblCaption = nullptr;
    PictureBox *picBack = nullptr;
    QLabel *lblMessage = nullptr;
    ImageBox *imgInformation = nullptr;
    PictureBox *picWindowState3 = nullptr;
    ImageBox *imgCaption = nullptr;
    ImageBox *imgBack = nullptr;
    QList<lvButtons_H *> m_buttons;
    Timer m_tmrDefault;
    int m_extraHeight = 0;
    bool m_answered = false;

private:
    bool handleKey(QKeyEvent *event, bool release);
};
