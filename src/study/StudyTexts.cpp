/*
 * Builds the study window's captions, questions and list items from values passed in, and holds
 * the small rules behind them: elapsed minutes, version order and the home-page address. The
 * functions keep no state. StudyClockCaption takes its minutes from CalendarMinutes; the others
 * work independently of one another.
 */
#include "study/StudyTexts.h"

namespace StudyTexts {

QString LessonItemText(int lessonId, const QString &nameEn, const QString &nameCn)
{
    // The number is filled in before the titles are appended, so a "%1" inside a title stays as it
    // is.
    return QStringLiteral("Lesson %1: ").arg(lessonId) + nameEn + QLatin1Char(' ') + nameCn;
}

QString LessonRecord(const QString &lessonText)
{
    return lessonText + QStringLiteral(" 的学习记录");
}

QString ReviewRecord(const QString &lessonText, const QString &reviewNum)
{
    return lessonText + QStringLiteral(" 第") + reviewNum + QStringLiteral("次复习的记录");
}

// LearnerOptionStore::Read accepts a stored read count only if it is in this list, so removing an
// item here also discards that stored setting.
QStringList ReadTimesItems()
{
    QStringList items;
    for (int i = 1; i <= 20; ++i)
        items << QString::number(i);
    for (int i = 30; i <= 100; i += 10)
        items << QString::number(i);
    return items;
}

QStringList SpaceItems()
{
    QStringList items;
    for (int i = 1; i <= 20; ++i)
        items << QString::number(i);
    for (int i = 30; i <= 60; i += 10)
        items << QString::number(i);
    return items;
}

QString Greeting(const QString &userName, int logOnNum)
{
    if (logOnNum == 0)
        return QStringLiteral("欢迎新同学 ") + userName + QStringLiteral("。");
    return userName + QStringLiteral(" 同学你好，这是你第") + QString::number(logOnNum + 1)
        + QStringLiteral("次开始学习。");
}

QString QuitQuestion(const QString &userName, int logOnNum)
{
    return userName + QStringLiteral(" 同学，确定要结束你的第") + QString::number(logOnNum + 1)
        + QStringLiteral("次学习吗？");
}

qint64 CalendarMinutes(const QDateTime &start, const QDateTime &now)
{
    // Local seconds are rounded down to whole minutes. Plain division rounds towards zero, so
    // moments before 1970 need the shift: -1 gives (-1 - 59) / 60 = -1, not 0.
    const auto minuteOf = [](const QDateTime &t) {
        const qint64 s = t.toSecsSinceEpoch() + t.offsetFromUtc();
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    // A clock set back during the study gives 0, not a negative time.
    return std::max<qint64>(0, minuteOf(now) - minuteOf(start));
}

QString StudyClockCaption(const QString &head, const QString &userName, bool smartReview,
                          const QDateTime &start, const QDateTime &now)
{
    // 135 minutes are shown as 2 hours and 15 minutes.
    const qint64 minutes = CalendarMinutes(start, now);
    const QString mode = smartReview ? QStringLiteral("在智能复习模式下") : QStringLiteral("在自由学习模式下");
    return head + QStringLiteral("（[") + userName + QStringLiteral("]已经") + mode + QStringLiteral("学习了")
        + QString::number(minutes / 60) + QStringLiteral("小时") + QString::number(minutes % 60)
        + QStringLiteral("分钟)");
}

bool IsNewerVersion(const QString &webVersion, const QString &localVersionPadded)
{
    // Text order follows number order only while the parts have equal width: "1.09" sorts before
    // "1.10". Equal texts are not newer.
    return QString::compare(webVersion, localVersionPadded, Qt::CaseSensitive) > 0;
}

QString UpdateQuestion(const QString &localVersionPadded, const QString &webVersion)
{
    return QStringLiteral("您现在使用的版本") + localVersionPadded + QStringLiteral("，发现一个更新版本")
        + webVersion + QStringLiteral("，请访问主页之《免费下载》栏目。");
}

QString HomePageAddress(const QString &labelCaption)
{
    // The search is for the full-width colon, so the ASCII colon of a scheme does not split the
    // caption. Without a full-width colon the whole caption is used.
    const int colon = labelCaption.indexOf(QStringLiteral("："));
    const QString rest = colon < 0 ? labelCaption : labelCaption.mid(colon + 1);
    // A setting that already carries its scheme is used as it stands.
    if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return rest;
    return QStringLiteral("http://") + rest;
}

}
