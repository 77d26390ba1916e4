/*
 * Builds the review window and runs it from load to close. The constructor lays out three labelled
 * lists, then Form_Load reads the schedule once, sorts it against one moment and fills the lists,
 * each with a column heading in row 0. A double-click or Enter in the due list leads to
 * lstReview_DblClick, which maps the row back to morsRecStudy, checks that the lesson still has
 * sentences and passes it to the main window through StartReview before closing. Closing runs
 * Form_Unload, which empties the kept entries, saves the look and gives the screen back.
 */
#include "study/frmReview.h"

#include "frame/frmDialog.h"
#include "frame/frmMenu.h"
#include "frame/mdlActiveForm.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "frame/PlainFrame.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "study/frmTarvessa.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
// Sizes in pixels of the design's twips (15 to a pixel): a client area of 9825 x 6615.
constexpr int kWidth = 655;
constexpr int kHeight = 441;
constexpr int kListWidth = 645;

const QString kTitle = QStringLiteral(" - 复习(依据'艾滨濠斯记忆曲线')");
// fillList appends the count to these texts: with four due lessons the first label ends in " -
// 共4课↓" after its own arrow.
const QString kReviewHeading = QStringLiteral("↓需要复习的课程，双击开始复习↓");
const QString kWaitHeading = QStringLiteral("↓尚未到复习时间的课程↓");
const QString kOverHeading = QStringLiteral("↓已经复习完毕的课程↓");
const QString kReviewRow = QStringLiteral(" 预计日期  次数       课本        课文");
const QString kWaitRow = QStringLiteral(" 复习日期  次数       课本        课文");
const QString kOverRow = QStringLiteral(" 完成日期  次数       课本        课文");
const QString kCloseTip = QStringLiteral("返回");
// A lesson of the schedule that the course no longer holds cannot be reviewed.
const QString kLessonGone = QStringLiteral("课程中已经没有这一课了，无法复习。");

const QString kLessonExistsSql = QStringLiteral("SELECT COUNT(*) FROM Content WHERE BookID = ? AND LessonID = ?");
}

frmReview::frmReview(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmReview"));
    setWindowTitle(mdlMain::AppTitle);
    buildControls();
    Form_Load();
}

frmReview::~frmReview() = default;

void frmReview::buildControls()
{
    const PlainFrame::Parts frame = PlainFrame::Build(this, QSize(kWidth, kHeight), kCloseTip);
    imgBack = frame.imgBack;
    imgCaption = frame.imgCaption;
    lblCaption = frame.lblCaption;
    picWindowState[3] = frame.close;
    connect(frame.close, &PictureBox::clicked, this, [this] { picWindowState_Click(3); });
    picBack = frame.picBack;

    const QFont labelFont = Fonts::font(QStringLiteral("宋体"), 9.75);
    const QFont listFont = Fonts::font(QStringLiteral("宋体"), 12);
    const auto label = [&](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, picBack);
        l->setObjectName(QLatin1String(name));
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, top, kListWidth, 18);
        mdlMenu::OfferColourMenu(l);
        return l;
    };
    const auto list = [&](const char *name, int top, int height) {
        auto *l = new QListWidget(picBack);
        l->setObjectName(QLatin1String(name));
        l->setFont(listFont);
        l->setGeometry(0, top, kListWidth, height);
        l->setUniformItemSizes(true);
        mdlMenu::OfferColourMenu(l);
        return l;
    };
    lblReview = label("lblReview", kReviewHeading, 2);
    lstReview = list("lstReview", 22, 130);
    lblWait = label("lblWait", kWaitHeading, 158);
    lstWait = list("lstWait", 178, 98);
    lblOver = label("lblOver", kOverHeading, 282);
    lstOver = list("lstOver", 302, 98);

    connect(lstReview, &QListWidget::itemDoubleClicked, this, [this] { lstReview_DblClick(); });
    // Key presses go to the focused list and not to the window, so Enter has to be caught by a
    // filter on the list.
    lstReview->installEventFilter(this);
}

void frmReview::Form_Load()
{
    mdlFunction::ApplySkin(this);
    lblCaption->setText(mdlMain::AppTitle + kTitle);

    // One read of the schedule fills the three lists, at one moment to the whole second.
    m_loadedAt = Clock::current().now();
    // Milliseconds are cut off: 10:15:30.750 becomes 10:15:30.000. The same value goes to
    // StartReview later, so the review date is worked out from the moment that sorted the lessons
    // and not from the moment of the double-click.
    m_loadedAt.setTime(QTime(m_loadedAt.time().hour(), m_loadedAt.time().minute(), m_loadedAt.time().second()));
    const auto entries = mdlReviewSchedule::ReadEntries(gCourseDb, gUserName);
    // A schedule that could not be read gives three empty lists: the labels then show a count of 0
    // and only the heading rows appear.
    const mdlReviewSchedule::Lists lists
        = entries ? mdlReviewSchedule::Classify(*entries, m_loadedAt) : mdlReviewSchedule::Lists{};
    morsRecStudy = lists.due;
    morsRecStudyOver = lists.finished;
    fillList(lstReview, lblReview, kReviewRow, lists.due);
    fillList(lstWait, lblWait, kWaitRow, lists.waiting);
    fillList(lstOver, lblOver, kOverRow, lists.finished);

    mdlDragObject::InstallDragWindowProc(this);
    mdlIniFile::ApplyIniLook(this);
    mdlFunction::TileSkinPictures(this, 1);
    mdlActiveForm::SaveFormHandle(this, 0);
}

