#include "frame/mdlFunctionSkin.h"

#include "platform/AppPath.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <future>
#include <vector>

namespace {
// The skin files every window reads: the background and caption tiles, the caption buttons.
const char *const kSkinFiles[] = { "Beauty.res", "Caption.res", "Window0.res", "Window1.res", "Window2.res",
    "Window3.res" };

// A skin file read ahead, with what it was when it was read.
struct PreparedSkinFile {
    QString path;
    QDateTime modified;
    qint64 size = 0;
    QImage image;
};

std::future<std::vector<PreparedSkinFile>> &preparation()
{
    static std::future<std::vector<PreparedSkinFile>> f;
    return f;
}

std::vector<PreparedSkinFile> &prepared()
{
    static std::vector<PreparedSkinFile> files;
    return files;
}

QImage readSkinImage(const QString &path)
{
    // The content decides the format: the files carry the extension .res whatever they hold.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// The picture read ahead for a file, taken once, and only while the file is as it was then.
std::optional<QImage> takePrepared(const QString &path, const QFileInfo &info)
{
    if (preparation().valid())
        prepared() = preparation().get();
    std::vector<PreparedSkinFile> &files = prepared();
    const auto it = std::find_if(files.begin(), files.end(), [&](const PreparedSkinFile &f) { return f.path == path; });
    if (it == files.end())
        return std::nullopt;
    PreparedSkinFile file = std::move(*it);
    files.erase(it);
    if (file.modified != info.lastModified() || file.size != info.size())
        return std::nullopt;
    return file.image;
}

// The picture of a skin file, or nothing when the file is missing, empty or not a picture.
std::optional<QPixmap> loadSkinFile(const QString &name)
{
    const QString path = AppPath::file(name);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return std::nullopt;
    const std::optional<QImage> ahead = takePrepared(path, info);
    const QImage image = ahead ? *ahead : readSkinImage(path);
    if (image.isNull())
        return std::nullopt;
    return QPixmap::fromImage(image);
}

// Tiles a picture from (0, 0) over an area, row by row; mode 1 stops after the first row.
template <typename Paint> void tile(const QPixmap &picture, QSize area, bool firstRowOnly, Paint paint)
{
    const int w = picture.width();
    const int h = picture.height();
    if (picture.isNull() || w <= 0 || h <= 0)
        return;
    for (int y = 0; y < area.height(); y += h) {
        for (int x = 0; x < area.width(); x += w)
            paint(picture, x, y);
        if (firstRowOnly)
            break;
    }
}

const char *const kSurfaceName = "tvFormSurface";
}

namespace mdlFunction {

QPixmap pictureOf(const QWidget *holder)
{
    if (auto *img = qobject_cast<const ImageBox *>(holder))
        return img->picture();
    if (auto *pic = qobject_cast<const PictureBox *>(holder))
        return pic->picture();
    if (auto *label = qobject_cast<const QLabel *>(holder))
        return label->pixmap();
    return {};
}

bool setPictureOf(QWidget *holder, const QPixmap &picture)
{
    if (auto *img = qobject_cast<ImageBox *>(holder)) {
        img->setPicture(picture);
        return true;
    }
    if (auto *pic = qobject_cast<PictureBox *>(holder)) {
        pic->setPicture(picture);
        return true;
    }
    if (auto *label = qobject_cast<QLabel *>(holder)) {
        label->setPixmap(picture);
        return true;
    }
    return false;
}

void PrepareSkinFiles()
{
    if (preparation().valid())
        return;
    QStringList paths;
    for (const char *name : kSkinFiles)
        paths << AppPath::file(QLatin1String(name));
    preparation() = std::async(std::launch::async, [paths] {
        std::vector<PreparedSkinFile> files;
        for (const QString &path : paths) {
            const QFileInfo info(path);
            if (info.isFile() && info.size() > 0)
                files.push_back({ path, info.lastModified(), info.size(), readSkinImage(path) });
        }
        return files;
    });
}

void ApplySkin(QWidget *frm)
{
    if (!frm)
        return;
    auto load = [&](QWidget *holder, const QString &file) {
        if (!holder)
            return;
        if (auto picture = loadSkinFile(file))
            setPictureOf(holder, *picture);
    };
    load(frm->findChild<QWidget *>(QStringLiteral("imgBack")), QStringLiteral("Beauty.res"));
    load(frm->findChild<QWidget *>(QStringLiteral("imgCaption")), QStringLiteral("Caption.res"));
    for (int i = 0; i <= 3; ++i)
        load(Controls::element(frm, QStringLiteral("picWindowState"), i),
            QStringLiteral("Window%1.res").arg(i));
}

void TileSkinPictures(QWidget *frm, int mode)
{
    if (!frm)
        return;
    if (const QWidget *caption = frm->findChild<QWidget *>(QStringLiteral("imgCaption"))) {
        const QPixmap tileCaption = pictureOf(caption);
        if (!tileCaption.isNull()) {
            FormSurface *face = FormSurface::of(frm);
            tile(tileCaption, frm->size(), mode == 1,
                [face](const QPixmap &p, int x, int y) { face->paintPicture(p, x, y); });
            frm->update();
        }
    }
    const QWidget *back = frm->findChild<QWidget *>(QStringLiteral("imgBack"));
    if (!back)
        return;
    const QPixmap tileBack = pictureOf(back);
    for (QWidget *c : Controls::controlsOf(frm)) {
        auto *pic = qobject_cast<PictureBox *>(c);
        if (!pic || !pic->autoRedraw() || pic->objectName() == QLatin1String("picLsvBg"))
            continue;
        tile(tileBack, pic->size(), false,
            [pic](const QPixmap &p, int x, int y) { pic->paintPicture(p, x, y); });
    }
}

}

FormSurface::FormSurface(QWidget *form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QLatin1String(kSurfaceName));
    form->installEventFilter(this);
}

FormSurface *FormSurface::of(QWidget *form)
{
    if (FormSurface *s = find(form))
        return s;
    return new FormSurface(form);
}

FormSurface *FormSurface::find(const QWidget *form)
{
    return form ? form->findChild<FormSurface *>(QLatin1String(kSurfaceName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void FormSurface::paintPicture(const QPixmap &picture, int x, int y)
{
    GrowKeptDrawing(m_drawing, m_form->size());
    if (m_drawing.isNull())
        return;
    QPainter p(&m_drawing);
    p.drawPixmap(x, y, picture);
}

void FormSurface::cls()
{
    if (!m_drawing.isNull())
        m_drawing.fill(Qt::transparent);
    m_form->update();
}

bool FormSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Paint && !m_drawing.isNull()) {
        QPainter p(m_form);
        p.drawImage(0, 0, m_drawing);
    }
    return false;
}
