#pragma once
// A small skinned window with one control of every kind the shared window services know, and a
// program folder of its own holding skin pictures of plain, known colours.
#include "platform/AppPath.h"
#include "platform/FileListBox.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

// A program folder in a temporary folder, made the program folder while it lives.
struct TempProgramFolder {
    QTemporaryDir dir;
    TempProgramFolder() { AppPath::setProgramFolder(dir.path()); }
    ~TempProgramFolder() { AppPath::setProgramFolder(QString()); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // A picture file of one colour (any name: the skin files are .res files holding a picture).
    void picture(const QString &name, QColor colour, QSize size, const char *format = "PNG") const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.save(file(name), format);
    }
    void text(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

inline QPixmap solid(QColor colour, QSize size = QSize(8, 8))
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}

struct SkinTestWindow {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    ImageBox *imgBack = make<ImageBox>("imgBack");
    ImageBox *imgCaption = make<ImageBox>("imgCaption");
    PictureBox *picWindowState[4] = {};
    PictureBox *picMain = make<PictureBox>("picMain");
    PictureBox *picPlain = make<PictureBox>("picPlain");
    PictureBox *picLsvBg = make<PictureBox>("picLsvBg");
    QLabel *lblCaption = make<QLabel>("lblCaption");
    QLabel *lblMessage = make<QLabel>("lblMessage");
    QLabel *lblInfo = make<QLabel>("lblInfo");
    QLineEdit *txtName = make<QLineEdit>("txtName");
    QListWidget *lstItems = make<QListWidget>("lstItems");
    QTreeWidget *lsvContent = make<QTreeWidget>("lsvContent");
    FileListBox *filPicture = make<FileListBox>("filPicture");
    QTextEdit *rtbText = make<QTextEdit>("rtbText");
    QTextEdit *rtbEmpty = make<QTextEdit>("rtbEmpty");
    QPushButton *cmdGo = make<QPushButton>("cmdGo");

    explicit SkinTestWindow(const QString &name = QStringLiteral("frmTest"), bool withButton1 = true)
    {
        form->setObjectName(name);
        form->resize(300, 200);
        imgBack->hide();
        imgCaption->hide();
        for (int i = 0; i < 4; ++i) {
            if (i == 1 && !withButton1)
                continue;
            picWindowState[i] = make<PictureBox>("picWindowState");
            Controls::setIndex(picWindowState[i], i);
            picWindowState[i]->setGeometry(200 + 20 * i, 2, 16, 16);
            picWindowState[i]->setPicture(solid(Qt::gray, QSize(16, 16)));
        }
        picMain->setAutoRedraw(true);
        picMain->setGeometry(10, 40, 100, 50);
        picPlain->setGeometry(120, 40, 30, 30);
        picLsvBg->setAutoRedraw(true);
        picLsvBg->setGeometry(160, 40, 30, 30);
        lblCaption->setGeometry(10, 2, 150, 16);
        lblCaption->setText(QStringLiteral("标题"));
        lblMessage->setGeometry(10, 100, 100, 16);
        lblInfo->setGeometry(10, 120, 100, 16);
        lblInfo->setText(QStringLiteral("说明"));
        txtName->setGeometry(120, 100, 100, 20);
        txtName->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        lstItems->setGeometry(230, 100, 60, 40);
        lsvContent->setGeometry(10, 140, 100, 50);
        filPicture->setGeometry(120, 140, 50, 50);
        rtbText->setGeometry(180, 140, 50, 50);
        rtbText->setPlainText(QStringLiteral("Hello"));
        rtbEmpty->setGeometry(240, 140, 50, 50);
        cmdGo->setGeometry(240, 40, 40, 20);
    }

    template <typename T> T *make(const char *name)
    {
        auto *w = new T(form.get());
        w->setObjectName(QLatin1String(name));
        return w;
    }
};

// Runs `act` on the popup menu or modal dialog once it is open and its own event loop runs (inside
// QMenu::exec or QDialog::exec), trying again on each turn of the event loop for a while. It acts on
// the second turn that finds the window open: the first may still be inside the window's showing.
inline void whenOpen(std::function<bool(QWidget *)> act, int tries = 400, QWidget *seen = nullptr)
{
    QTimer::singleShot(0, [act, tries, seen] {
        QWidget *open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (open && open == seen && act(open))
            return;
        if (tries > 0)
            whenOpen(act, tries - 1, open);
    });
}
