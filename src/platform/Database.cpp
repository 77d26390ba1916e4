/*
 * Wraps an SQLCipher database in a connection, a reusable statement and an editable in-memory
 * recordset. SQL runs through Connection::Private, which compiles, binds and steps it and keeps
 * the last error text for all three classes. A Recordset reads its whole result at once, shows the
 * rows that pass its filter, and collects changed fields in pending until write() sends them as
 * one INSERT or UPDATE. Recordset and PreparedStatement hold a plain pointer to their Connection,
 * so that object must stay alive and in place while they are used.
 */
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTime>

#include <limits>
#include <utility>

namespace {

struct DatabaseCloser {
    // With close_v2 a database that still has live statements stays around until the last of them
    // is finalized, so a PreparedStatement may be destroyed after its connection was closed.
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Reading sqlite_master needs the first page deciphered: a wrong key or a damaged file fails here.
constexpr const char *ProbeSql = "SELECT count(*) FROM sqlite_master";
// Writing the header makes the new file a real database at once (SQLite leaves it empty until then).
constexpr const char *MarkNewFileSql = "PRAGMA user_version = 1";

// The text form in which bindValue() stores a QDateTime; milliseconds are dropped. The fixed width
// from year to second makes text order the same as time order.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// NOCASE for every letter: compares the two texts by their case-folded characters. Pure ASCII,
// the common case, is compared byte by byte without building strings.
int compareNoCase(void *, int size1, const void *text1, int size2, const void *text2)
{
    const auto *a = static_cast<const unsigned char *>(text1);
    const auto *b = static_cast<const unsigned char *>(text2);
    bool ascii = true;
    const int common = std::min(size1, size2);
    for (int i = 0; i < common; ++i) {
        if (a[i] >= 0x80 || b[i] >= 0x80) {
            ascii = false;
            break;
        }
        const int ca = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int cb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        // All bytes before this one were ASCII and equal, so the folded comparison below would
        // reach the same verdict. The result can be returned without looking at the rest.
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ascii) {
        // Equal so far: the rest of the longer text decides, when it is ASCII too.
        const unsigned char *rest = size1 > size2 ? a + common : b + common;
        const int restSize = std::abs(size1 - size2);
        bool restAscii = true;
        for (int i = 0; i < restSize; ++i)
            restAscii = restAscii && rest[i] < 0x80;
        // "abc" against "ABCD" has three equal characters and the ASCII rest "D", so the shorter
        // text sorts first. A rest with other letters goes to the full comparison, which starts
        // again from the beginning.
        if (restAscii)
            return size1 == size2 ? 0 : (size1 < size2 ? -1 : 1);
    }
    const QString s1 = QString::fromUtf8(reinterpret_cast<const char *>(text1), size1);
    const QString s2 = QString::fromUtf8(reinterpret_cast<const char *>(text2), size2);
    const int result = s1.compare(s2, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool registerNoCase(sqlite3 *db)
{
    // Replaces SQLite's built-in NOCASE, which folds only A to Z, and has to be done on each
    // connection. Indexes on NOCASE columns are stored in this order, so a change to
    // compareNoCase() would leave existing ones sorted wrongly until they are rebuilt.
    return sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase) == SQLITE_OK;
}

QString errorText(sqlite3 *db)
{
    // SQLite keeps only the message of the most recent call on the handle, so this must run before
    // another call and before the handle is closed.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

bool bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; bytes is gone when this function
        // returns, long before the statement is stepped. The text binding at the end needs it for
        // the same reason.
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    default:
        break;
    }
    QString text;
    if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(DateTimeFormat);
    else if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(Qt::ISODate);
    else if (value.typeId() == QMetaType::QTime)
        text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
    else
        text = value.toString();
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
        == SQLITE_OK;
}

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 number = sqlite3_column_int64(statement, column);
        // The type follows the value, not the column: 2147483647 comes back as int and 2147483648
        // as qlonglong, so two rows of one column may differ in type.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return QVariant(int(number));
        return QVariant(qlonglong(number));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
            sqlite3_column_bytes(statement, column)));
    default:
        return QVariant();
    }
}

