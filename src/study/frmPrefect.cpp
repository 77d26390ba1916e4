/*
 * Lets the learner edit the English text, the Chinese text and the note of the sentence that is
 * current in the main window. Construction builds the controls first and then runs Form_Load,
 * which docks the shared dictionary, takes the book, lesson and sentence numbers from the main
 * window and fills the three boxes with the decoded fields. Saving encodes the boxes again and
 * updates the same row, remembered by its rowid; a rowid of 0 means that there is no sentence to
 * save. Selecting English text feeds the dictionary, and closing hands the dictionary back.
 */
#include "study/frmPrefect.h"

#include "frame/frmMenu.h"
#include "frame/mdlActiveForm.h"
#include "frame/mdlDataBase.h"
#include "frame/mdlDragObject.h"
#include "frame/mdlEncrypt.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlIniFile.h"
#include "frame/mdlMain.h"
#include "frame/PlainFrame.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/lvButtons_H.h"
#include "study/frmTarvessa.h"
#include "wordbook/DictionaryDock.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {
// Sizes in pixels of the design's twips (15 to a pixel): a client area of 9825 x 6615, boxes of
// 9675 x 1545.
constexpr int kWidth = 655;
constexpr int kHeight = 441;
constexpr int kBoxWidth = 645;
constexpr int kBoxHeight = 103;

const QString kTitle = QStringLiteral(" - 修改句子");
const QString kEnglishHeading = QStringLiteral("↓英文原句↓");
const QString kChineseHeading = QStringLiteral("↓中文应该这么说↓");
const QString kPromptHeading = QStringLiteral("↓这句的学习重点↓");
const QString kSaveCaption = QStringLiteral("就这么改了");
const QString kIdle = QStringLiteral("准备");
const QString kCloseTip = QStringLiteral("返回");
const QString kSaved = QStringLiteral(" 同学，已经按你的修改进行了保存，请关闭本窗体继续学习。");
// The editor's own texts for a sentence it cannot read or store.
const QString kNoSentence = QStringLiteral("没有找到这一句，无法修改。");
const QString kNotSaved = QStringLiteral("保存没有成功，这一句没有改动。");

// If several rows carry the same three numbers, the one with the lowest rowid is edited; its rowid
// is read along so that saving reaches this row and not its duplicates.
const QString kReadSql = QStringLiteral(
    "SELECT rowid, ContentEn, ContentCn, PromptCn FROM Content WHERE BookID = ? AND LessonID = ? AND ContentID = ? "
    "ORDER BY rowid LIMIT 1");
// The three numbers are checked again beside the rowid: if the row has since gone or now belongs
// to another sentence, nothing is changed and the click reports a failed save.
const QString kWriteSql = QStringLiteral(
    "UPDATE Content SET ContentEn = ?, ContentCn = ?, PromptCn = ? "
    "WHERE rowid = ? AND BookID = ? AND LessonID = ? AND ContentID = ?");

// An index of -1, as an empty combo box has, gives 0 instead of reading a missing item.
int comboData(const QComboBox *combo, int index)
{
    return index >= 0 && index < combo->count() ? combo->itemData(index).toInt() : 0;
}
}

frmPrefect::frmPrefect(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPrefect"));
    setWindowTitle(mdlMain::AppTitle);
    buildControls();
    Form_Load();
}

frmPrefect::~frmPrefect() = default;

