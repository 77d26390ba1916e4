#include "frame/mdlIniFile.h"

#include "platform/AppPath.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"
#include "platform/PrivateProfile.h"
#include "platform/RowBands.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>
#include <optional>

namespace {
using Controls::Kind;
using Controls::VbColour;

const QString kColour = QStringLiteral("COLOUR");
const QString kFont = QStringLiteral("FONT");
const QString kSkinSection = QStringLiteral("COLOURfrmSkin");
constexpr VbColour kCaptionDefault = 0xC00000;
constexpr VbColour kPictureForeDefault = 0xECFFFD;
constexpr VbColour kPictureFillDefault = 0xFFFFFF;
// The rich-text box's own record of the colour given to its text, so that a system colour keeps
// its value from load to save.
const char *const kRtbColourProperty = "tvTextColour";

bool hasFont(Kind k)
{
    return k == Kind::TextBox || k == Kind::ListBox || k == Kind::ListView || k == Kind::RichTextBox;
}

bool hasTextAndBack(Kind k)
{
    return k == Kind::Label || k == Kind::TextBox || k == Kind::ListBox || k == Kind::ListView
        || k == Kind::FileList;
}

bool isCaptionOrMessage(const QWidget *c)
{
    return c->objectName() == QLatin1String("lblCaption") || c->objectName() == QLatin1String("lblMessage");
}

double pointSize(const QFont &f)
{
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() > 0 ? f.pixelSize() * 72.0 / 96.0 : 9.0;
}

// A colour of the settings file: the key's default when it is missing, nothing when the stored text
// is no number at all, so that the control keeps the colour it has (as it does for a number that
// names no colour) instead of turning black.
std::optional<VbColour> storedColour(const QString &section, const QString &key, VbColour defaultValue)
{
    const int value = mdlIniFile::ReadIniInt(section, key, defaultValue);
    if (value != 0)
        return value;
    // 0 is black, or what the reading gives for a text that does not begin with a number.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]"));
    const QString text = PrivateProfile::getString(section, key, QString(), 256, mdlIniFile::IniFilePath());
    if (!text.isEmpty() && !number.match(text).hasMatch())
        return std::nullopt;
    return value;
}

// The font of the settings file, or the current one where the file holds no usable font.
QFont storedFont(const QString &section, const QString &key, const QFont &current)
{
    QFont f = current;
    const QString name = mdlIniFile::ReadIniString(
        section, key + QLatin1String("_NAME"), current.family() + QLatin1Char('?'));
    if (!name.isEmpty() && name != current.family() && QFontDatabase::hasFamily(name))
        f.setFamily(name);
    const int size = mdlIniFile::ReadIniInt(
        section, key + QLatin1String("_SIZE"), int(std::nearbyint(pointSize(current))));
    if (size > 0 && size <= 400)
        f.setPointSize(size);
    return f;
}

}

namespace mdlIniFile {

void ApplyToWholeText(QTextEdit *rtb, const QString &temporary, const QTextCharFormat &format)
{
    const bool empty = rtb->document()->isEmpty();
    if (empty)
        rtb->setPlainText(temporary);
    QTextCursor c(rtb->document());
    c.select(QTextCursor::Document);
    c.mergeCharFormat(format);
    if (empty) {
        c.removeSelectedText();
        c.mergeBlockCharFormat(format);
        QTextCursor at(rtb->document());
        at.mergeBlockCharFormat(format);
        rtb->setTextCursor(at);
        rtb->mergeCurrentCharFormat(format);
        // The temporary text was never the learner's: undo does not bring it back.
        rtb->document()->clearUndoRedoStacks();
    }
}

}

namespace {

// The colour of a rich-text box's text: that of the first selected character, or of the character
// at the caret when nothing is selected.
QColor selectionColour(const QTextEdit *rtb)
{
    QTextCursor c = rtb->textCursor();
    QTextCharFormat f;
    if (c.hasSelection()) {
        QTextCursor first(rtb->document());
        first.setPosition(c.selectionStart());
        first.movePosition(QTextCursor::NextCharacter);
        f = first.charFormat();
    } else if (c.position() == 0 && !rtb->document()->isEmpty()) {
        // At the start the caret takes the look of the character after it.
        QTextCursor next(rtb->document());
        next.movePosition(QTextCursor::NextCharacter);
        f = next.charFormat();
    } else {
        f = c.charFormat();
    }
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        return f.foreground().color();
    return rtb->palette().color(QPalette::Active, QPalette::Text);
}

VbColour rtbTextColour(const QTextEdit *rtb)
{
    const QColor shown = selectionColour(rtb);
    const QVariant kept = rtb->property(kRtbColourProperty);
    if (kept.isValid()) {
        const auto value = VbColour(kept.toInt());
        if (auto c = Controls::toQColor(value); c && c->rgb() == shown.rgb())
            return value;
    }
    return Controls::fromQColor(shown);
}

void applyRtbColour(QTextEdit *rtb, VbColour value, const QString &temporary)
{
    const auto colour = Controls::toQColor(value);
    if (!colour)
        return;
    QTextCharFormat f;
    f.setForeground(*colour);
    mdlIniFile::ApplyToWholeText(rtb, temporary, f);
    rtb->setProperty(kRtbColourProperty, value);
}

void applyRtbFont(QTextEdit *rtb, const QFont &font)
{
    rtb->setFont(font);
    QTextCharFormat f;
    f.setFontFamilies({ font.family() });
    f.setFontPointSize(font.pointSizeF());
    mdlIniFile::ApplyToWholeText(rtb, QStringLiteral("set font"), f);
}

// The values of one save, written with one rewrite of the file.
struct Pending {
    QList<PrivateProfile::Entry> entries;
    void value(const QString &section, const QString &key, const QString &v)
    {
        entries.append({ section, key, v + QLatin1Char('?') });
    }
    void colour(const QString &section, const QString &key, VbColour c)
    {
        value(section, key, QString::number(c));
    }
};
}

