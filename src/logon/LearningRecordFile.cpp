#include "logon/LearningRecordFile.h"

#include "frame/mdlCRC16.h"
#include "frame/mdlEncrypt.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace LearningRecordFile {

namespace {
const QString kBlankPassword = QStringLiteral("BLANK123");
const QString kSelectUser = QStringLiteral("SELECT * FROM RecUser WHERE UserName = ?");
const QString kSelectStudy = QStringLiteral("SELECT * FROM RecStudy WHERE UserName = ?");
const QString kCountUser = QStringLiteral("SELECT COUNT(*) FROM RecUser WHERE UserName = ?");
const QString kSelectUserPass = QStringLiteral("SELECT UserPass FROM RecUser WHERE UserName = ?");
const QString kDeleteUser = QStringLiteral("DELETE FROM RecUser WHERE UserName = ?");
const QString kDeleteStudy = QStringLiteral("DELETE FROM RecStudy WHERE UserName = ?");
// The longest line a file may hold (a study row is a few hundred characters).
constexpr qint64 kMaxLineLength = 64 * 1024;

ColumnType typeOf(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ColumnType::DateTime;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("SHORT")
        || t == QLatin1String("BYTE") || t == QLatin1String("COUNTER"))
        return ColumnType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))
        || t.contains(QLatin1String("CLOB")) || t == QLatin1String("MEMO"))
        return ColumnType::Text;
    return ColumnType::Other;
}

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString doubled(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString undoubled(QString text)
{
    return text.replace(QLatin1String("''"), QLatin1String("'"));
}

std::optional<QDateTime> dateOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    QString text = value.toString().trimmed();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    return ParseDate(text);
}

// A value as its column stores it; nothing when the column refuses it.
std::optional<QVariant> storedValue(ColumnType type, const QVariant &value)
{
    if (!value.isValid())
        return QVariant();
    switch (type) {
    case ColumnType::Integer:
        if (value.metaType().id() == QMetaType::Int)
            return value;
        return std::nullopt;
    case ColumnType::DateTime: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // A date written as text, as files from installations whose date columns were declared
        // as text have it.
        const QString text = value.toString();
        for (const QString &format :
            { QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd") }) {
            const QDateTime date = QDateTime::fromString(text, format);
            if (date.isValid())
                return QVariant(date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        return std::nullopt;
    }
    case ColumnType::Text:
        if (value.metaType().id() == QMetaType::QDateTime)
            return QVariant(FormatDate(value.toDateTime()));
        return QVariant(value.toString());
    case ColumnType::Other:
        break;
    }
    return std::nullopt;
}

QVector<Column> writtenColumns(const QVector<Column> &columns)
{
    QVector<Column> out;
    for (const Column &c : columns)
        if (c.type != ColumnType::Other)
            out << c;
    return out;
}

QVariantList rowValues(const Recordset &rs, const QVector<Column> &columns)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const Column &c : columns)
        values << rs.value(c.name);
    return values;
}

