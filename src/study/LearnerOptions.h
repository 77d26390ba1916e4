#pragma once
#include <QString>
#include <optional>

class Connection;

// The main window's settings kept in the learner's RecUser row. A Null column, or a value the
// control cannot take, reads as nothing: the control then keeps its designed value.
struct LearnerOptions {
    std::optional<int> bookId;
    std::optional<int> lessonId;
    std::optional<int> logOnNum;
    std::optional<int> chineseChk; // 0, 1 or 2
    std::optional<int> englishChk; // 0, 1 or 2
    std::optional<int> readTimes;  // one of the read-count list's items
    std::optional<int> errRead;    // 0 or 1
    std::optional<int> type;       // 0 or 1
};

namespace LearnerOptionStore {
// The learner's row; nothing when the learner has no row, or more than one.
std::optional<LearnerOptions> Read(Connection &course, const QString &userName);
enum class SaveResult {
    Saved,
    // The learner has no single row: there is nothing to write to.
    NoRow,
    // The database refused the write (the disk full, the file or its folder read only).
    Refused,
};
// Writes the values that are set and counts one more finished study run.
SaveResult Save(Connection &course, const QString &userName, const LearnerOptions &options);
}