QString quoteIdentifier(QString name)
{
    // Doubling the quotes keeps a name with a quote in it as one identifier: a"b becomes "a""b".
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Equality as the filter sees it: Null only equals Null, numbers by value, text without regard to case.
bool filterEquals(const QVariant &cell, const QVariant &wanted)
{
    const bool cellNull = !cell.isValid() || cell.isNull();
    const bool wantedNull = !wanted.isValid() || wanted.isNull();
    if (cellNull || wantedNull)
        return cellNull && wantedNull;
    // One number is enough to compare by value, so the number 5 matches the text "5.0". Two texts
    // are compared as texts, so "5" does not match "5.0". When either side does not convert, as
    // with "abc", the text comparison below decides.
    if (isNumber(cell) || isNumber(wanted)) {
        bool ok1 = false, ok2 = false;
        const double a = cell.toDouble(&ok1);
        const double b = wanted.toDouble(&ok2);
        if (ok1 && ok2)
            return a == b;
    }
    return cell.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
}

}

// ---------------------------------------------------------------------------------------------------
// Connection

struct Connection::Private {
    DatabaseHandle db;
    QString file;
    // Set by failures and cleared only by a successful openHandle(), so it is meaningful right
    // after a call that failed, not as a test of success.
    QString error;

    // The statement compiled, or nothing (the error is kept).
    Statement compile(const QString &sql)
    {
        if (!db) {
            error = QStringLiteral("database not open");
            return nullptr;
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *raw = nullptr;
        // No tail pointer is passed, so only the first statement in sql is compiled and anything
        // after its semicolon is ignored. SQL that is blank or only a comment succeeds with a null
        // statement, which is handled below.
        if (sqlite3_prepare_v2(db.get(), utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK) {
            error = errorText(db.get());
            sqlite3_finalize(raw);
            return nullptr;
        }
        Statement statement(raw);
        if (!statement)
            error = QStringLiteral("empty statement");
        return statement;
    }

    // Binds every value to the statement; false when their number or one of them does not fit.
    bool bind(sqlite3_stmt *statement, const QVariantList &params)
    {
        // SQLite would treat a parameter left unbound as NULL without any error, so a count that
        // differs is refused before anything runs.
        if (sqlite3_bind_parameter_count(statement) != params.size()) {
            error = QStringLiteral("statement wants %1 values, %2 given")
                        .arg(sqlite3_bind_parameter_count(statement))
                        .arg(params.size());
            return false;
        }
        for (int i = 0; i < params.size(); ++i) {
            if (!bindValue(statement, i + 1, params.at(i))) {
                error = errorText(db.get());
                return false;
            }
        }
        return true;
    }

    // A compiled statement with every value bound, or nothing (the error is kept).
    Statement prepare(const QString &sql, const QVariantList &params)
    {
        Statement statement = compile(sql);
        if (statement && !bind(statement.get(), params))
            return nullptr;
        return statement;
    }

    // Runs a bound statement to its end; the number of rows changed, or nothing on failure.
    std::optional<int> run(sqlite3_stmt *statement)
    {
        int rc;
        // Rows the statement returns are passed over; stepping on to SQLITE_DONE is what completes
        // the work.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
        if (rc != SQLITE_DONE) {
            error = errorText(db.get());
            return std::nullopt;
        }
        // This count belongs to the latest INSERT, UPDATE or DELETE. After a statement such as
        // BEGIN it still shows an earlier one, so there only the presence of a result means
        // something.
        return sqlite3_changes(db.get());
    }

    // Opens the file with the password and proves the key by reading the schema. The library
    // derives the page key from the password in keyRounds rounds.
    bool openHandle(const QString &path, const QByteArray &key, int keyRounds, int flags)
    {
        if (keyRounds < 1) {
            error = QStringLiteral("the key rounds must be a count above 0, not %1").arg(keyRounds);
            return false;
        }
        sqlite3 *raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
        // Takes ownership before rc is looked at, because SQLite usually hands out a handle even
        // when opening fails, and that handle has to be closed too.
        DatabaseHandle handle(raw);
        if (rc != SQLITE_OK) {
            error = errorText(raw);
            return false;
        }
        // The key must be given before the first read of the file, and the rounds after the key
        // but before the page key is derived, which happens on first access. An empty password
        // skips both and opens the file as a plain database.
        if (!key.isEmpty()) {
            const QByteArray rounds = "PRAGMA kdf_iter = " + QByteArray::number(keyRounds);
            if (sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK
                || sqlite3_exec(raw, rounds.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                error = errorText(raw);
                return false;
            }
        }
        sqlite3_extended_result_codes(raw, 1);
        // Waits up to 2000 ms for a lock held by another connection before a call fails as busy.
        sqlite3_busy_timeout(raw, 2000);
        if (!registerNoCase(raw)) {
            error = errorText(raw);
            return false;
        }
        sqlite3_stmt *probe = nullptr;
        int step = SQLITE_ERROR;
        if (sqlite3_prepare_v2(raw, ProbeSql, -1, &probe, nullptr) == SQLITE_OK)
            step = sqlite3_step(probe);
        Statement probeOwner(probe);
        if (step != SQLITE_ROW) {
            error = errorText(raw);
            return false;
        }
        // The probe is finalized here so that its read does not stay open on the connection. Only
        // after this point is the handle stored, so an attempt that fails leaves db as it was.
        probeOwner.reset();
        db = std::move(handle);
        file = path;
        error.clear();
        return true;
    }
};

Connection::Connection()
    : d(std::make_unique<Private>())
{
}

Connection::~Connection() = default;

void Connection::swap(Connection &other) noexcept
{
    // Recordsets keep the address of the Connection object and not of its Private, so after a swap
    // their next query goes to the database that was swapped in.
    d.swap(other.d);
}

bool Connection::open(const QString &file, const QString &password, int keyRounds)
{
    // The previous database is closed before any check, so a failed open leaves the connection
    // closed and not on the old file.
    close();
    const QFileInfo info(file);
    if (!info.isFile()) {
        d->error = QStringLiteral("no such database file: %1").arg(file);
        return false;
    }
    // SQLite takes an empty file for an empty database; here it can only be a damaged one.
    if (info.size() == 0) {
        d->error = QStringLiteral("empty database file: %1").arg(file);
        return false;
    }
    return d->openHandle(file, password.toUtf8(), keyRounds, SQLITE_OPEN_READWRITE);
}

bool Connection::create(const QString &file, const QString &password, int keyRounds)
{
    close();
    if (QFileInfo::exists(file)) {
        d->error = QStringLiteral("file exists already: %1").arg(file);
        return false;
    }
    if (!d->openHandle(file, password.toUtf8(), keyRounds, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        // The check above found no file under this name, so what is removed is the leftover of
        // this attempt. The failed handle is already closed by then, as some platforms refuse to
        // delete an open file.
        QFile::remove(file);
        return false;
    }
    if (!execute(QString::fromLatin1(MarkNewFileSql))) {
        const QString failure = d->error;
        close();
        QFile::remove(file);
        d->error = failure;
        return false;
    }
    return true;
}

void Connection::close()
{
    // The error text is left alone, so lastError() can still explain a failure after the
    // connection was closed.
    d->db.reset();
    d->file.clear();
}

bool Connection::isOpen() const
{
    return d->db != nullptr;
}

QString Connection::fileName() const
{
    return d->file;
}

std::optional<int> Connection::execute(const QString &sql, const QVariantList &params)
{
    Statement statement = d->prepare(sql, params);
    return statement ? d->run(statement.get()) : std::nullopt;
}

std::optional<QVariant> Connection::scalar(const QString &sql, const QVariantList &params)
{
    Statement statement = d->prepare(sql, params);
    if (!statement)
        return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    // An SQL NULL comes back as an optional holding an invalid QVariant, while no row at all gives
    // an empty optional. Failure gives an empty optional too, but only failure sets the error.
    if (rc == SQLITE_ROW && sqlite3_column_count(statement.get()) > 0)
        return columnValue(statement.get(), 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        d->error = errorText(d->db.get());
    return std::nullopt;
}

bool Connection::beginTransaction()
{
    return execute(QStringLiteral("BEGIN")).has_value();
}

bool Connection::commit()
{
    return execute(QStringLiteral("COMMIT")).has_value();
}

bool Connection::rollback()
{
    return execute(QStringLiteral("ROLLBACK")).has_value();
}

qint64 Connection::lastInsertRowId() const
{
    return d->db ? sqlite3_last_insert_rowid(d->db.get()) : 0;
}

QString Connection::lastError() const
{
    return d->error;
}

sqlite3 *Connection::handle() const
{
    return d->db.get();
}

// ---------------------------------------------------------------------------------------------------
// PreparedStatement

struct PreparedStatement::Private {
    Connection *db = nullptr;
    Statement statement;
};

PreparedStatement::PreparedStatement()
    : d(std::make_unique<Private>())
{
}

PreparedStatement::~PreparedStatement() = default;

bool PreparedStatement::prepare(Connection &db, const QString &sql)
{
    d->db = &db;
    // A failed compile replaces the earlier statement with nothing, so execute() then returns no
    // result instead of running the old SQL.
    d->statement = db.d->compile(sql);
    return bool(d->statement);
}

std::optional<int> PreparedStatement::execute(const QVariantList &params)
{
    sqlite3_stmt *raw = d->statement.get();
    if (!raw)
        return std::nullopt;
    Connection::Private &connection = *d->db->d;
    sqlite3_clear_bindings(raw);
    std::optional<int> changed;
    if (connection.bind(raw, params))
        changed = connection.run(raw);
    // Done after failures as well: a statement that has been stepped takes no new bindings until
    // it is reset, and it could go on holding its lock. run() has already copied the error text by
    // now.
    sqlite3_reset(raw);
    return changed;
}

// ---------------------------------------------------------------------------------------------------
// Recordset

struct Recordset::Private {
    struct Row {
        qint64 rowId = 0;
        QVector<QVariant> values;
        bool deleted = false;
    };

    Connection *db = nullptr;
    bool open = false;
    QString sql;
    QVariantList params;
    QString table; // set for openTable: the rows can be changed
    QStringList names;
    QHash<QString, int> columnByName; // case-folded name -> column
    QVector<Row> rows;
    QVector<int> visible; // indices into rows, in order
    int position = 0; // index into visible; -1 is BOF, visible.size() is EOF

    QString filterColumn;
    QVariant filterValue;

    bool adding = false;
    // Column index to new value, not yet written. It lies over the current row, or over an empty
    // one while adding is set, and value() reads it first.
    QMap<int, QVariant> pending;

    bool editable() const { return open && !table.isEmpty(); }
    // A table query selects _rowid_ as column 0, which is kept out of names and values. Four
    // statement columns thus give three fields, and field 0 is statement column 1.
    int firstValueColumn() const { return table.isEmpty() ? 0 : 1; }

    int column(const QString &name) const { return columnByName.value(name.toCaseFolded(), -1); }

    const Row *current() const
    {
        if (position < 0 || position >= visible.size())
            return nullptr;
        return &rows[visible[position]];
    }

    // Runs the query and reads every row; the first column is the row id for a table.
    bool load()
    {
        // visible is not touched here and still holds indices into the old rows, so each caller
        // must follow with applyFilter() or clear it.
        rows.clear();
        names.clear();
        columnByName.clear();
        Statement statement = db->d->prepare(sql, params);
        if (!statement)
            return false;
        const int columns = sqlite3_column_count(statement.get());
        for (int c = firstValueColumn(); c < columns; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(statement.get(), c));
            // Where two columns have the same name apart from case, the later one wins the lookup,
            // while names lists both.
            columnByName.insert(name.toCaseFolded(), int(names.size()));
            names << name;
        }
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
            rows.append(readRow(statement.get()));
        if (rc != SQLITE_DONE) {
            db->d->error = errorText(db->handle());
            rows.clear();
            return false;
        }
        return true;
    }

    Row readRow(sqlite3_stmt *statement) const
    {
        Row row;
        if (!table.isEmpty())
            row.rowId = sqlite3_column_int64(statement, 0);
        const int columns = sqlite3_column_count(statement);
        row.values.reserve(columns - firstValueColumn());
        for (int c = firstValueColumn(); c < columns; ++c)
            row.values.append(columnValue(statement, c));
        return row;
    }

    // The stored row as the table holds it now.
    std::optional<Row> reread(qint64 rowId)
    {
        // Reading the row back picks up what the database itself put in, such as defaults, trigger
        // changes and values converted to the column's type.
        const QString select
            = QStringLiteral("SELECT _rowid_, * FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(table));
        Statement statement = db->d->prepare(select, { rowId });
        if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
            return std::nullopt;
        return readRow(statement.get());
    }

    void applyFilter()
    {
        visible.clear();
        const int filterIndex = filterColumn.isEmpty() ? -1 : column(filterColumn);
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].deleted)
                continue;
            // A filter on a column that does not exist hides every row, the same as a filter that
            // matches nothing.
            if (!filterColumn.isEmpty()
                && (filterIndex < 0 || !filterEquals(rows[i].values[filterIndex], filterValue)))
                continue;
            visible.append(i);
        }
        position = 0;
    }

    bool write()
    {
        if (!editable())
            return false;
        if (!adding && pending.isEmpty())
            return true;
        // The changes are taken out before the SQL runs, so a write that fails drops them and a
        // later move does not send them again.
        const QMap<int, QVariant> changes = std::exchange(pending, {});
        const bool inserting = std::exchange(adding, false);
        QStringList columns;
        QVariantList values;
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
            columns << quoteIdentifier(names[it.key()]);
            values << it.value();
        }
        if (inserting) {
            QString insert;
            if (columns.isEmpty()) {
                // addNew() followed by update() without a value set ends here, because SQLite does
                // not accept an empty column list.
                insert = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table));
            } else {
                QStringList marks;
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteIdentifier(table), columns.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(',')));
            }
            if (!db->execute(insert, values))
                return false;
            const std::optional<Row> row = reread(db->lastInsertRowId());
            if (!row)
                return false;
            // The new row goes to the end and becomes the current one whatever the ORDER BY or the
            // filter says; it takes its proper place at the next requery().
            rows.append(*row);
            visible.append(int(rows.size()) - 1);
            position = int(visible.size()) - 1;
            return true;
        }
        const Row *row = current();
        if (!row)
            return false;
        const qint64 rowId = row->rowId;
        const int rowIndex = visible[position];
        QStringList assignments;
        for (const QString &c : columns)
            assignments << c + QStringLiteral(" = ?");
        // The row id comes last to match the final mark. Changes to a and b give SET "a" = ?,"b" =
        // ? WHERE _rowid_ = ?, with the values in that same order.
        values << rowId;
        const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                                   .arg(quoteIdentifier(table), assignments.join(QLatin1Char(',')));
        const std::optional<int> changed = db->execute(update, values);
        // Zero changed rows means the row is no longer in the table, which counts as a failure
        // although the SQL itself ran.
        if (!changed || *changed != 1)
            return false;
        // The filter is not applied again, so a row whose new value no longer matches stays
        // visible until setFilter() or requery().
        if (const std::optional<Row> stored = reread(rowId))
            rows[rowIndex] = *stored;
        return true;
    }

    // Moving away from a changed row writes it first.
    void leaveRow()
    {
        // The result is not passed on and the move goes ahead either way. A caller that must know
        // whether the row was stored calls update() before moving.
        if (adding || !pending.isEmpty())
            write();
    }
};