// Inserts rows of values in column order into one table, through one prepared statement.
class RowInserter {
public:
    RowInserter(Connection &db, const QString &table, const QVector<Column> &columns)
        : m_columns(columns)
    {
        QStringList names;
        QStringList marks;
        for (const Column &c : columns) {
            names << quoteIdentifier(c.name);
            marks << QStringLiteral("?");
        }
        m_prepared = !columns.isEmpty()
            && m_insert.prepare(db,
                QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                    + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    // Done, or what stopped the row: a value its column refuses or a wrong number of values
    // (VersionError), or the database refusing the write (WriteRefused).
    ImportResult insert(const QVariantList &values)
    {
        if (values.size() != m_columns.size() || m_columns.isEmpty())
            return ImportResult::VersionError;
        QVariantList params;
        params.reserve(values.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            auto stored = storedValue(m_columns[i].type, values[i]);
            if (!stored)
                return ImportResult::VersionError;
            params << std::move(*stored);
        }
        // The learner tables hold no constraints: a statement that fails is a write the database
        // refused.
        if (!m_prepared)
            return ImportResult::WriteRefused;
        const auto changed = m_insert.execute(params);
        return changed && *changed == 1 ? ImportResult::Done : ImportResult::WriteRefused;
    }

private:
    QVector<Column> m_columns;
    PreparedStatement m_insert;
    bool m_prepared = false;
};

int columnIndex(const QVector<Column> &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The stored form of a file's password: a clear password of an older file is hashed here.
std::optional<QString> storedPasswordOf(const QString &filePassword)
{
    if (filePassword.isEmpty() || PasswordHash::isStoredForm(filePassword))
        return filePassword;
    return PasswordHash::hash(filePassword);
}

// The lines of a record file, read one at a time, each checked and decoded to its plain text.
class StoredLines {
public:
    explicit StoredLines(const QString &fileName)
        : m_file(fileName)
        , m_buffer(kMaxLineLength + 3, Qt::Uninitialized)
    {
        m_open = m_file.open(QIODevice::ReadOnly);
        m_size = m_open ? m_file.size() : 0;
    }
    enum Read { Line, End, Damaged };
    // The next line's plain text; a line that is not a stored line makes the file damaged.
    Read next(QString *plain)
    {
        if (!m_open)
            return Damaged;
        const qint64 read = m_file.readLine(m_buffer.data(), m_buffer.size());
        if (read <= 0)
            return m_file.atEnd() ? End : Damaged;
        qint64 length = read;
        if (m_buffer[length - 1] == '\n')
            --length;
        else if (!m_file.atEnd())
            return Damaged; // a line longer than any record holds
        if (length > 0 && m_buffer[length - 1] == '\r')
            --length;
        auto text = DecodeLine(QString::fromLatin1(m_buffer.constData(), length));
        if (!text)
            return Damaged;
        *plain = std::move(*text);
        return Line;
    }
    qint64 position() const { return m_file.pos(); }
    qint64 size() const { return m_size; }

private:
    QFile m_file;
    QByteArray m_buffer;
    bool m_open = false;
    qint64 m_size = 0;
};

// Values no course holds: a negative number in one of the given columns (book, lesson, review
// number), or a NUL inside a text.
bool holdsCourseValues(const QVariantList &values, const QVector<int> &countingColumns)
{
    for (const QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            return false;
    for (const int i : countingColumns)
        if (i >= 0 && i < values.size() && values[i].typeId() == QMetaType::Int && values[i].toInt() < 0)
            return false;
    return true;
}

QVector<int> columnIndexes(const QVector<Column> &columns, std::initializer_list<const char *> names)
{
    QVector<int> out;
    for (const char *name : names)
        out << columnIndex(columns, QLatin1String(name));
    return out;
}
}

QVector<Column> TableColumns(Connection &db, const QString &table)
{
    QVector<Column> columns;
    Recordset rs;
    if (!rs.open(db, QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + QLatin1Char(')')))
        return columns;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        columns << Column { rs.text(QStringLiteral("name")), typeOf(rs.text(QStringLiteral("type"))) };
    rs.close();
    return columns;
}

QString FormatDate(const QDateTime &when)
{
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {
// A date of the file as a date-time of the given kind: local time for callers, and for the import,
// which only passes the date on as its text, a plain UTC value (making a local time asks the
// system's time zone for every date).
std::optional<QDateTime> parseDate(QStringView text, Qt::TimeSpec spec)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(3).toInt(), m.capturedView(4).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.capturedLength(5) > 0) {
        time = QTime(m.capturedView(5).toInt(), m.capturedView(6).toInt(),
            m.capturedLength(7) > 0 ? m.capturedView(7).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time, spec);
}
}

std::optional<QDateTime> ParseDate(QStringView text)
{
    return parseDate(text, Qt::LocalTime);
}

QString WriteTuple(const QVector<Column> &columns, const QVariantList &values)
{
    QString out = QStringLiteral("(");
    bool first = true;
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        if (c.type == ColumnType::Other)
            continue;
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (!first)
            out += QLatin1Char(',');
        first = false;
        const bool null = !v.isValid() || v.isNull();
        switch (c.type) {
        case ColumnType::Integer: {
            bool ok = false;
            const int n = v.toInt(&ok);
            out += null || !ok ? QStringLiteral("NULL") : QString::number(n);
            break;
        }
        case ColumnType::DateTime: {
            const auto when = dateOf(v);
            out += when ? QLatin1Char('#') + FormatDate(*when) + QLatin1Char('#') : QStringLiteral("NULL");
            break;
        }
        case ColumnType::Text:
            out += QLatin1Char('\'') + doubled(null ? QString() : v.toString()) + QLatin1Char('\'');
            break;
        case ColumnType::Other:
            break;
        }
    }
    out += QLatin1Char(')');
    return out;
}

namespace {
std::optional<QVariantList> parseTuple(QStringView tuple, Qt::TimeSpec dates)
{
    if (tuple.size() < 2 || !tuple.startsWith(QLatin1Char('(')) || !tuple.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const QStringView body = tuple.mid(1, tuple.size() - 2);
    QVariantList values;
    if (body.isEmpty())
        return values;
    qsizetype i = 0;
    const qsizetype n = body.size();
    while (true) {
        if (i >= n)
            return std::nullopt; // an empty value after a separator
        const QChar c = body[i];
        if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (body[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && body[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                text += body[i++];
            }
            if (!closed)
                return std::nullopt;
            values << QVariant(text);
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = body.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                return std::nullopt;
            const auto when = parseDate(body.mid(i + 1, end - i - 1), dates);
            if (!when)
                return std::nullopt;
            values << QVariant(*when);
            i = end + 1;
        } else {
            qsizetype end = body.indexOf(QLatin1Char(','), i);
            if (end < 0)
                end = n;
            const QStringView word = body.mid(i, end - i);
            if (word.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                values << QVariant();
            } else {
                static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
                if (!integer.match(word).hasMatch())
                    return std::nullopt;
                bool ok = false;
                const int number = word.toInt(&ok);
                if (!ok)
                    return std::nullopt;
                values << QVariant(number);
            }
            i = end;
        }
        if (i == n)
            return values;
        if (body[i] != QLatin1Char(','))
            return std::nullopt;
        ++i;
    }
}

}

std::optional<QVariantList> ParseTuple(QStringView tuple)
{
    return parseTuple(tuple, Qt::LocalTime);
}

QString EncodeLine(const QString &plain)
{
    const QString hex = mdlEncrypt::TextToHex(plain);
    return hex + mdlCRC16::Crc16Hex(hex);
}

std::optional<QString> DecodeLine(const QString &line)
{
    if (line.size() < 4)
        return std::nullopt;
    const QString body = line.left(line.size() - 4);
    if (body.isEmpty() || body.size() % 2 != 0)
        return std::nullopt;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    if (!hexDigits.match(body).hasMatch())
        return std::nullopt;
    if (mdlCRC16::Crc16Hex(body) != line.right(4))
        return std::nullopt;
    return mdlEncrypt::HexToText(body);
}

ExportResult Export(Connection &db, const QString &userName, const QString &fileName,
    const std::function<void(int, int)> &progress)
{
    const QVector<Column> userColumns = TableColumns(db, QStringLiteral("RecUser"));
    const QVector<Column> studyColumns = TableColumns(db, QStringLiteral("RecStudy"));
    Recordset user;
    if (userColumns.isEmpty() || !user.open(db, kSelectUser, { userName }) || user.eof())
        return ExportResult::NoLearner;
    // The name as stored, which the rows carry too: the name asked for may differ in letter case.
    const QString storedName = user.text(QStringLiteral("UserName"));
    const QString password = user.text(QStringLiteral("UserPass"));
    const QString userTuple = WriteTuple(userColumns, rowValues(user, userColumns));
    user.close();

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return ExportResult::WriteFailed;
    auto writeLine = [&file](const QString &plain) {
        const QByteArray bytes = EncodeLine(plain).toLatin1() + "\r\n";
        return file.write(bytes) == bytes.size();
    };
    bool ok = writeLine(doubled(storedName))
        && writeLine(password.isEmpty() ? kBlankPassword : doubled(password)) && writeLine(userTuple);

    Recordset study;
    if (ok && !study.open(db, kSelectStudy, { userName }))
        ok = false;
    if (ok) {
        const int count = study.recordCount();
        int position = 0;
        for (study.moveFirst(); ok && !study.eof(); study.moveNext()) {
            ok = writeLine(WriteTuple(studyColumns, rowValues(study, studyColumns)));
            ++position;
            if (progress)
                progress(position, count);
        }
        study.close();
    }
    if (!ok) {
        file.cancelWriting();
        return ExportResult::WriteFailed;
    }
    return file.commit() ? ExportResult::Done : ExportResult::WriteFailed;
}

PasswordMatch ComparePasswords(
    const QString &filePassword, const QString &storedPassword, const QString &typedPassword)
{
    if (filePassword == storedPassword)
        return PasswordMatch::Same;
    if (filePassword.isEmpty() || storedPassword.isEmpty())
        return PasswordMatch::Differs;
    const bool fileHashed = PasswordHash::isStoredForm(filePassword);
    const bool storedHashed = PasswordHash::isStoredForm(storedPassword);
    // A clear password (an older file or row) is checked against the other form directly.
    if (!fileHashed)
        return PasswordHash::verify(filePassword, storedPassword) ? PasswordMatch::Same
                                                                  : PasswordMatch::Differs;
    if (!storedHashed)
        return PasswordHash::verify(storedPassword, filePassword) ? PasswordMatch::Same
                                                                  : PasswordMatch::Differs;
    // Two accounts made apart: their hashes have salts of their own, and only the password itself
    // can say whether they stand for the same one.
    if (typedPassword.isEmpty())
        return PasswordMatch::Needed;
    const bool opensFile = PasswordHash::verify(typedPassword, filePassword);
    const bool opensStored = PasswordHash::verify(typedPassword, storedPassword);
    if (opensFile && opensStored)
        return PasswordMatch::Same;
    return opensFile || opensStored ? PasswordMatch::Differs : PasswordMatch::TypedWrong;
}

ImportOutcome Import(Connection &db, const QString &fileName, const QString &typedPassword,
    const std::function<void(qint64, qint64)> &progress)
{
    // One pass over the file. What is wrong with the file itself (a damaged line, a line of another
    // learner, values no course holds) counts before anything else, wherever it stands; so after a
    // refusal (the password, rows that do not fit) the rest of the file is still checked, and only
    // then is the refusal given. The rows are stored as they are read, in one transaction that is
    // committed only when the whole file was read and stored.
    ImportOutcome outcome;
    StoredLines lines(fileName);
    QString plain;
    auto nextLine = [&] {
        const auto read = lines.next(&plain);
        if (progress && read == StoredLines::Line)
            progress(lines.position(), lines.size());
        return read;
    };
    if (nextLine() != StoredLines::Line)
        return outcome; // Damaged
    const QString name = undoubled(plain);
    if (nextLine() != StoredLines::Line)
        return outcome;
    const QString password = plain == kBlankPassword ? QString() : undoubled(plain);
    outcome.userName = name;
    if (name.contains(QChar(0)) || password.contains(QChar(0)))
        return outcome;

    const QVector<Column> userColumns = writtenColumns(TableColumns(db, QStringLiteral("RecUser")));
    const QVector<Column> studyColumns = writtenColumns(TableColumns(db, QStringLiteral("RecStudy")));
    const QVector<int> userCounts = columnIndexes(userColumns, { "BookID", "LessonID" });
    const QVector<int> studyCounts = columnIndexes(studyColumns, { "BookID", "LessonID", "ReviewNum" });
    const int passColumn = columnIndex(userColumns, QStringLiteral("UserPass"));

    ImportResult refusal = ImportResult::Done;
    if (db.scalar(kCountUser, { name }).value_or(QVariant()).toInt() == 1) {
        const QString stored = db.scalar(kSelectUserPass, { name }).value_or(QVariant()).toString();
        switch (ComparePasswords(password, stored, typedPassword)) {
        case PasswordMatch::Same:
            break;
        case PasswordMatch::Differs:
            refusal = ImportResult::PasswordDiffers;
            break;
        case PasswordMatch::Needed:
            refusal = ImportResult::PasswordNeeded;
            break;
        case PasswordMatch::TypedWrong:
            refusal = ImportResult::WrongPassword;
            break;
        }
    }
    const auto storedPassword = storedPasswordOf(password);
    if (refusal == ImportResult::Done && (userColumns.isEmpty() || studyColumns.isEmpty() || !storedPassword))
        refusal = ImportResult::VersionError;

    bool inTransaction = false;
    auto finish = [&](ImportResult result) {
        if (inTransaction)
            db.rollback();
        outcome.result = result;
        return outcome;
    };
    if (refusal == ImportResult::Done) {
        inTransaction = db.beginTransaction();
        if (!inTransaction || !db.execute(kDeleteUser, { name }) || !db.execute(kDeleteStudy, { name }))
            refusal = ImportResult::WriteRefused;
    }
    RowInserter userRows(db, QStringLiteral("RecUser"), userColumns);
    RowInserter studyRows(db, QStringLiteral("RecStudy"), studyColumns);

    // Every study line must belong to the learner of the RecUser line: it begins with the RecUser
    // line's text up to its first "," from the third character on, and its first value is line 1's
    // name.
    QString owner;
    bool userLine = true;
    StoredLines::Read read;
    while ((read = nextLine()) == StoredLines::Line) {
        if (userLine) {
            const qsizetype comma = plain.indexOf(QLatin1Char(','), 2);
            if (comma >= 0)
                owner = plain.left(comma + 1);
        } else if (!owner.isEmpty() && !plain.startsWith(owner)) {
            return finish(ImportResult::Damaged);
        }
        std::optional<QVariantList> values = parseTuple(plain, Qt::UTC);
        if (values) {
            if (values->isEmpty() || values->first().typeId() != QMetaType::QString
                || values->first().toString() != name
                || !holdsCourseValues(*values, userLine ? userCounts : studyCounts))
                return finish(ImportResult::Damaged);
        }
        if (refusal == ImportResult::Done) {
            if (!values) {
                refusal = ImportResult::VersionError;
            } else if (userLine) {
                if (values->size() == 14)
                    *values << 3 << 1 << 1;
                if (passColumn >= 0 && passColumn < values->size())
                    (*values)[passColumn] = *storedPassword;
                refusal = userRows.insert(*values);
            } else {
                refusal = studyRows.insert(*values);
            }
        }
        userLine = false;
    }
    if (read == StoredLines::Damaged)
        return finish(ImportResult::Damaged);
    if (userLine && refusal == ImportResult::Done)
        refusal = ImportResult::VersionError; // no RecUser line
    if (refusal != ImportResult::Done)
        return finish(refusal);
    if (!db.commit())
        return finish(ImportResult::WriteRefused);
    outcome.result = ImportResult::Done;
    return outcome;
}

}
