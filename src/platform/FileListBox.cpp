#include "platform/FileListBox.h"

#include <QDir>

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
}

void FileListBox::setPath(const QString &folder)
{
    m_path = folder;
    refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    if (m_path.isEmpty())
        return;
    QStringList filters;
    for (const QString &p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << p.trimmed();
    const QDir dir(m_path);
    if (!dir.exists())
        return;
    addItems(dir.entryList(filters, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
}

QString FileListBox::fileName() const
{
    const QListWidgetItem *item = currentItem();
    return item ? item->text() : QString();
}

DirListBox::DirListBox(QWidget *parent)
    : QListWidget(parent)
{
}

void DirListBox::setPath(const QString &folder)
{
    m_path = folder;
    refresh();
}

void DirListBox::refresh()
{
    clear();
    if (m_path.isEmpty())
        return;
    const QDir dir(m_path);
    if (!dir.exists())
        return;
    for (const QString &name :
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(name, this);
        item->setData(Qt::UserRole, dir.filePath(name));
    }
}

QStringList DirListBox::folders() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->data(Qt::UserRole).toString();
    return out;
}
