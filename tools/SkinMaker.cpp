#include "SkinMaker.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// One colour scheme: the caption strip, the panels' background and the caption buttons.
struct Scheme {
    QString folder;
    QColor captionTop, captionBottom; // caption tile gradient
    QColor paper, grain; // background tile: base colour and its fine pattern
    QColor button, glyph, close; // caption buttons: face, symbol, face of the close button
    bool withRestoreButton = true;
};

// Light caption strips: the caption and message labels are dark blue unless the learner recolours them.
const Scheme kSchemes[] = {
    { QStringLiteral("Default"), QColor(0xE3, 0xEE, 0xFA), QColor(0xBF, 0xD5, 0xEF), QColor(0xF3, 0xF6, 0xFA),
        QColor(0xE2, 0xE9, 0xF2), QColor(0x6A, 0x93, 0xC6), Qt::white, QColor(0xC9, 0x50, 0x50) },
    { QStringLiteral("青竹"), QColor(0xE3, 0xF2, 0xDF), QColor(0xBF, 0xDD, 0xB7), QColor(0xF4, 0xF8, 0xF0),
        QColor(0xE3, 0xEE, 0xDA), QColor(0x5E, 0x9A, 0x6A), Qt::white, QColor(0xB8, 0x55, 0x3F) },
    { QStringLiteral("暮霞"), QColor(0xFC, 0xEA, 0xDD), QColor(0xF2, 0xC8, 0xAD), QColor(0xFC, 0xF5, 0xEE),
        QColor(0xF2, 0xE4, 0xD6), QColor(0xD0, 0x7A, 0x5C), Qt::white, QColor(0x9A, 0x35, 0x35) },
    { QStringLiteral("墨夜"), QColor(0xEC, 0xED, 0xF0), QColor(0xC6, 0xC9, 0xD0), QColor(0xF1, 0xF1, 0xF3),
        QColor(0xE0, 0xE1, 0xE5), QColor(0x55, 0x5A, 0x66), QColor(0xF4, 0xF4, 0xF4),
        QColor(0xB0, 0x3A, 0x48), false },
};

constexpr int kTile = 64;
constexpr int kCaptionHeight = 24;
constexpr int kButton = 20;

// A soft vertical gradient, light at both edges and darker below the middle; it repeats both ways.
QImage captionTile(const Scheme &s)
{
    QImage img(kTile, kCaptionHeight, QImage::Format_RGB32);
    QPainter p(&img);
    // Windows tile this picture over their whole face as well as along the caption: the gradient
    // ends where it begins, so rows of it meet without a seam.
    QLinearGradient g(0, 0, 0, kCaptionHeight);
    g.setColorAt(0, s.captionTop);
    g.setColorAt(0.55, s.captionBottom);
    g.setColorAt(1, s.captionTop);
    p.fillRect(img.rect(), g);
    return img;
}

// Paper with a fine diagonal weave and a little grain; its pattern meets itself at every edge.
QImage backgroundTile(const QColor &paper, const QColor &grain, quint32 seed)
{
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(paper);
    QPainter p(&img);
    p.setPen(QPen(grain, 1));
    for (int k = -kTile; k < kTile; k += 8) {
        p.drawLine(k, 0, k + kTile, kTile);
        p.drawLine(k + kTile, 0, k, kTile);
    }
    p.end();
    QRandomGenerator rng(seed);
    for (int i = 0; i < kTile * kTile / 6; ++i) {
        const int x = int(rng.bounded(kTile)), y = int(rng.bounded(kTile));
        const int d = int(rng.bounded(9)) - 4;
        const QColor c = img.pixelColor(x, y);
        img.setPixelColor(x, y,
            QColor(qBound(0, c.red() + d, 255), qBound(0, c.green() + d, 255), qBound(0, c.blue() + d, 255)));
    }
    return img;
}

