#pragma once
#include <QListWidget>
#include <QString>

// A file list: the names of the files of one folder that match a pattern ("*.jpg;*.gif"), sorted
// by name without regard to case. The text of an item is the file name without its folder.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &folder);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    // Reads the folder again; a missing folder gives an empty list.
    void refresh();
    // The selected file's name, or an empty text.
    QString fileName() const;

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// A folder list: the sub-folders of one folder, each item holding the sub-folder's full path.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &folder);
    void refresh();
    // The full paths of the sub-folders, in list order.
    QStringList folders() const;

private:
    QString m_path;
};
