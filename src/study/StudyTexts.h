#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The main study window's texts and the rules that build them, kept apart from the window so
// they can be checked without one.
namespace StudyTexts {
inline const QString kProductTitle = QStringLiteral("Orbelin学习机·Tarvessa英语");
inline const QString kIdlePrompt = QStringLiteral("准备");
inline const QString kLessonReady = QStringLiteral("可以开始学习了！");
inline const QString kQuitButtons = QStringLiteral("^确定&^取消&@0#");
inline const QString kUpdateButtons = QStringLiteral("^是&^否&@0#");
inline const QString kUpdateTitle = QStringLiteral("更新检查");
inline const QString kHomePagePrefix = QStringLiteral("主　　页：");

// What the learner is told could not be saved: the lesson studied, the review, the run at closing.
inline const QString kRunRecord = QStringLiteral("本次学习的设置和学习次数");
QString LessonRecord(const QString &lessonText);
QString ReviewRecord(const QString &lessonText, const QString &reviewNum);

// "Lesson 3: Title 标题"; a Null title adds nothing (the blank between the two stays).
QString LessonItemText(int lessonId, const QString &nameEn, const QString &nameCn);
// The read-count list: 1 to 20, then 30 to 100 in tens.
QStringList ReadTimesItems();
// The pause list in seconds: 1 to 20, then 30, 40, 50, 60.
QStringList SpaceItems();
// The greeting after log-on; logOnNum is the stored count of finished study runs (0 in a new
// learner's row: the first run is welcomed, every later one named by its number).
QString Greeting(const QString &userName, int logOnNum);
// The question asked before the window closes; logOnNum as kept by the window (0 on a first run).
QString QuitQuestion(const QString &userName, int logOnNum);
// The caption with the study clock: head + "（[name]已经<mode>学习了H小时M分钟)".
QString StudyClockCaption(const QString &head, const QString &userName, bool smartReview,
                          const QDateTime &start, const QDateTime &now);
// Minute boundaries passed between two moments (10:00:59 to 10:01:00 is one).
qint64 CalendarMinutes(const QDateTime &start, const QDateTime &now);
// True when the published version is newer, compared as text character by character.
bool IsNewerVersion(const QString &webVersion, const QString &localVersionPadded);
QString UpdateQuestion(const QString &localVersionPadded, const QString &webVersion);
// The address behind the home-page label: "http://" + the caption after its first "：".
QString HomePageAddress(const QString &labelCaption);
}