void frmPrefect::buildControls()
{
    const PlainFrame::Parts frame = PlainFrame::Build(this, QSize(kWidth, kHeight), kCloseTip);
    imgBack = frame.imgBack;
    imgCaption = frame.imgCaption;
    lblCaption = frame.lblCaption;
    picWindowState[3] = frame.close;
    connect(frame.close, &PictureBox::clicked, this, [this] { picWindowState_Click(3); });
    picBack = frame.picBack;

    const QFont labelFont = Fonts::font(QStringLiteral("宋体"), 9.75);
    const auto label = [&](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, picBack);
        l->setObjectName(QLatin1String(name));
        l->setFont(labelFont);
        l->setGeometry(0, top, kBoxWidth, 18);
        mdlMenu::OfferColourMenu(l);
        return l;
    };
    const QString headings[] = {kEnglishHeading, kChineseHeading, kPromptHeading};
    const char *labelNames[] = {"lblEnglish", "lblChinese", "lblPromptCn"};
    QLabel **labels[] = {&lblEnglish, &lblChinese, &lblPromptCn};
    for (int i = 0; i < 3; ++i) {
        // Each block takes 127 pixels: heading and gap 20, box 103, space 4. The headings
        // therefore start at 2, 129 and 256, and the last box ends at 379.
        const int top = 2 + i * (kBoxHeight + 24);
        *labels[i] = label(labelNames[i], headings[i], top);
        auto *box = new QTextEdit(picBack);
        box->setObjectName(QStringLiteral("rtbContent"));
        Controls::setIndex(box, i);
        // Pasted text loses its formatting, in line with saving, which takes only the plain text.
        box->setAcceptRichText(false);
        box->setFont(Fonts::font(QStringLiteral("宋体"), 12));
        box->setGeometry(0, top + 20, kBoxWidth, kBoxHeight);
        mdlMenu::OfferColourMenu(box);
        // Any edit after a save takes the "saved" message away, as it no longer describes what is
        // in the boxes.
        connect(box, &QTextEdit::textChanged, this, [this] { ShowPrompt(kIdle); });
        connect(box, &QTextEdit::selectionChanged, this, &frmPrefect::rtbContent_SelChange);
        // A text edit receives its mouse events on the viewport, so a filter on the box itself
        // would miss the release.
        box->viewport()->installEventFilter(this);
        rtbContent[i] = box;
    }

    // The boxes write to this label whenever their text changes, so no text may be put into them
    // before it exists.
    lblPrompt = new QLabel(kIdle, picBack);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setGeometry(0, picBack->height() - 30, kBoxWidth - 130, 24);
    mdlMenu::OfferColourMenu(lblPrompt);
    cmdPrefect = new lvButtons_H(kSaveCaption, picBack);
    cmdPrefect->setObjectName(QStringLiteral("cmdPrefect"));
    cmdPrefect->setGeometry(kBoxWidth - 120, picBack->height() - 32, 118, 28);
    mdlMenu::OfferColourMenu(cmdPrefect);
    connect(cmdPrefect, &lvButtons_H::Click, this, &frmPrefect::cmdPrefect_Click);
}

void frmPrefect::Form_Load()
{
    // The dictionary lives in the editor while it is shown, as it was: shown or hidden.
    DictionaryDock::DockInto(this);
    m_dictionary = mdlForms::loaded(QStringLiteral("frmWord"));
    mdlFunction::ApplySkin(this);
    lblCaption->setText(mdlMain::AppTitle + kTitle);

    // The current sentence of the main window: of the lesson under review, or of the study lesson.
    if (auto *main = qobject_cast<frmTarvessa *>(mdlForms::loaded(QStringLiteral("frmTarvessa")))) {
        // Under review the numbers come from the first item of the review lists, whatever is
        // selected there; in ordinary study they come from the selected items.
        if (main->isReviewing()) {
            m_bookId = comboData(main->cmbReviewBook, 0);
            m_lessonId = comboData(main->cmbReviewLesson, 0);
        } else {
            m_bookId = comboData(main->cmbBook, main->cmbBook->currentIndex());
            m_lessonId = comboData(main->cmbLesson, main->cmbLesson->currentIndex());
        }
        m_contentId = main->txtContentID->text().trimmed().toInt();
    }
    Recordset rs;
    if (rs.open(gContentDb, kReadSql, {m_bookId, m_lessonId, m_contentId}) && !rs.eof()) {
        m_rowId = rs.value(QStringLiteral("rowid")).toLongLong();
        rtbContent[0]->setPlainText(mdlEncrypt::DecodeField(rs.text(QStringLiteral("ContentEn"))));
        rtbContent[1]->setPlainText(mdlEncrypt::DecodeField(rs.text(QStringLiteral("ContentCn"))));
        // The note may be Null in the table; it then shows as an empty box and is not passed to
        // the decoder.
        const QVariant note = rs.value(QStringLiteral("PromptCn"));
        rtbContent[2]->setPlainText(note.isValid() && !note.isNull() ? mdlEncrypt::DecodeField(note.toString())
                                                                      : QString());
        ShowPrompt(kIdle);
    } else {
        cmdPrefect->setEnabled(false);
    }

    mdlDragObject::InstallDragWindowProc(this);
    mdlIniFile::ApplyIniLook(this);
    mdlFunction::TileSkinPictures(this, 1);
    mdlActiveForm::SaveFormHandle(this, 0);
    // Last, as the look routines briefly fill empty boxes, which sets the idle text.
    ShowPrompt(m_rowId ? kIdle : kNoSentence);
}

