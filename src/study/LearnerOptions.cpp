/*
 * Loads a learner's stored settings from RecUser and writes them back when a study run is counted.
 * Both directions first make sure that exactly one row carries the user name. Reading turns each
 * column into an optional and drops a value its control cannot take, so one bad cell costs one
 * setting and not the whole row. Writing binds unset optionals as Null, which the SQL takes as
 * "keep what is stored".
 */
#include "study/LearnerOptions.h"

#include "platform/Database.h"
#include "study/StudyTexts.h"

#include <QStringList>
#include <QVariant>

namespace {
const QString kCountSql = QStringLiteral("Select COUNT(*) from RecUser where UserName=?");
const QString kReadSql = QStringLiteral("Select BookID,LessonID,LogOnNum,ChineseChk,EnglishChk,cmbReadTimes,"
                                        "chkErrRead,chkType from RecUser where UserName=?");
// A value left unset keeps the stored one; the run count grows by one.
const QString kSaveSql = QStringLiteral(
    "Update RecUser set BookID=COALESCE(?,BookID),LessonID=COALESCE(?,LessonID),LogOnNum=COALESCE(LogOnNum,0)+1,"
    "ChineseChk=COALESCE(?,ChineseChk),EnglishChk=COALESCE(?,EnglishChk),cmbReadTimes=COALESCE(?,cmbReadTimes),"
    "chkErrRead=COALESCE(?,chkErrRead),chkType=COALESCE(?,chkType) where UserName=?");

// Parses the column's text, so "7" gives 7, while "1.5", "abc" or an empty text gives nothing,
// just as Null does.
std::optional<int> number(const Recordset &rs, const char *column)
{
    const QVariant v = rs.value(QLatin1String(column));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = v.toString().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<int> inRange(std::optional<int> v, int low, int high)
{
    if (v && (*v < low || *v > high))
        return std::nullopt;
    return v;
}

// The update in Save selects by user name alone, so two rows of one name would both be changed; a
// count of 0 or 2 stops it here, as does a failed count.
bool hasSingleRow(Connection &course, const QString &userName)
{
    if (!course.isOpen())
        return false;
    const auto count = course.scalar(kCountSql, {userName});
    return count && count->toInt() == 1;
}
}

namespace LearnerOptionStore {

std::optional<LearnerOptions> Read(Connection &course, const QString &userName)
{
    if (!hasSingleRow(course, userName))
        return std::nullopt;
    Recordset rs;
    if (!rs.open(course, kReadSql, {userName}) || rs.eof())
        return std::nullopt;
    LearnerOptions o;
    o.bookId = number(rs, "BookID");
    o.lessonId = number(rs, "LessonID");
    o.logOnNum = number(rs, "LogOnNum");
    o.chineseChk = inRange(number(rs, "ChineseChk"), 0, 2);
    o.englishChk = inRange(number(rs, "EnglishChk"), 0, 2);
    o.readTimes = number(rs, "cmbReadTimes");
    // A stored 30 is kept; a stored 25 is dropped, because the list jumps from 20 to 30.
    if (o.readTimes && !StudyTexts::ReadTimesItems().contains(QString::number(*o.readTimes)))
        o.readTimes.reset();
    o.errRead = inRange(number(rs, "chkErrRead"), 0, 1);
    o.type = inRange(number(rs, "chkType"), 0, 1);
    return o;
}

SaveResult Save(Connection &course, const QString &userName, const LearnerOptions &options)
{
    if (!course.isOpen())
        return SaveResult::Refused;
    if (!hasSingleRow(course, userName))
        return SaveResult::NoRow;
    const auto bound = [](const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); };
    // The values follow the order of the question marks in kSaveSql. logOnNum is not among them,
    // as the SQL raises the stored count itself: Null becomes 1, 4 becomes 5.
    const auto changed = course.execute(kSaveSql,
                                        {bound(options.bookId), bound(options.lessonId), bound(options.chineseChk),
                                         bound(options.englishChk), bound(options.readTimes), bound(options.errRead),
                                         bound(options.type), userName});
    if (!changed)
        return SaveResult::Refused;
    return *changed == 1 ? SaveResult::Saved : SaveResult::NoRow;
}

}
