/*
 * Answers questions about a window's widgets that Qt does not answer directly: their kind, array
 * index and numeric colour value. Index and colour values live in dynamic properties on the widget
 * itself, so these functions hold no state of their own. A colour call goes to PictureBox's own
 * methods when the control is one; for the rest kindOf() and rolesOf() choose the palette role,
 * and toQColor() turns the value into the colour shown. The naming calls build on the same split
 * of names such as "name(3)".
 */
#include "platform/Controls.h"

#include "platform/FileListBox.h"
#include "platform/PictureBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace {
const char *const kIndexProperty = "index";
const char *const kForeProperty = "tvForeColour";
const char *const kBackProperty = "tvBackColour";

void collect(const QObject *parent, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // A separate top-level window is left out together with everything inside it, and so are
        // the "qt_" parts below; a widget without a name is only left out itself, since its
        // children may still be controls.
        if (!w || w->isWindow())
            continue;
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("qt_")))
            continue;
        if (!name.isEmpty())
            out << w;
        // Another window docked inside this one keeps its controls to itself.
        if (name.startsWith(QLatin1String("frm")))
            continue;
        collect(w, out);
    }
}

// The palette roles that carry a kind's text colour and background.
std::pair<QPalette::ColorRole, QPalette::ColorRole> rolesOf(Controls::Kind kind)
{
    if (kind == Controls::Kind::Label)
        return { QPalette::WindowText, QPalette::Window };
    if (kind == Controls::Kind::Other)
        return { QPalette::ButtonText, QPalette::Button };
    return { QPalette::Text, QPalette::Base };
}

bool hasColours(Controls::Kind kind)
{
    using K = Controls::Kind;
    switch (kind) {
    case K::Label:
    case K::TextBox:
    case K::ListBox:
    case K::ListView:
    case K::FileList:
    case K::RichTextBox:
        return true;
    default:
        return false;
    }
}

Controls::VbColour readColour(const QWidget *control, QPalette::ColorRole role, const char *property)
{
    const QColor shown = control->palette().color(QPalette::Active, role);
    const QVariant kept = control->property(property);
    // The property keeps the value as it was set, such as 0x80000005, which the palette's plain
    // RGB cannot give back. It counts only while its colour still matches the one shown; once the
    // palette has been changed by other means, the shown colour wins.
    if (kept.isValid()) {
        const auto value = Controls::VbColour(kept.toInt());
        const auto colour = Controls::toQColor(value);
        if (colour && colour->rgb() == shown.rgb())
            return value;
    }
    return Controls::fromQColor(shown);
}

bool writeColour(QWidget *control, QPalette::ColorRole role, const char *property, Controls::VbColour value)
{
    const auto colour = Controls::toQColor(value);
    if (!colour)
        return false;
    QPalette pal = control->palette();
    pal.setColor(QPalette::Active, role, *colour);
    pal.setColor(QPalette::Inactive, role, *colour);
    // Only backgrounds are set for the disabled state too. A text role keeps its disabled colour,
    // so a disabled control still looks disabled.
    if (role == QPalette::Base || role == QPalette::Window)
        pal.setColor(QPalette::Disabled, role, *colour);
    control->setPalette(pal);
    control->setProperty(property, value);
    control->update();
    return true;
}
}

namespace Controls {

Kind kindOf(const QWidget *control)
{
    if (!control)
        return Kind::Other;
    if (qobject_cast<const DirListBox *>(control))
        return Kind::DirList;
    // FileListBox is a QListWidget and so also a QListView; tested after that class, it would be
    // reported as a ListBox.
    if (qobject_cast<const FileListBox *>(control))
        return Kind::FileList;
    if (qobject_cast<const PictureBox *>(control))
        return Kind::PictureBox;
    if (qobject_cast<const ImageBox *>(control))
        return Kind::Image;
    if (qobject_cast<const QTextEdit *>(control))
        return Kind::RichTextBox;
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control))
        return Kind::TextBox;
    if (qobject_cast<const QTreeView *>(control) || qobject_cast<const QTableView *>(control))
        return Kind::ListView;
    if (qobject_cast<const QListView *>(control))
        return Kind::ListBox;
    if (qobject_cast<const QLabel *>(control))
        return Kind::Label;
    return Kind::Other;
}

QList<QWidget *> controlsOf(const QWidget *form)
{
    QList<QWidget *> out;
    if (form)
        collect(form, out);
    return out;
}

QWidget *formOf(const QWidget *control)
{
    if (!control)
        return nullptr;
    // The search starts at the parent, so a docked "frm" widget yields the window around it and
    // not itself. Without a parent the loop does not run and the control is its own form.
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("frm")) || w->isWindow())
            return w;
    return const_cast<QWidget *>(control);
}

bool ownEnabled(const QWidget *control)
{
    // Qt sets this attribute when the widget itself was disabled by a call; a child that is
    // disabled only through its parent does not carry it.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

bool isFunctionKeyCommand(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & Qt::AltModifier);
}

void setIndex(QWidget *control, int index)
{
    control->setProperty(kIndexProperty, index);
}

