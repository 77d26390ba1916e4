#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Makes a file or a folder refuse every write for real while the object lives, for every user,
// root included: the immutable attribute of the file system (a folder then takes no new file and
// loses none). Where the file system has no such attribute and the tests do not run as root, the
// write permissions are taken away instead. isActive() says whether either took.
class RefusedWrites {
public:
    explicit RefusedWrites(const QString &path);
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites &) = delete;
    RefusedWrites &operator=(const RefusedWrites &) = delete;
    bool isActive() const;

private:
    enum class How { None, Attribute, Permissions };
    QString m_path;
    How m_how = How::None;
    unsigned m_permissions = 0;
};

// A small file system of its own (memory-backed, of the given size) mounted on a new folder, so
// that a test can fill it for real and see what the program does when the disk is full. Needs the
// right to mount (root); isMounted() says whether it took. Unmounted when the object goes.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool isMounted() const;
    QString folder() const;
    // Fills the disk up to about `leftBytes` free bytes with a file of its own.
    bool fillLeaving(qint64 leftBytes) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_mounted = false;
};
