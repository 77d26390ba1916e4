#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <future>

namespace {
// Each group: the names windows use, and the installed families that draw them, best first.
struct Group {
    QStringList names;
    QStringList installed;
};

const QStringList kSerif = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                            QStringLiteral("Noto Sans CJK SC")};
const QStringList kSans = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                           QStringLiteral("Noto Serif CJK SC")};
const QStringList kLatinSans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                                QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
const QStringList kLatinSerif = {QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif"),
                                 QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
const QStringList kMono = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
                           QStringLiteral("WenQuanYi Zen Hei Mono")};

const std::vector<Group> &groups()
{
    static const std::vector<Group> g = {
        {{QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
          QStringLiteral("仿宋"), QStringLiteral("仿宋_GB2312"), QStringLiteral("FangSong"),
          QStringLiteral("FangSong_GB2312"), QStringLiteral("楷体"), QStringLiteral("楷体_GB2312"),
          QStringLiteral("KaiTi"), QStringLiteral("KaiTi_GB2312"), QStringLiteral("隶书"), QStringLiteral("LiSu")},
         kSerif},
        {{QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
          QStringLiteral("幼圆"), QStringLiteral("YouYuan"), QStringLiteral("华文细黑"), QStringLiteral("STXihei")},
         kSans},
        {{QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
          QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Arial"),
          QStringLiteral("Verdana"), QStringLiteral("System"), QStringLiteral("Segoe UI")},
         kLatinSans},
        {{QStringLiteral("Times New Roman"), QStringLiteral("MS Serif"), QStringLiteral("Georgia")}, kLatinSerif},
        {{QStringLiteral("Courier New"), QStringLiteral("Courier"), QStringLiteral("Fixedsys"),
          QStringLiteral("Lucida Console")},
         kMono},
    };
    return g;
}

QStringList installedOf(const QStringList &candidates, const QStringList &families)
{
    QStringList out;
    for (const QString &c : candidates)
        if (families.contains(c, Qt::CaseInsensitive))
            out << c;
    return out;
}

// The installed families of each group, looked up in the font database once: windows ask for
// fonts by the hundred while they are built. (The program adds no fonts of its own while it runs;
// before there is a font database, nothing is kept.)
std::vector<QStringList> installedOfGroups()
{
    static std::vector<QStringList> kept;
    if (!kept.empty())
        return kept;
    const QStringList families = QFontDatabase::families();
    std::vector<QStringList> found;
    for (const Group &g : groups())
        found.push_back(installedOf(g.installed, families));
    if (!families.isEmpty())
        kept = found;
    return found;
}

std::future<void> &preparation()
{
    static std::future<void> f;
    return f;
}
}

namespace Fonts {

void prepare()
{
    if (preparation().valid())
        return;
    preparation() = std::async(std::launch::async, [] { FcInit(); });
}

QStringList substitutes(const QString &family)
{
    const std::vector<Group> &all = groups();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].names.contains(family, Qt::CaseInsensitive))
            return installedOfGroups()[i];
    return {};
}

void install()
{
    if (preparation().valid())
        preparation().wait();
    const std::vector<QStringList> installedOf = installedOfGroups();
    for (std::size_t i = 0; i < groups().size(); ++i) {
        const Group &g = groups()[i];
        const QStringList &installed = installedOf[i];
        if (installed.isEmpty())
            continue;
        for (const QString &name : g.names) {
            QFont::removeSubstitutions(name);
            QFont::insertSubstitutions(name, installed);
        }
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Controls without a font of their own take the face the windows are set in, 宋体 at the
        // usual 9 points, as Chinese desktops give them. (Every line edit lays its text out once in
        // the default font before it takes its own, so one face serves both at start-up.)
        QApplication::setFont(font(QStringLiteral("宋体"), 9));
    }
}

QFont font(const QString &family, double pointSize, bool bold)
{
    QFont f(family);
    const QStringList subs = substitutes(family);
    if (!subs.isEmpty())
        f.setFamilies(QStringList{family} + subs);
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

}