namespace {
// "name(3)" as the name and the index.
std::optional<std::pair<QString, int>> splitIndexedName(const QString &name)
{
    if (!name.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const int open = name.lastIndexOf(QLatin1Char('('));
    // A name that begins with the bracket has no array name before it and is refused. For
    // "name(3)" the size is 7 and open is 4, so mid(5, 1) takes "3".
    if (open <= 0)
        return std::nullopt;
    bool ok = false;
    const int i = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
    if (!ok || i < 0)
        return std::nullopt;
    return std::make_pair(name.left(open), i);
}
}

std::optional<int> indexOf(const QWidget *control)
{
    const QVariant v = control->property(kIndexProperty);
    // The property takes precedence over the name. When it is set but is no number, the control
    // has no index, even if its name ends in one; nameOf() follows the same precedence and then
    // leaves the name whole.
    if (!v.isValid()) {
        if (auto split = splitIndexedName(control->objectName()))
            return split->second;
        return std::nullopt;
    }
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

QString nameOf(const QWidget *control)
{
    if (!control->property(kIndexProperty).isValid())
        if (auto split = splitIndexedName(control->objectName()))
            return split->first;
    return control->objectName();
}

QWidget *element(const QWidget *form, const QString &name, int index)
{
    if (!form)
        return nullptr;
    // The search covers all descendants, and elements of an array share one objectName, so the
    // index has to tell them apart. The "name(3)" spelling is tried only when no element matches
    // this way.
    const auto found = form->findChildren<QWidget *>(name);
    for (QWidget *w : found)
        if (indexOf(w) == index)
            return w;
    return form->findChild<QWidget *>(name + QStringLiteral("(%1)").arg(index));
}

QString controlKey(const QWidget *control)
{
    const auto i = indexOf(control);
    return i ? nameOf(control) + QLatin1Char('_') + QString::number(*i) : control->objectName();
}

std::optional<QColor> toQColor(VbColour value)
{
    // Taken as unsigned so that the high bit can be tested as a plain flag and the shifts below
    // bring in no sign bits.
    const auto u = quint32(value);
    if (u & 0x80000000u) {
        // Bits 8 to 30 must be clear in a system colour. 0x8000000F passes and gives index 15, the
        // Button role; 0x80000100 is refused instead of being read as index 0.
        if (u & 0x7FFFFF00u)
            return std::nullopt;
        const QPalette pal = QApplication::palette();
        using R = QPalette::ColorRole;
        auto c = [&](R role, QPalette::ColorGroup group = QPalette::Active) {
            return std::optional<QColor>(pal.color(group, role));
        };
        switch (u & 0xFF) {
        case 0:
            return c(R::Mid);
        case 1:
            return c(R::Dark);
        case 2:
            return c(R::Highlight);
        case 3:
            return c(R::Mid);
        case 4:
            return c(R::Window);
        case 5:
            return c(R::Base);
        case 6:
            return c(R::Shadow);
        case 7:
            return c(R::WindowText);
        case 8:
            return c(R::Text);
        case 9:
            return c(R::HighlightedText);
        case 10:
            return c(R::Window);
        case 11:
            return c(R::Window);
        case 12:
            return c(R::Dark);
        case 13:
            return c(R::Highlight);
        case 14:
            return c(R::HighlightedText);
        case 15:
            return c(R::Button);
        case 16:
            return c(R::Mid);
        case 17:
            return c(R::Text, QPalette::Disabled);
        case 18:
            return c(R::ButtonText);
        case 19:
            return c(R::WindowText, QPalette::Disabled);
        case 20:
            return c(R::Light);
        case 21:
            return c(R::Shadow);
        case 22:
            return c(R::Midlight);
        case 23:
            return c(R::ToolTipText);
        case 24:
            return c(R::ToolTipBase);
        case 26:
            return c(R::Link);
        case 27:
            return c(R::Highlight);
        case 28:
            return c(R::Mid);
        case 29:
            return c(R::Highlight);
        case 30:
            return c(R::Window);
        default:
            return std::nullopt;
        }
    }
    if (u > 0xFFFFFFu)
        return std::nullopt;
    // Red sits in the lowest byte, the reverse of QRgb: 0x00FF8000 gives red 0, green 128 and blue
    // 255.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

VbColour fromQColor(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    // The inverse of the plain colour case above; alpha is dropped. Red 255, green 128, blue 0
    // becomes 0x000080FF. The result is never a system colour, which is why readColour() prefers
    // the kept value.
    return VbColour(quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16));
}

VbColour foreColour(const QWidget *control)
{
    if (auto *pic = qobject_cast<const PictureBox *>(control))
        return pic->foreColour();
    return readColour(control, rolesOf(kindOf(control)).first, kForeProperty);
}

bool setForeColour(QWidget *control, VbColour value)
{
    if (auto *pic = qobject_cast<PictureBox *>(control))
        return pic->setForeColour(value);
    const Kind kind = kindOf(control);
    // Kind::Other passes although hasColours() denies it, so buttons and the like can be coloured
    // through their button roles. What is refused here is DirList and Image.
    if (!hasColours(kind) && kind != Kind::Other)
        return false;
    return writeColour(control, rolesOf(kind).first, kForeProperty, value);
}

VbColour backColour(const QWidget *control)
{
    if (auto *pic = qobject_cast<const PictureBox *>(control))
        return pic->backColour();
    return readColour(control, rolesOf(kindOf(control)).second, kBackProperty);
}

bool setBackColour(QWidget *control, VbColour value)
{
    if (auto *pic = qobject_cast<PictureBox *>(control))
        return pic->setBackColour(value);
    const Kind kind = kindOf(control);
    if (!hasColours(kind) && kind != Kind::Other)
        return false;
    return writeColour(control, rolesOf(kind).second, kBackProperty, value);
}

bool moveEventFilter(QObject *filter, QPointer<QWidget> &watched, QWidget *next)
{
    if (watched == next)
        return false;
    // A watched widget that has been destroyed reads as null through the QPointer, so there is no
    // filter left to remove. The old filter goes before the new one is installed, which keeps the
    // filter on one widget at a time.
    if (watched)
        watched->removeEventFilter(filter);
    watched = next;
    if (next)
        next->installEventFilter(filter);
    return true;
}

}