void frmReview::fillList(QListWidget *list, QLabel *label, const QString &heading,
                         const QVector<mdlReviewSchedule::Entry> &rows)
{
    // The count is added to whatever the label already holds, so a label may go through here once;
    // a second call would append a second count.
    label->setText(label->text() + QStringLiteral(" - 共") + QString::number(rows.size()) + QStringLiteral("课↓"));
    QStringList texts;
    texts.reserve(rows.size() + 1);
    texts << heading;
    for (const auto &row : rows)
        texts << mdlReviewSchedule::ListRowText(row);
    list->setUpdatesEnabled(false);
    list->clear();
    list->addItems(texts);
    // Row 0 is the heading, so pressing Enter before choosing a lesson starts nothing.
    list->setCurrentRow(0);
    list->setUpdatesEnabled(true);
}

void frmReview::StartReview(frmTarvessa &main, const mdlReviewSchedule::Entry &entry, const QDateTime &now)
{
    // Review() reads item 0 of both boxes, so each must hold just this lesson, with its id as the
    // item data.
    main.cmbReviewBook->clear();
    main.cmbReviewBook->addItem(entry.bookName, entry.bookId);
    main.cmbReviewLesson->clear();
    main.cmbReviewLesson->addItem(mdlReviewSchedule::ReviewLessonText(entry), entry.lessonId);
    main.txtReviewDate->setText(entry.reviewDateText(now));
    // The number handed over is one above the entry's own: reviewNum 2 goes across as 3.
    main.txtReviewNum->setText(QString::number(entry.reviewNum + 1));
    main.lblPosition->setText(QStringLiteral("0/0"));
    main.Review();
}

void frmReview::lstReview_DblClick()
{
    // currentRow is -1 with nothing selected and 0 on the heading; both are turned away. Data row
    // n belongs to morsRecStudy[n - 1], so row 3 is the entry at index 2, and the upper bound
    // keeps the index inside the vector.
    const int index = lstReview->currentRow();
    if (index <= 0 || index > morsRecStudy.size())
        return;
    const mdlReviewSchedule::Entry &entry = morsRecStudy[index - 1];
    // A failed query and a count of 0 end the same way: the tip is shown and this window stays
    // open.
    const auto sentences = gContentDb.scalar(kLessonExistsSql, {entry.bookId, entry.lessonId});
    if (!sentences || sentences->toInt() <= 0) {
        frmDialog::form()->showTip(lstReview, kLessonGone);
        return;
    }
    auto *main = qobject_cast<frmTarvessa *>(mdlForms::loaded(QStringLiteral("frmTarvessa")));
    if (!main)
        return;
    // The hand-over comes before close(): entry refers into morsRecStudy, which Form_Unload
    // clears.
    StartReview(*main, entry, m_loadedAt);
    close();
}

void frmReview::picWindowState_Click(int index)
{
    if (index == 3)
        close();
}

void frmReview::Form_Unload()
{
    morsRecStudy.clear();
    morsRecStudyOver.clear();
    mdlIniFile::SaveIniLook(this);
    mdlActiveForm::GiveScreenBack(mdlForms::loaded(QStringLiteral("frmTarvessa")));
}

void frmReview::closeEvent(QCloseEvent *event)
{
    PlainFrame::Close(this, event, m_unloaded, [this] { Form_Unload(); });
}

// The window can be dragged while it is not maximised: set when it is first sized and shown (it
// may open from a maximised main window, whose flag it would keep otherwise) and at every change.
void frmReview::Form_Resize()
{
    gWindowDraggable = !isMaximized();
}

void frmReview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    QWidget::changeEvent(event);
}

void frmReview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmReview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void frmReview::keyReleaseEvent(QKeyEvent *event)
{
    if (PlainFrame::IsAltF4(event)) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool frmReview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstReview && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both the main Enter key and the one on the keypad count; returning true keeps the key
        // from the list's own handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            lstReview_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmReview::paintEvent(QPaintEvent *)
{
    PlainFrame::Paint(this);
}
