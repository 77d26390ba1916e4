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
        for (const QString &format : { QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd") }) {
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

bool insertRow(
    Connection &db, const QString &table, const QVector<Column> &columns, const QVariantList &values)
{
    if (values.size() != columns.size() || columns.isEmpty())
        return false;
    QStringList names;
    QStringList marks;
    QVariantList params;
    params.reserve(values.size());
    for (int i = 0; i < columns.size(); ++i) {
        const auto stored = storedValue(columns[i].type, values[i]);
        if (!stored)
            return false;
        names << quoteIdentifier(columns[i].name);
        marks << QStringLiteral("?");
        params << *stored;
    }
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
        + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(','))
        + QLatin1Char(')');
    const auto changed = db.execute(sql, params);
    return changed && *changed == 1;
}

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

// Reads the file's lines; false when it is damaged.
bool readLines(const QString &fileName, QStringList *plain)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine(kMaxLineLength + 2);
        if (raw.endsWith('\n'))
            raw.chop(1);
        else if (!file.atEnd())
            return false; // a line longer than any record holds
        if (raw.endsWith('\r'))
            raw.chop(1);
        const auto text = DecodeLine(QString::fromLatin1(raw));
        if (!text)
            return false;
        *plain << *text;
    }
    return true;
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

std::optional<QDateTime> ParseDate(QStringView text)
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
    return QDateTime(date, time);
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

std::optional<QVariantList> ParseTuple(QStringView tuple)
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
            const auto when = ParseDate(body.mid(i + 1, end - i - 1));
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

bool SamePassword(const QString &filePassword, const QString &storedPassword, const QString &typedPassword)
{
    if (filePassword == storedPassword)
        return true;
    if (filePassword.isEmpty() || storedPassword.isEmpty())
        return false;
    const bool fileHashed = PasswordHash::isStoredForm(filePassword);
    const bool storedHashed = PasswordHash::isStoredForm(storedPassword);
    if (!fileHashed)
        return PasswordHash::verify(filePassword, storedPassword);
    if (!storedHashed)
        return PasswordHash::verify(storedPassword, filePassword);
    // Two accounts made apart: the same password only when the typed one opens both.
    return !typedPassword.isEmpty() && PasswordHash::verify(typedPassword, filePassword)
        && PasswordHash::verify(typedPassword, storedPassword);
}

ImportOutcome Import(Connection &db, const QString &fileName, const QString &typedPassword)
{
    ImportOutcome outcome;
    QStringList lines;
    if (!readLines(fileName, &lines) || lines.size() < 2)
        return outcome; // Damaged
    const QString name = undoubled(lines[0]);
    const QString password = lines[1] == kBlankPassword ? QString() : undoubled(lines[1]);
    outcome.userName = name;

    // Every study line must belong to the learner of the RecUser line.
    if (lines.size() >= 3) {
        const QString &head = lines[2];
        const qsizetype comma = head.indexOf(QLatin1Char(','), 2);
        if (comma >= 0) {
            const QString owner = head.left(comma + 1);
            for (int i = 3; i < lines.size(); ++i)
                if (!lines[i].startsWith(owner))
                    return outcome;
        }
    }
    // The rows must carry line 1's name: a tuple that parses with another first value is not this
    // learner's (tuples that do not parse fail below, inside the transaction).
    QVector<std::optional<QVariantList>> tuples;
    tuples.reserve(lines.size());
    for (int i = 2; i < lines.size(); ++i) {
        tuples << ParseTuple(lines[i]);
        const auto &t = tuples.back();
        if (t
            && (t->isEmpty() || t->first().metaType().id() != QMetaType::QString
                || t->first().toString() != name))
            return outcome;
    }

    if (db.scalar(kCountUser, { name }).value_or(QVariant()).toInt() == 1) {
        const QString stored = db.scalar(kSelectUserPass, { name }).value_or(QVariant()).toString();
        if (!SamePassword(password, stored, typedPassword)) {
            outcome.result = ImportResult::PasswordDiffers;
            return outcome;
        }
    }

    outcome.result = ImportResult::VersionError;
    const QVector<Column> userColumns = writtenColumns(TableColumns(db, QStringLiteral("RecUser")));
    const QVector<Column> studyColumns = writtenColumns(TableColumns(db, QStringLiteral("RecStudy")));
    const int passColumn = columnIndex(userColumns, QStringLiteral("UserPass"));
    const auto storedPassword = storedPasswordOf(password);
    if (userColumns.isEmpty() || studyColumns.isEmpty() || !storedPassword || !db.beginTransaction())
        return outcome;
    auto fail = [&] {
        db.rollback();
        return outcome;
    };
    if (!db.execute(kDeleteUser, { name }) || !db.execute(kDeleteStudy, { name }))
        return fail();
    if (tuples.isEmpty() || !tuples[0])
        return fail();
    QVariantList userValues = *tuples[0];
    if (userValues.size() == 14)
        userValues << 3 << 1 << 1;
    if (passColumn >= 0 && passColumn < userValues.size())
        userValues[passColumn] = *storedPassword;
    if (!insertRow(db, QStringLiteral("RecUser"), userColumns, userValues))
        return fail();
    for (int i = 1; i < tuples.size(); ++i)
        if (!tuples[i] || !insertRow(db, QStringLiteral("RecStudy"), studyColumns, *tuples[i]))
            return fail();
    if (!db.commit())
        return fail();
    outcome.result = ImportResult::Done;
    return outcome;
}

}
