#include "platform/CodePage.h"

#include <QSysInfo>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace {

constexpr unsigned char kFirstLead = 0x81;

struct IconvClose {
    using pointer = iconv_t;
    void operator()(iconv_t cd) const
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};
using Iconv = std::unique_ptr<void, IconvClose>;

const char *utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// The two conversions, opened once per thread and reused for every call.
struct Converters {
    Iconv toGbk { iconv_open("CP936", utf16Name()) };
    Iconv fromGbk { iconv_open(utf16Name(), "CP936") };
    static bool valid(const Iconv &cd) { return cd.get() != reinterpret_cast<iconv_t>(-1); }
};

Converters &converters()
{
    thread_local Converters c;
    return c;
}

bool isAscii(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

bool isAscii(const char16_t *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// The converter's reading of a whole text: a character it cannot read becomes "?", and a byte from
// 0x81 on takes the next byte with it.
QString converted(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    Converters &c = converters();
    // Never more units than bytes: every character of the code page is in the BMP.
    QString out(n, Qt::Uninitialized);
    char *dst = reinterpret_cast<char *>(out.data());
    size_t dstLeft = 2 * n;
    auto *src = const_cast<char *>(bytes.data());
    size_t srcLeft = n;
    const bool ok = Converters::valid(c.fromGbk);
    if (ok)
        iconv(c.fromGbk.get(), nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
        if (ok && iconv(c.fromGbk.get(), &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (ok && errno == E2BIG)
            break;
        const auto lead = static_cast<unsigned char>(*src);
        const size_t skip = lead >= kFirstLead ? 2 : 1;
        if (skip > srcLeft)
            break; // a lead byte without its trail byte
        const char16_t mark = u'?';
        std::memcpy(dst, &mark, 2);
        dst += 2;
        dstLeft -= 2;
        src += skip;
        srcLeft -= skip;
    }
    out.truncate((dst - reinterpret_cast<char *>(out.data())) / 2);
    return out;
}

// Every pair of bytes from a lead byte (0x81 to 0xFF) on, as the converter reads it: one unit, or
// kUnread where the converter does not read the pair as one character, so the whole text goes to
// the converter instead. A lead byte's row is filled on the first text that needs it.
constexpr char16_t kUnread = 0xFFFF; // a non-character: no code page character becomes it
constexpr int kLeads = 256 - kFirstLead;

class PairTable {
public:
    const char16_t *row(unsigned lead)
    {
        const unsigned r = lead - kFirstLead;
        if (!m_ready[r].load(std::memory_order_acquire))
            fill(r);
        return m_units[r].data();
    }

private:
    void fill(unsigned r)
    {
        std::lock_guard guard(m_lock);
        if (m_ready[r].load(std::memory_order_relaxed))
            return;
        auto &units = m_units[r];
        units.fill(kUnread);
        iconv_t cd = converters().fromGbk.get();
        if (Converters::valid(converters().fromGbk))
            for (int trail = 0; trail < 256; ++trail) {
                char in[2] = { static_cast<char>(r + kFirstLead), static_cast<char>(trail) };
                char16_t out[2];
                char *src = in;
                auto *dst = reinterpret_cast<char *>(out);
                size_t srcLeft = 2, dstLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                const size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
                if (result != size_t(-1) && srcLeft == 0 && dstLeft == sizeof out - 2)
                    units[trail] = out[0];
                else if (result == size_t(-1) && errno == EILSEQ && srcLeft == 2)
                    units[trail] = u'?';
            }
        m_ready[r].store(true, std::memory_order_release);
    }

    std::mutex m_lock;
    std::array<std::atomic<bool>, kLeads> m_ready {};
    std::array<std::array<char16_t, 256>, kLeads> m_units {};
};

PairTable &pairTable()
{
    static PairTable table;
    return table;
}

}

namespace CodePage {

QByteArray fromUnicode(QStringView text)
{
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    if (isAscii(units, n)) {
        QByteArray out(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i)
            out[i] = static_cast<char>(units[i]);
        return out;
    }

    Converters &c = converters();
    QByteArray out(2 * n, Qt::Uninitialized);
    char *dst = out.data();
    size_t dstLeft = out.size();
    if (!Converters::valid(c.toGbk)) {
        out.fill('?', n);
        return out;
    }
    iconv(c.toGbk.get(), nullptr, nullptr, nullptr, nullptr);
    auto *src = const_cast<char *>(reinterpret_cast<const char *>(units));
    size_t srcLeft = 2 * n;
    while (srcLeft > 0) {
        if (iconv(c.toGbk.get(), &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG || dstLeft == 0)
            break; // cannot happen: two bytes per unit is the most the code page takes
        // A character without a code (or a broken surrogate): one "?" for it.
        *dst++ = '?';
        --dstLeft;
        const char16_t unit = *reinterpret_cast<const char16_t *>(src);
        size_t skip = 2;
        if (QChar::isHighSurrogate(unit) && srcLeft >= 4
            && QChar::isLowSurrogate(*reinterpret_cast<const char16_t *>(src + 2)))
            skip = 4;
        if (errno == EINVAL || skip > srcLeft)
            break;
        src += skip;
        srcLeft -= skip;
    }
    out.truncate(dst - out.data());
    return out;
}

QString toUnicode(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    if (isAscii(bytes.data(), n))
        return QString::fromLatin1(bytes.data(), n);
    PairTable &table = pairTable();
    QString out(n, Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype written = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned lead = p[i];
        if (lead < 0x80) {
            dst[written++] = char16_t(lead);
            ++i;
            continue;
        }
        if (lead < kFirstLead)
            return converted(bytes);
        if (i + 1 == n)
            break; // a lead byte without its trail byte
        const char16_t unit = table.row(lead)[p[i + 1]];
        if (unit == kUnread)
            return converted(bytes);
        dst[written++] = unit;
        i += 2;
    }
    out.truncate(written);
    return out;
}

}
