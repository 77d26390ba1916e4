#pragma once
#include "study/mdlReviewSchedule.h"

#include <QWidget>
#include <array>

class ImageBox;
class PictureBox;
class QLabel;
class QListWidget;
class frmTarvessa;

// The review list: the learner's schedule in three lists, the lessons due now, those whose date has
// not come and those whose seven reviews are done. Choosing a due lesson (double-click or Enter)
// hands it to the main window as the lesson to review and closes the list. The lists show the
// schedule as it was when the window loaded; the window never writes the schedule.
class frmReview : public QWidget {
    Q_OBJECT
public:
    explicit frmReview(QWidget *parent = nullptr);
    ~frmReview() override;

    // Puts the lesson into the main window's review controls and starts the review there.
    static void StartReview(frmTarvessa &main, const mdlReviewSchedule::Entry &entry, const QDateTime &now);

    // Hands the chosen due lesson over (also Enter in lstReview); the heading row does nothing.
    void lstReview_DblClick();
    void picWindowState_Click(int index);

    QLabel *lblCaption = nullptr;
    std::array<PictureBox *, 4> picWindowState{}; // only element 3 exists
    PictureBox *picBack = nullptr;
    QLabel *lblReview = nullptr, *lblWait = nullptr, *lblOver = nullptr;
    QListWidget *lstReview = nullptr, *lstWait = nullptr, *lstOver = nullptr;
    ImageBox *imgCaption = nullptr, *imgBack = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void fillList(QListWidget *list, QLabel *label, const QString &heading,
                  const QVector<mdlReviewSchedule::Entry> &rows);

    // The due lessons in the order of lstReview's data rows.
    QVector<mdlReviewSchedule::Entry> morsRecStudy;
    QVector<mdlReviewSchedule::Entry> morsRecStudyOver;
    QDateTime m_loadedAt;
    bool m_unloaded = false;
};