namespace mdlIniFile {

QString IniFilePath()
{
    return AppPath::file(QStringLiteral("\\tq4815.dat"));
}

int WriteIniValue(const QString &section, const QString &key, const QString &value)
{
    return PrivateProfile::writeString(section, key, value + QLatin1Char('?'), IniFilePath()) ? 1 : 0;
}

int ReadIniInt(const QString &section, const QString &key, int defaultValue)
{
    return PrivateProfile::getInt(section, key, defaultValue, IniFilePath());
}

QString ReadIniString(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString v = PrivateProfile::getString(section, key, defaultValue, 255, IniFilePath());
    const int mark = v.indexOf(QLatin1Char('?'));
    return mark < 0 ? QString() : v.left(mark);
}

void ApplyIniLook(QWidget *frm)
{
    if (!frm)
        return;
    const QString colourSection = kColour + frm->objectName();
    const QString fontSection = kFont + frm->objectName();
    PictureBox *bands = nullptr;
    QList<QAbstractItemView *> listViews;
    for (QWidget *c : Controls::controlsOf(frm)) {
        const QString key = Controls::controlKey(c);
        const Kind kind = Controls::kindOf(c);
        const QString fore = key + QLatin1String("_FONT");
        const QString back = key + QLatin1String("_BACK");
        if (kind == Kind::RichTextBox) {
            auto *rtb = static_cast<QTextEdit *>(c);
            applyRtbFont(rtb, storedFont(fontSection, key, rtb->font()));
            if (const auto colour = storedColour(colourSection, fore, Controls::vbWindowText))
                applyRtbColour(rtb, *colour, QStringLiteral("set colour"));
            if (const auto colour = storedColour(colourSection, back, Controls::vbWindowBackground))
                Controls::setBackColour(c, *colour);
            continue;
        }
        if (hasFont(kind))
            c->setFont(storedFont(fontSection, key, c->font()));
        if (hasTextAndBack(kind)) {
            if (isCaptionOrMessage(c)) {
                if (const auto colour = storedColour(kSkinSection, fore, kCaptionDefault))
                    Controls::setForeColour(c, *colour);
            } else {
                if (const auto colour = storedColour(colourSection, fore, Controls::vbWindowText))
                    Controls::setForeColour(c, *colour);
                if (const auto colour = storedColour(colourSection, back, Controls::vbWindowBackground))
                    Controls::setBackColour(c, *colour);
            }
        }
        if (kind == Kind::ListView)
            listViews << static_cast<QAbstractItemView *>(c);
        if (kind == Kind::PictureBox) {
            auto *pic = static_cast<PictureBox *>(c);
            if (const auto colour = storedColour(colourSection, back, Controls::vbWindowBackground))
                pic->setBackColour(*colour);
            if (const auto colour = storedColour(colourSection, key + QLatin1String("_FORE"), kPictureForeDefault))
                pic->setForeColour(*colour);
            if (const auto colour = storedColour(colourSection, key + QLatin1String("_FILL"), kPictureFillDefault))
                pic->setFillColour(*colour);
            if (c->objectName() == QLatin1String("picLsvBg"))
                bands = pic;
        }
    }
    if (bands)
        for (QAbstractItemView *view : listViews)
            RowBands::attach(view, bands);
}

void SaveIniLook(QWidget *frm)
{
    if (!frm)
        return;
    const QString colourSection = kColour + frm->objectName();
    const QString fontSection = kFont + frm->objectName();
    Pending out;
    for (QWidget *c : Controls::controlsOf(frm)) {
        const QString key = Controls::controlKey(c);
        const Kind kind = Controls::kindOf(c);
        if (hasTextAndBack(kind)) {
            out.colour(colourSection, key + QLatin1String("_FONT"), Controls::foreColour(c));
            out.colour(colourSection, key + QLatin1String("_BACK"), Controls::backColour(c));
        } else if (kind == Kind::PictureBox) {
            auto *pic = static_cast<PictureBox *>(c);
            out.colour(colourSection, key + QLatin1String("_BACK"), pic->backColour());
            out.colour(colourSection, key + QLatin1String("_FORE"), pic->foreColour());
            out.colour(colourSection, key + QLatin1String("_FILL"), pic->fillColour());
        } else if (kind == Kind::RichTextBox) {
            out.colour(
                colourSection, key + QLatin1String("_FONT"), rtbTextColour(static_cast<QTextEdit *>(c)));
            out.colour(colourSection, key + QLatin1String("_BACK"), Controls::backColour(c));
        }
        if (hasFont(kind)) {
            out.value(fontSection, key + QLatin1String("_NAME"), c->font().family());
            out.value(fontSection, key + QLatin1String("_SIZE"), QString::number(pointSize(c->font())));
        }
    }
    if (!out.entries.isEmpty())
        PrivateProfile::writeStrings(out.entries, IniFilePath());
}

}
