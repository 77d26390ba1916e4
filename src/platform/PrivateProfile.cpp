#include "platform/PrivateProfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <optional>

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};
using Iconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// Converts through iconv; an input byte that cannot be converted becomes "?" and is skipped.
QByteArray convert(const char *to, const char *from, const QByteArray &in, const QByteArray &bad)
{
    Iconv cd(iconv_open(to, from));
    if (cd.get() == iconv_t(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t left = size_t(in.size());
    char buffer[1024];
    while (left > 0) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd.get(), &src, &left, &dst, &room);
        out.append(buffer, qsizetype(dst - buffer));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or cut sequence: mark it and go on after its first byte (or code unit).
            out.append(bad);
            ++src;
            --left;
        }
    }
    return out;
}

struct Parsed {
    QList<QByteArray> lines; // without line ends
};

struct CacheEntry {
    QDateTime modified;
    qint64 size = -1;
    Parsed parsed;
};

QHash<QString, CacheEntry> &cache()
{
    static QHash<QString, CacheEntry> c;
    return c;
}

// The file's lines, read again only when the file has changed since the last read.
const Parsed *load(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) {
        cache().remove(file);
        return nullptr;
    }
    auto it = cache().find(file);
    if (it != cache().end() && it->modified == info.lastModified() && it->size == info.size())
        return &it->parsed;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    CacheEntry entry;
    entry.modified = info.lastModified();
    entry.size = info.size();
    const QByteArray all = f.readAll();
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        entry.parsed.lines << line;
    }
    if (!entry.parsed.lines.isEmpty() && entry.parsed.lines.last().isEmpty())
        entry.parsed.lines.removeLast();
    return &cache().insert(file, entry)->parsed;
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const int close = t.indexOf(']');
    const QByteArray name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return PrivateProfile::fromCodePage936(name.trimmed());
}

// The key and raw value of a "key=value" line, or nothing.
std::optional<std::pair<QString, QByteArray>> entryOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return std::nullopt;
    const int eq = t.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return std::make_pair(PrivateProfile::fromCodePage936(t.left(eq).trimmed()), t.mid(eq + 1).trimmed());
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The raw value of the key, or nothing.
std::optional<QByteArray> find(const Parsed &p, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QByteArray &line : p.lines) {
        if (auto s = sectionOf(line)) {
            inSection = same(*s, section);
            continue;
        }
        if (!inSection)
            continue;
        if (auto e = entryOf(line); e && same(e->first, key)) {
            QByteArray v = e->second;
            if (v.size() >= 2
                && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return std::nullopt;
}

// Cuts bytes of code page 936 to at most max bytes without splitting a double-byte character.
QByteArray cut(const QByteArray &bytes, int max)
{
    if (bytes.size() <= max)
        return bytes;
    int i = 0;
    while (i < max) {
        const auto b = uchar(bytes[i]);
        const int width = (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + width > max)
            break;
        i += width;
    }
    return bytes.left(i);
}

}

namespace PrivateProfile {

QByteArray toCodePage936(const QString &text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLatin1();
    return convert("GBK", "UTF-8", text.toUtf8(), QByteArrayLiteral("?"));
}

QString fromCodePage936(const QByteArray &bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes, QByteArrayLiteral("?")));
}

QString getString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize,
    const QString &file)
{
    const int max = std::max(0, bufferSize - 1);
    auto fallback = [&] { return fromCodePage936(cut(toCodePage936(defaultValue), max)); };
    const Parsed *p = load(file);
    if (!p)
        return fallback();
    const auto v = find(*p, section, key);
    if (!v)
        return fallback();
    return fromCodePage936(cut(*v, max));
}

int getInt(const QString &section, const QString &key, int defaultValue, const QString &file)
{
    const Parsed *p = load(file);
    if (!p)
        return defaultValue;
    const auto v = find(*p, section, key);
    if (!v || v->isEmpty())
        return defaultValue;
    const QByteArray &s = *v;
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    quint32 n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        n = n * 10u + quint32(s[i] - '0');
    return negative ? int(0u - n) : int(n);
}

namespace {
// Puts key=value into the lines of a file, as one write of the system function does.
void applyEntry(QList<QByteArray> &lines, const QString &section, const QString &key, const QString &value)
{
    const QByteArray entry = PrivateProfile::toCodePage936(key) + '=' + PrivateProfile::toCodePage936(value);
    int sectionLine = -1;
    int lastInSection = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (auto s = sectionOf(lines[i])) {
            if (inSection)
                break;
            inSection = same(*s, section);
            if (inSection)
                sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
        if (auto e = entryOf(lines[i]); e && same(e->first, key)) {
            lines[i] = entry;
            return;
        }
    }
    if (sectionLine < 0)
        lines << '[' + PrivateProfile::toCodePage936(section) + ']' << entry;
    else
        lines.insert(lastInSection + 1, entry);
}
}

bool writeString(const QString &section, const QString &key, const QString &value, const QString &file)
{
    return writeStrings({ { section, key, value } }, file);
}

bool writeStrings(const QList<Entry> &entries, const QString &file)
{
    if (file.isEmpty())
        return false;
    for (const Entry &e : entries)
        if (e.section.isEmpty() || e.key.isEmpty())
            return false;
    QList<QByteArray> lines;
    if (const Parsed *p = load(file))
        lines = p->lines;
    else if (QFileInfo::exists(file))
        return false;
    for (const Entry &e : entries)
        applyEntry(lines, e.section, e.key, e.value);

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &line : lines) {
        out.write(line);
        out.write("\r\n", 2);
    }
    if (!out.commit())
        return false;
    cache().remove(file);
    return true;
}

}