void frmPrefect::cmdPrefect_Click()
{
    if (m_rowId == 0) {
        ShowPrompt(kNoSentence);
        return;
    }
    // The order matches the question marks of kWriteSql: three new texts first, then the four
    // values that find the row. The texts are encoded here because Form_Load decodes them when
    // reading.
    const QVariantList values = {
        mdlEncrypt::EncodeField(rtbContent[0]->toPlainText()),
        mdlEncrypt::EncodeField(rtbContent[1]->toPlainText()),
        mdlEncrypt::EncodeField(rtbContent[2]->toPlainText()),
        m_rowId, m_bookId, m_lessonId, m_contentId,
    };
    const auto changed = gContentDb.execute(kWriteSql, values);
    // A write that succeeds but touches no row also counts as not saved.
    if (!changed || *changed != 1) {
        ShowPrompt(kNotSaved);
        return;
    }
    ShowPrompt(gUserName + kSaved);
}

void frmPrefect::ShowPrompt(const QString &text)
{
    lblPrompt->setText(text);
    // Paints at once, without waiting for control to return to the event loop.
    lblPrompt->repaint();
}

void frmPrefect::rtbContent_SelChange()
{
    // Whichever box changed its selection, the dictionary looks up the English box's selection.
    const QString selected = rtbContent[0]->textCursor().selectedText();
    if (selected.isEmpty() || selected == QLatin1String("set colour") || selected == QLatin1String("set font"))
        return;
    DictionaryDock::LookUp(selected.trimmed());
}

// Brings a hidden dictionary up once the mouse button is released, not while the selection is
// still being dragged. A release in any of the three boxes leads here, but only a selection in the
// English box counts.
void frmPrefect::rtbContent_MouseUp()
{
    if (m_dictionary && m_dictionary->isHidden() && rtbContent[0]->textCursor().hasSelection())
        m_dictionary->show();
}

void frmPrefect::picWindowState_Click(int index)
{
    if (index == 3)
        close();
}

void frmPrefect::Form_Resize()
{
    gWindowDraggable = !isMaximized();
    // Form_Load sets the dictionary after buildControls has made the save button, so past this
    // check the button can be used.
    if (!m_dictionary)
        return;
    // A dictionary left outside after the window shrank goes to the lower right corner: one of 300
    // x 200 in a window of 655 x 441 moves to (355, 241).
    if (m_dictionary->y() > height() || m_dictionary->x() > width())
        m_dictionary->move(width() - m_dictionary->width(), height() - m_dictionary->height());
    // The save button stays in sight and can be clicked: a dictionary over it moves up above it.
    const QRect save(cmdPrefect->mapTo(this, QPoint(0, 0)), cmdPrefect->size());
    // With the button's top at 400, a dictionary 200 high moves to y = 200; one higher than 400
    // stops at 0, so that its top edge stays in the window.
    if (m_dictionary->geometry().intersects(save))
        m_dictionary->move(m_dictionary->x(), std::max(0, save.top() - m_dictionary->height()));
}

void frmPrefect::Form_Unload()
{
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    DictionaryDock::HandBack();
    // Once handed back, the dictionary must no longer be moved by a late resize event or shown by
    // a mouse release here.
    m_dictionary = nullptr;
    // A save click that still arrives after unloading finds no sentence and writes nothing.
    m_rowId = 0;
    mdlIniFile::SaveIniLook(this);
    mdlActiveForm::GiveScreenBack(main);
}

void frmPrefect::closeEvent(QCloseEvent *event)
{
    PlainFrame::Close(this, event, m_unloaded, [this] { Form_Unload(); });
}

void frmPrefect::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    QWidget::changeEvent(event);
}

void frmPrefect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPrefect::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void frmPrefect::keyReleaseEvent(QKeyEvent *event)
{
    // close() leads through closeEvent, so this way out runs the same unloading as the close
    // picture.
    if (PlainFrame::IsAltF4(event)) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool frmPrefect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (QTextEdit *box : rtbContent)
            if (box && watched == box->viewport())
                rtbContent_MouseUp();
    // The release is only observed; it goes on to the text box, which needs it to finish the
    // selection.
    return QWidget::eventFilter(watched, event);
}

void frmPrefect::paintEvent(QPaintEvent *)
{
    PlainFrame::Paint(this);
}
