#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The output folder of the installation builder: which folders it may build into, and a build laid
// out beside what is there and moved in only once it is complete, so that a refused or failed build
// leaves the folder as it was.
namespace OutputFolder {

// The absolute path with every link, "." and ".." resolved, also for a path that does not exist yet
// (its existing part resolved, the rest appended).
QString resolved(const QString &path);

// Why a build into out must not go ahead, for a teacher to read; empty when it may. Refused: the
// course folder itself, a folder inside it or around it, something that is not a folder, and an
// installation whose learner or word-book database holds rows (or cannot be read to tell).
QString refusal(const QString &courseFolder, const QString &outFolder);

// A build under way: a hidden folder inside the output folder (made, with its parents, when it does
// not exist), into which everything is laid out. commit() moves each file and folder of the build
// into the output folder in place of the one of the same name; everything else there stays. Unless
// committed, the output folder ends as it was: what the build laid out is removed, and so are the
// folders made for it.
class Build {
public:
    Build() = default;
    ~Build();
    Build(const Build &) = delete;
    Build &operator=(const Build &) = delete;

    // False and the reason when the output folder takes no new folder.
    bool begin(const QString &outFolder, QString *error);
    // The folder to lay the installation out in.
    QString folder() const;
    // False and the reason when an entry cannot be moved in; what was moved already goes back.
    bool commit(QString *error);

private:
    bool putBack(const QStringList &moved, QString *error);

    QString m_out;
    QStringList m_madeFolders; // the output folder and its parents made by begin(), outermost first
    std::unique_ptr<QTemporaryDir> m_work;
    bool m_committed = false;
};

}
