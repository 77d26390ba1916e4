/*
 * Produces real write failures through Linux system calls: one class makes an existing path
 * unwritable, the other mounts a small tmpfs that can be filled up. Each constructor records what
 * succeeded, and the destructor undoes just that, so a test should ask isActive() or isMounted()
 * before relying on the effect.
 */
#include "support/RefusedWrites.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// Sets or clears the immutable attribute; false where the file system does not keep it.
bool setImmutable(const QByteArray &path, bool on)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first and written back with one bit altered, so the file's other
    // attributes survive.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
}

RefusedWrites::RefusedWrites(const QString &path)
    : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return;
    if (setImmutable(name, true)) {
        m_how = How::Attribute;
    } else if (::geteuid() != 0) {
        m_permissions = info.st_mode & 07777;
        // For example 0644 becomes 0444; the full old mode is kept for the destructor.
        if (::chmod(name.constData(), m_permissions & ~unsigned(S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            m_how = How::Permissions;
    }
}

RefusedWrites::~RefusedWrites()
{
    const QByteArray name = QFile::encodeName(m_path);
    if (m_how == How::Attribute)
        setImmutable(name, false);
    else if (m_how == How::Permissions)
        ::chmod(name.constData(), m_permissions);
}

bool RefusedWrites::isActive() const
{
    return m_how != How::None;
}

SmallDisk::SmallDisk(qint64 bytes)
    : m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tarvessa-test", QFile::encodeName(m_dir->path()).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV, options.constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount away even while files on it are still open. It runs before m_dir
    // is destroyed, so the temporary folder is no longer a mount point when it gets removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir->path()).constData(), MNT_DETACH);
}

bool SmallDisk::isMounted() const
{
    return m_mounted;
}

QString SmallDisk::folder() const
{
    return m_dir->path();
}

bool SmallDisk::fillLeaving(qint64 leftBytes) const
{
    if (!m_mounted)
        return false;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder()).constData(), &disk) != 0)
        return false;
    const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    QFile filler(folder() + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, '\0');
    // Whole blocks only, so up to 4095 bytes more than asked may stay free: with 1048576 free and
    // 10000 to leave, 253 blocks are written and 12288 bytes remain.
    for (qint64 written = 0; written + leftBytes + block.size() <= free; written += block.size()) {
        if (filler.write(block) != block.size())
            break;
    }
    // QFile buffers its writes, so the result is known only once the buffer has been handed to the
    // system.
    return filler.flush();
}
