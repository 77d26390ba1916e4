#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class HttpFetch;
class Timer;

// The background fetch of the log-on window: the announcement and the version page, each asked for
// on a 500 ms timer until a response completes. A successful response leaves its text in
// gNoticeText, or its version number in gWebVersion and gLocalVersionPadded; an error response
// ends the fetch without a result. Nothing is ever shown; requests without a response are simply
// tried again.
class WebFetch : public QObject {
    Q_OBJECT
public:
    // Addresses from [Web] NoticeUrl and VersionPageUrl of installation.ini.
    explicit WebFetch(QObject *parent = nullptr);

    // Lets the log-on window make its fetch (frame/mdlLessonModule.h); the lesson module calls it
    // when it is loaded.
    static void MakeKnown();

    // Enables tmrVersion, then tmrDisplay.
    Q_INVOKABLE void Start();
    // Disables both timers and cancels both requests (the window is unloading).
    Q_INVOKABLE void Stop();
    void setTimeoutMs(int ms);

    Timer *tmrDisplay() const { return m_tmrDisplay; }
    Timer *tmrVersion() const { return m_tmrVersion; }
    HttpFetch *itrDisplay() const { return m_itrDisplay; }
    HttpFetch *itrVersion() const { return m_itrVersion; }
    QUrl noticeUrl() const { return m_noticeUrl; }
    QUrl versionPageUrl() const { return m_versionPageUrl; }

signals:
    // A fetch took its result (tests and the main window may follow it).
    void noticeTaken();
    void versionTaken();

private:
    void tmrDisplay_Timer();
    void tmrVersion_Timer();

    Timer *m_tmrDisplay;
    Timer *m_tmrVersion;
    HttpFetch *m_itrDisplay;
    HttpFetch *m_itrVersion;
    QUrl m_noticeUrl;
    QUrl m_versionPageUrl;
};

namespace WebFetchText {
// The first bytes of a body as text of the Chinese code page; a two-byte character cut at the end
// is dropped.
QString BodyText(const QByteArray &body);
// gNoticeText from the announcement's body.
void TakeNotice(const QByteArray &body);
// gWebVersion (the number between "new" and "programversion", digits in groups parted by single
// dots) and gLocalVersionPadded from the version page's body; a page without such a number
// leaves gWebVersion empty and gLocalVersionPadded as it was.
void TakeVersionPage(const QByteArray &body);
}