// Dots on paper, for a background picture of few colours (a GIF).
QImage dotsTile(const QColor &paper, const QColor &dot)
{
    QImage img(kTile, kTile, QImage::Format_RGB32);
    img.fill(paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    for (int y = 0; y < kTile; y += 16)
        for (int x = (y / 16 % 2) * 8; x < kTile; x += 16)
            p.drawEllipse(QPointF(x + 4, y + 4), 2.2, 2.2);
    return img;
}

// A caption button: a rounded face with its symbol (0 minimise, 1 restore, 2 maximise, 3 close).
QImage buttonPicture(const Scheme &s, int index)
{
    QImage img(kButton, kButton, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = index == 3 ? s.close : s.button;
    QLinearGradient g(0, 0, 0, kButton);
    g.setColorAt(0, face.lighter(115));
    g.setColorAt(1, face.darker(110));
    p.setPen(QPen(face.darker(130), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, kButton - 1, kButton - 1), 4, 4);
    p.setPen(QPen(s.glyph, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0:
        p.drawLine(QPointF(6, 13.5), QPointF(14, 13.5));
        break;
    case 1:
        p.drawRect(QRectF(5.5, 8.5, 7, 6));
        p.drawPolyline(QPolygonF({ QPointF(8.5, 8.5), QPointF(8.5, 5.5), QPointF(14.5, 5.5),
            QPointF(14.5, 11.5), QPointF(12.5, 11.5) }));
        break;
    case 2:
        p.drawRect(QRectF(5.5, 5.5, 9, 9));
        p.drawLine(QPointF(5.5, 7), QPointF(14.5, 7));
        break;
    default:
        p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
        break;
    }
    p.end();
    // Flattened on the caption colour: the pictures are shown in boxes without transparency.
    QImage flat(img.size(), QImage::Format_RGB32);
    flat.fill(s.captionBottom);
    QPainter f(&flat);
    f.drawImage(0, 0, img);
    return flat;
}

bool save(const QImage &image, const QString &path, const char *format, QString *error)
{
    if (image.save(path, format, format == QByteArrayLiteral("JPG") ? 92 : -1))
        return true;
    *error = QStringLiteral("%1 cannot be written").arg(path);
    return false;
}

// Qt reads GIF files but does not write them: ImageMagick converts a PNG.
bool saveGif(const QImage &image, const QString &path, QString *error)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        *error = QStringLiteral("ImageMagick's convert is needed to write %1").arg(path);
        return false;
    }
    QTemporaryDir tmp;
    const QString png = tmp.filePath(QStringLiteral("picture.png"));
    if (!save(image, png, "PNG", error))
        return false;
    QProcess proc;
    proc.start(convert, { png, QStringLiteral("GIF:") + path });
    if (!proc.waitForFinished(60000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0
        || !QFile::exists(path)) {
        *error = QStringLiteral("convert could not write %1: %2")
                     .arg(path, QString::fromLocal8Bit(proc.readAllStandardError()));
        return false;
    }
    return true;
}

bool copyOver(const QString &from, const QString &to, QString *error)
{
    QFile::remove(to);
    if (QFile::copy(from, to))
        return true;
    *error = QStringLiteral("%1 cannot be copied to %2").arg(from, to);
    return false;
}

}

namespace SkinMaker {

QStringList skinNames()
{
    QStringList names;
    for (const Scheme &s : kSchemes)
        names << s.folder;
    return names;
}

QStringList backgroundNames()
{
    return { QStringLiteral("Default.jpg"), QStringLiteral("宣纸.jpg"), QStringLiteral("星点.gif") };
}

bool makeSkins(const QString &outFolder, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    const QDir out(outFolder);
    const QString skinFolder = out.filePath(QStringLiteral("Skin"));
    quint32 seed = 7;
    for (const Scheme &s : kSchemes) {
        const QDir dir(QDir(skinFolder).filePath(s.folder));
        if (!QDir().mkpath(dir.path())) {
            *error = QStringLiteral("%1 cannot be made").arg(dir.path());
            return false;
        }
        // The .res names say nothing of the format: Beauty is a JPEG, the others PNG files.
        if (!save(backgroundTile(s.paper, s.grain, seed++), dir.filePath(QStringLiteral("Beauty.res")), "JPG",
                error)
            || !save(captionTile(s), dir.filePath(QStringLiteral("Caption.res")), "PNG", error))
            return false;
        for (int i = 0; i < 4; ++i) {
            const QString file = dir.filePath(QStringLiteral("Window%1.res").arg(i));
            if (i == 1 && !s.withRestoreButton) {
                QFile::remove(file);
                continue;
            }
            if (!save(buttonPicture(s, i), file, "PNG", error))
                return false;
        }
    }
    const QDir skins(skinFolder);
    const Scheme &def = kSchemes[0];
    if (!save(backgroundTile(def.paper, def.grain, 7), skins.filePath(QStringLiteral("Default.jpg")), "JPG",
            error)
        || !save(backgroundTile(QColor(0xF4, 0xEE, 0xDC), QColor(0xE6, 0xDD, 0xC4), 99),
            skins.filePath(QStringLiteral("宣纸.jpg")), "JPG", error)
        || !saveGif(dotsTile(QColor(0xEA, 0xF2, 0xF0), QColor(0xB9, 0xD4, 0xCE)),
            skins.filePath(QStringLiteral("星点.gif")), error))
        return false;

    // The current skin of the installation is the default look.
    const QDir defaultSkin(skins.filePath(QStringLiteral("Default")));
    for (const QString &name : defaultSkin.entryList({ QStringLiteral("*.res") }, QDir::Files))
        if (!copyOver(defaultSkin.filePath(name), out.filePath(name), error))
            return false;
    return copyOver(
        skins.filePath(QStringLiteral("Default.jpg")), out.filePath(QStringLiteral("Beauty.res")), error);
}

}