Recordset::Recordset()
    : d(std::make_unique<Private>())
{
}

Recordset::~Recordset() = default;
// A moved-from recordset is closed, never empty-handed.
Recordset::Recordset(Recordset &&other) noexcept
    : d(std::exchange(other.d, std::make_unique<Private>()))
{
}

Recordset &Recordset::operator=(Recordset &&other) noexcept
{
    if (this != &other)
        d = std::exchange(other.d, std::make_unique<Private>());
    return *this;
}

bool Recordset::open(Connection &db, const QString &sql, const QVariantList &params)
{
    close();
    d->db = &db;
    // With table left empty the recordset is read-only: editable() is false, and setValue(),
    // addNew() and update() do nothing.
    d->sql = sql;
    d->params = params;
    if (!d->load()) {
        close();
        return false;
    }
    d->open = true;
    d->applyFilter();
    return true;
}

bool Recordset::openTable(Connection &db, const QString &table, const QString &where,
    const QVariantList &params, const QString &orderBy)
{
    close();
    // The row id comes first because load() and readRow() expect it in column 0 and later writes
    // find the row by it. The table name is quoted, but where and orderBy go in as SQL text, so
    // values belong in params.
    QString sql = QStringLiteral("SELECT _rowid_, * FROM %1").arg(quoteIdentifier(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    d->db = &db;
    d->sql = sql;
    d->params = params;
    d->table = table;
    if (!d->load()) {
        close();
        return false;
    }
    d->open = true;
    d->applyFilter();
    return true;
}

void Recordset::close()
{
    *d = Private();
}

bool Recordset::isOpen() const
{
    return d->open;
}

int Recordset::recordCount() const
{
    return int(d->visible.size());
}

bool Recordset::eof() const
{
    // An empty recordset is at both ends at once, so a loop that runs until eof() does not start.
    return d->visible.isEmpty() || d->position >= d->visible.size();
}

bool Recordset::bof() const
{
    return d->visible.isEmpty() || d->position < 0;
}

void Recordset::moveFirst()
{
    d->leaveRow();
    d->position = 0;
}

void Recordset::moveLast()
{
    d->leaveRow();
    d->position = int(d->visible.size()) - 1;
    // Size minus one would be -1 here, which stands for BOF; an empty recordset rests at 0, as
    // after applyFilter().
    if (d->visible.isEmpty())
        d->position = 0;
}

void Recordset::moveNext()
{
    // Writing comes first because an insert moves position. With three visible rows and a new one
    // pending, the write makes it row index 3, and the step below then goes to 4, which is EOF.
    d->leaveRow();
    if (d->position < d->visible.size())
        ++d->position;
}

void Recordset::movePrevious()
{
    d->leaveRow();
    if (d->position >= 0)
        --d->position;
}

int Recordset::absolutePosition() const
{
    return d->current() ? d->position + 1 : 0;
}

void Recordset::setAbsolutePosition(int position)
{
    // Positions count from 1, so 3 means index 2. An impossible one is refused before leaveRow(),
    // and pending changes stay pending.
    if (position < 1 || position > d->visible.size())
        return;
    d->leaveRow();
    d->position = position - 1;
}

QStringList Recordset::fieldNames() const
{
    return d->names;
}

bool Recordset::hasField(const QString &name) const
{
    return d->column(name) >= 0;
}

QVariant Recordset::value(const QString &name) const
{
    const int column = d->column(name);
    if (column < 0)
        return QVariant();
    const auto it = d->pending.constFind(column);
    if (it != d->pending.constEnd())
        return *it;
    // While a row is being added, a field not yet set reads as invalid; without this test it would
    // show the value of the row that is still current.
    if (d->adding)
        return QVariant();
    const Private::Row *row = d->current();
    return row ? row->values.value(column) : QVariant();
}

QString Recordset::text(const QString &name) const
{
    const QVariant v = value(name);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

int Recordset::integer(const QString &name, int defaultValue) const
{
    bool ok = false;
    const QVariant v = value(name);
    const int number = v.toInt(&ok);
    if (ok)
        return number;
    // Text such as "3.0" or " 4": read as a number when it is one.
    const double real = v.toString().trimmed().toDouble(&ok);
    // The fraction is cut off, so the text "3.7" gives 3. NULL, a missing field and text such as
    // "abc" give the default.
    return ok ? int(real) : defaultValue;
}

bool Recordset::setValue(const QString &name, const QVariant &value)
{
    const int column = d->column(name);
    if (!d->editable() || column < 0 || (!d->adding && !d->current()))
        return false;
    d->pending.insert(column, value);
    return true;
}

void Recordset::addNew()
{
    if (!d->editable())
        return;
    // A second addNew() stores the row begun by the first. The position stays where it was, so
    // cancelUpdate() returns to the row shown before.
    d->leaveRow();
    d->adding = true;
    d->pending.clear();
}

bool Recordset::update()
{
    return d->write();
}

void Recordset::cancelUpdate()
{
    d->adding = false;
    d->pending.clear();
}

bool Recordset::deleteCurrent()
{
    // Unsaved changes are dropped even when the deletion is then refused, since they must not be
    // written to the row that comes after.
    cancelUpdate();
    if (!d->editable() || !d->current())
        return false;
    const int rowIndex = d->visible[d->position];
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoteIdentifier(d->table));
    if (!d->db->execute(sql, { d->rows[rowIndex].rowId }))
        return false;
    // The row is only marked, because removing it from rows would shift the indices kept in
    // visible. position stays the same and now means the next row: after deleting index 1 of 3,
    // index 1 is the former third row, so a moveNext() would pass over it.
    d->rows[rowIndex].deleted = true;
    d->visible.remove(d->position);
    return true;
}

void Recordset::setFilter(const QString &column, const QVariant &value)
{
    if (!d->open)
        return;
    // Pending changes are written while position still points at their row; applyFilter() rebuilds
    // visible and goes back to the first match.
    d->leaveRow();
    d->filterColumn = column;
    d->filterValue = value;
    d->applyFilter();
}

void Recordset::clearFilter()
{
    setFilter(QString(), QVariant());
}

bool Recordset::requery()
{
    if (!d->open)
        return false;
    d->leaveRow();
    if (!d->load()) {
        // load() has already emptied rows, so the old indices must go too. The recordset stays
        // open with no records, and requery() can be tried again.
        d->visible.clear();
        d->position = 0;
        return false;
    }
    d->applyFilter();
    return true;
}
