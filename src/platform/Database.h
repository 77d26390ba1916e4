#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

struct sqlite3;

// The database layer over SQLCipher: one connection per database file, opened with the file's
// password, and recordsets over one query each. Every value from a learner or a file is a bound
// parameter (QVariantList in order of the statement's "?" marks). A Null column reads as an invalid
// QVariant; an invalid QVariant binds as Null. Dates bind as "yyyy-MM-dd HH:mm:ss" text, so they sort
// and compare in time order. Column names are looked up without regard to case.
//
// Text columns declared COLLATE NOCASE compare without regard to case for every letter, not only
// A to Z (each connection replaces the built-in NOCASE with a Unicode-aware one).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    // Exchanges everything the two connections hold (handle, file, last error). A connection may be
    // opened on a worker thread and then swapped into the one the windows use; it is never used by
    // two threads at a time.
    void swap(Connection &other) noexcept;

    // Opens an existing database file. The cipher library derives the file's key from the password
    // in keyRounds rounds (its kdf_iter), the count the file was made with. A missing file, a wrong
    // password or count, a count below 1 or a damaged file is a failed open (false): the file stays
    // exactly as it was and no file is created. An empty password opens a file without cipher.
    bool open(const QString &file, const QString &password, int keyRounds);
    // Creates a new, empty database file with that password and count (the installation builder and
    // tests). Fails when the file exists already: nothing is overwritten.
    bool create(const QString &file, const QString &password, int keyRounds);
    void close();
    bool isOpen() const;
    // The file of the open connection; empty when closed.
    QString fileName() const;

    // Runs one statement with bound values; the number of rows changed, or nothing on failure.
    std::optional<int> execute(const QString &sql, const QVariantList &params = {});
    // The first column of the first row of a query, or nothing when there is no row or it fails.
    std::optional<QVariant> scalar(const QString &sql, const QVariantList &params = {});

    bool beginTransaction();
    bool commit();
    bool rollback();
    qint64 lastInsertRowId() const;
    QString lastError() const;
    sqlite3 *handle() const;

private:
    friend class Recordset;
    friend class PreparedStatement;
    struct Private;
    std::unique_ptr<Private> d;
};

// One statement prepared once and run again and again with other bound values, for many rows
// written in a row (an import); Connection::execute prepares its statement anew on every call.
class PreparedStatement {
public:
    PreparedStatement();
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // False when the statement does not prepare (the error is the connection's lastError).
    bool prepare(Connection &db, const QString &sql);
    // Runs the statement with these values; the number of rows changed, or nothing on failure.
    std::optional<int> execute(const QVariantList &params);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The rows of one query, read when it opens (a static cursor) and moved over one at a time.
// A recordset opened on one table (openTable) can also add, change and delete rows: each
// change is written to the database at once and kept in the recordset's rows.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    // Any query; read only.
    bool open(Connection &db, const QString &sql, const QVariantList &params = {});
    // SELECT * FROM table [WHERE where] [ORDER BY orderBy]; rows can be added, updated and deleted.
    bool openTable(Connection &db, const QString &table, const QString &where = QString(),
        const QVariantList &params = {}, const QString &orderBy = QString());
    // Forgets the rows; a change not yet written by update() is dropped.
    void close();
    bool isOpen() const;

    // Rows visible through the filter.
    int recordCount() const;
    bool eof() const;
    bool bof() const;
    // Moving away from a changed or added row writes it first, as update() would.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // 1-based position of the current row among the visible rows; 0 at BOF/EOF.
    int absolutePosition() const;
    // Moves to that 1-based position; a position outside 1..recordCount() changes nothing.
    void setAbsolutePosition(int position);

    QStringList fieldNames() const;
    bool hasField(const QString &name) const;
    // The current row's value; an invalid QVariant for Null, for no current row or no such column.
    // A value set but not yet written reads back as set.
    QVariant value(const QString &name) const;
    QString text(const QString &name) const; // Null reads as ""
    int integer(const QString &name, int defaultValue = 0) const; // Null or non-number gives the default

    // Changes of the current row (or of the row started by addNew) until update() writes them.
    // False on a read-only recordset, for no such column or when there is no current row.
    bool setValue(const QString &name, const QVariant &value);
    // Starts a new row; columns left unset take the table's defaults.
    void addNew();
    // Writes the pending change or the new row; false when the write failed (nothing kept).
    // A written row is read back, so defaults and the row id show at once; a new row becomes the
    // current row and stays visible whatever the filter.
    bool update();
    // Drops the pending change or the row started by addNew.
    void cancelUpdate();
    // Deletes the current row from the table and from the recordset; the row that followed it
    // becomes the current row (EOF after the last).
    bool deleteCurrent();

    // Shows only the rows whose column equals value (text compared without regard to case, numbers
    // by value); an empty column name removes the filter. The current row becomes the first visible one.
    void setFilter(const QString &column, const QVariant &value);
    void clearFilter();
    // Reads the rows again with the same query; the filter stays, the first row becomes current.
    bool requery();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
