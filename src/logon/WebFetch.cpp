/*
 * Polls for two web texts, the announcement and the version page, and stores their results in
 * globals. Start enables two independent timers; a tick starts its request when none is running
 * and its address is valid. The completion of a request stops its timer, passes a successful body
 * to WebFetchText and emits the signal. Stop ends both polls and cancels what is under way.
 */
#include "logon/WebFetch.h"

#include "frame/mdlEncrypt.h"
#include "frame/mdlLessonModule.h"
#include "frame/mdlMain.h"
#include "platform/Clock.h"
#include "platform/HttpFetch.h"
#include "platform/InstallationSettings.h"

#include <QRegularExpression>

namespace {
constexpr int kPollMs = 500;

// Only a successful answer carries the text asked for; an error page is neither an announcement
// nor a version page.
bool isSuccess(int httpStatus)
{
    return httpStatus >= 200 && httpStatus < 300;
}

// A version number: digits in groups parted by single dots ("1.10.05").
bool isVersionNumber(const QString &text)
{
    // Accepts "7" and "1.10.05"; refuses "v1.2", "1..2" and "1.".
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return number.match(text).hasMatch();
}

QUrl settingUrl(const char *key)
{
    const QString text
        = InstallationSettings::value(QStringLiteral("Web"), QString::fromLatin1(key)).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return QUrl();
    return url;
}
}

WebFetch::WebFetch(QObject *parent)
    : QObject(parent)
    , m_tmrDisplay(new Timer(this))
    , m_tmrVersion(new Timer(this))
    , m_itrDisplay(new HttpFetch(this))
    , m_itrVersion(new HttpFetch(this))
    , m_noticeUrl(settingUrl("NoticeUrl"))
    , m_versionPageUrl(settingUrl("VersionPageUrl"))
{
    m_tmrDisplay->setObjectName(QStringLiteral("tmrDisplay"));
    m_tmrVersion->setObjectName(QStringLiteral("tmrVersion"));
    m_itrDisplay->setObjectName(QStringLiteral("itrDisplay"));
    m_itrVersion->setObjectName(QStringLiteral("itrVersion"));
    m_tmrDisplay->setInterval(kPollMs);
    m_tmrVersion->setInterval(kPollMs);
    connect(m_tmrDisplay, &Timer::timeout, this, &WebFetch::tmrDisplay_Timer);
    connect(m_tmrVersion, &Timer::timeout, this, &WebFetch::tmrVersion_Timer);
    connect(m_itrDisplay, &HttpFetch::completed, this, [this](const QByteArray &body, int httpStatus) {
        // The timer stops before the status is looked at, so an error answer such as 404 ends the
        // polling too.
        m_tmrDisplay->setEnabled(false);
        if (isSuccess(httpStatus))
            WebFetchText::TakeNotice(body);
        emit noticeTaken();
    });
    connect(m_itrVersion, &HttpFetch::completed, this, [this](const QByteArray &body, int httpStatus) {
        m_tmrVersion->setEnabled(false);
        if (isSuccess(httpStatus))
            WebFetchText::TakeVersionPage(body);
        emit versionTaken();
    });
}

void WebFetch::MakeKnown()
{
    mdlLessonModule::SetWebFetchMaker([](QObject *parent) -> QObject * { return new WebFetch(parent); });
}

void WebFetch::Start()
{
    m_tmrVersion->setEnabled(true);
    m_tmrDisplay->setEnabled(true);
}

void WebFetch::Stop()
{
    // With the timers off first, no later tick can start again a request that is cancelled below.
    m_tmrDisplay->setEnabled(false);
    m_tmrVersion->setEnabled(false);
    m_itrDisplay->cancel();
    m_itrVersion->cancel();
}

void WebFetch::setTimeoutMs(int ms)
{
    m_itrDisplay->setTimeoutMs(ms);
    m_itrVersion->setTimeoutMs(ms);
}

void WebFetch::tmrDisplay_Timer()
{
    // A request may take longer than the 500 ms between ticks; the ticks meanwhile pass without
    // starting another.
    if (!m_itrDisplay->isRunning() && m_noticeUrl.isValid())
        m_itrDisplay->start(m_noticeUrl);
}

void WebFetch::tmrVersion_Timer()
{
    if (!m_itrVersion->isRunning() && m_versionPageUrl.isValid())
        m_itrVersion->start(m_versionPageUrl);
}

namespace WebFetchText {

QString BodyText(const QByteArray &body)
{
    if (body.isEmpty())
        return QString();
    return mdlEncrypt::HexToText(mdlEncrypt::BytesToHex(body));
}

void TakeNotice(const QByteArray &body)
{
    gNoticeText = BodyText(body);
}

void TakeVersionPage(const QByteArray &body)
{
    // Cleared first, so that each early return below leaves no version from an earlier page.
    gWebVersion.clear();
    const QString text = BodyText(body);
    const qsizetype marker = text.indexOf(QLatin1String("programversion"));
    if (marker < 0)
        return;
    const qsizetype lead = text.indexOf(QLatin1String("new"));
    // The number stands between "new" and the marker; without "new" it starts at the third character.
    const qsizetype from = lead < 0 ? 2 : lead + 3;
    // In "new1.10.05programversion" the marker is at 10 and from is 3, which gives "1.10.05". A
    // first "new" that stands behind the marker puts from beyond it, and the page is dropped here.
    if (marker < from)
        return;
    const QString version = text.mid(from, marker - from);
    // Anything but a number is no version: a page of another kind offers nothing.
    if (!isVersionNumber(version))
        return;
    gWebVersion = version;
    // Leading zeros bring the local version up to the length of the web version: "1.9.5" beside
    // "1.10.05" becomes "001.9.5". A local text as long or longer stays as it is.
    if (gWebVersion.size() > gVersionText.size())
        gLocalVersionPadded
            = QString(gWebVersion.size() - gVersionText.size(), QLatin1Char('0')) + gVersionText;
    else
        gLocalVersionPadded = gVersionText;
}

}
