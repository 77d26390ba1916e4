/*
 * Looks up the word typed into the panel, fills in its meaning and phonetic, and plays its
 * recording through a temporary deciphered file. A text change starts the lookup, which replaces
 * the current entry; reading aloud then works from that entry, and the temporary file is deleted
 * when playing ends or is stopped. The rest keeps the panel placed inside a host window: changing
 * the parent moves an event filter to the new host, and the filter follows the host's size and
 * leaves it before it is deleted. Dragging and docking share one anchored flag, which decides
 * whether a resize of the host moves the panel along with its bottom-right corner.
 */
#include "wordbook/frmWord.h"

#include "frame/mdlDataBase.h"
#include "frame/mdlForms.h"
#include "frame/mdlFunctionSkin.h"
#include "frame/mdlFunctionSound.h"
#include "frame/mdlMain.h"
#include "frame/mdlMegBox.h"
#include "platform/AppPath.h"
#include "platform/Controls.h"
#include "platform/EffectPlayer.h"
#include "platform/lvButtons_H.h"
#include "wordbook/WordRecording.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int kWidth = 264;
constexpr int kHeight = 172;
constexpr int kMargin = 8;
// The phonetic letters need a font that holds the IPA block.
const QStringList kPhoneticFamilies = { QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans") };

// The meaning and examples, wrapped at the label's width. It is as tall as its text without the
// empty lines that an entry without examples ends in, so that such an entry has nothing to scroll.
class MeanLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Measures the wrapped text on a copy without its trailing line breaks; the label's own text
    // stays unchanged. The 100000 is merely room to wrap downwards. The result never falls below
    // minimumHeight(), so empty text still gets a valid height.
    int heightForWidth(int width) const override
    {
        QString shown = text();
        while (shown.endsWith(u'\n'))
            shown.chop(1);
        const QMargins m = contentsMargins();
        const int extra = 2 * margin();
        const QRect lines
            = fontMetrics().boundingRect(QRect(0, 0, width - extra - m.left() - m.right(), 100000),
                int(alignment()) | Qt::TextWordWrap, shown);
        return std::max(lines.height() + extra + m.top() + m.bottom(), minimumHeight());
    }
    // The scroll area would otherwise keep the label as tall as all its lines.
    QSize minimumSizeHint() const override { return { 0, 0 }; }
};

const QString kReadTip = QStringLiteral("朗读这个单词");
const QString kStopTip = QStringLiteral("停止朗读");
const QString kCloseTip = QStringLiteral("关闭词典");
const QString kWordTip = QStringLiteral("输入英语单词，立即查出它的意思、例句和音标");
const QString kCannotLookUp = QStringLiteral("词典不能查词，程序没有改动任何文件。");
}

frmWord::frmWord(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWord"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Resizing before the controls exist works because Qt holds the resize event of a hidden
    // widget back until it is shown. layOut() dereferences the controls, so the panel must not be
    // shown before buildControls() has run.
    resize(kWidth, kHeight);
    buildControls();
    mciPlay = new EffectPlayer(this);
    mciPlay->setObjectName(QStringLiteral("mciPlay"));
    connect(mciPlay, &EffectPlayer::finished, this, &frmWord::mciPlay_Done);
    mdlFunction::ApplySkin(this);
    // A dictionary that does not open is said once the window the learner is in has come up.
    if (!OpenDictionary())
        QMetaObject::invokeMethod(
            this,
            [] {
                mdlMegBox::MegBox(gCurrentForm.data(),
                    mdlDataBase::UnopenedFileText(
                        mdlDataBase::Unopened(AppPath::file(DictionaryLookup::File)))
                        + QStringLiteral("\r\n\r\n") + kCannotLookUp,
                    QStringLiteral("^确定&"), mdlMain::AppTitle);
            },
            Qt::QueuedConnection);
    // Run once by hand, since no text has changed yet: it leaves the labels empty and sets the
    // read button to match the missing entry.
    lblWord_Change();
}

frmWord::~frmWord()
{
    if (mciPlay)
        mciPlay->stop();
    removeTempFile();
}

void frmWord::buildControls()
{
    // Never shown; the label only holds the pixmap that paintEvent() tiles over the panel.
    imgBack = new QLabel(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->hide();
    picWidth = new QFrame(this);
    picWidth->setObjectName(QStringLiteral("picWidth"));
    picWidth->hide();

    lblWord = new QLineEdit(this);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    lblWord->setToolTip(kWordTip);
    lblWord->setFont(QFont(kPhoneticFamilies, 11, QFont::Bold));
    connect(lblWord, &QLineEdit::textChanged, this, [this] { lblWord_Change(); });

    const auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new lvButtons_H(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        return b;
    };
    cmdRead = button("cmdRead", QStringLiteral("朗读"), kReadTip);
    cmdStop = button("cmdStop", QStringLiteral("停止"), kStopTip);
    cmdClose = button("cmdClose", QStringLiteral("×"), kCloseTip);
    connect(cmdRead, &lvButtons_H::Click, this, &frmWord::cmdRead_Click);
    connect(cmdStop, &lvButtons_H::Click, this, &frmWord::cmdStop_Click);
    connect(cmdClose, &lvButtons_H::Click, this, &frmWord::cmdClose_Click);

    lblPhonetic = new QLabel(this);
    lblPhonetic->setObjectName(QStringLiteral("lblPhonetic"));
    lblPhonetic->setFont(QFont(kPhoneticFamilies, 12));
    lblPhonetic->setStyleSheet(QStringLiteral("color: #1f4e79;"));

    // An entry longer than the panel scrolls: every line of it can be read at the designed size.
    picMean = new QScrollArea(this);
    picMean->setObjectName(QStringLiteral("picMean"));
    picMean->setFrameShape(QFrame::NoFrame);
    picMean->setWidgetResizable(true);
    picMean->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picMean->setAutoFillBackground(false);
    picMean->viewport()->setAutoFillBackground(false);
    lblMean = new MeanLabel;
    lblMean->setObjectName(QStringLiteral("lblMean"));
    lblMean->setWordWrap(true);
    lblMean->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMean->setStyleSheet(QStringLiteral("color: #222;"));
    picMean->setWidget(lblMean);
    // (The area would paint the label's background over the panel's.)
    lblMean->setAutoFillBackground(false);

    // The face and the labels on it drag the panel.
    for (QWidget *w : std::initializer_list<QWidget *> { lblMean, lblPhonetic })
        w->installEventFilter(this);
    // Places the controls for the size set in the constructor, without waiting for the first
    // resize event.
    layOut();
}

// Works from the right edge inwards, so the word field takes whatever width the buttons leave. At
// 264 by 172 the buttons start at x 232, 184 and 136, the word field is 136 - 6 - 8 = 122 wide,
// and the meaning starts at y 64 with a height of 100. The lower limits of 40 and 0 keep a very
// small panel from giving negative sizes.
void frmWord::layOut()
{
    const int w = width();
    const int h = height();
    const int row = 26;
    cmdClose->setGeometry(w - kMargin - 24, kMargin, 24, row);
    cmdStop->setGeometry(cmdClose->x() - 4 - 44, kMargin, 44, row);
    cmdRead->setGeometry(cmdStop->x() - 4 - 44, kMargin, 44, row);
    lblWord->setGeometry(kMargin, kMargin, std::max(40, cmdRead->x() - 6 - kMargin), row);
    lblPhonetic->setGeometry(kMargin, kMargin + row + 4, w - 2 * kMargin, 24);
    const int meanTop = lblPhonetic->y() + lblPhonetic->height() + 2;
    picMean->setGeometry(kMargin, meanTop, w - 2 * kMargin, std::max(0, h - meanTop - kMargin));
}

void frmWord::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmWord::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap back = imgBack->pixmap();
    if (!back.isNull())
        p.drawTiledPixmap(rect(), back);
    else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(252, 250, 240));
        g.setColorAt(1, QColor(238, 234, 214));
        p.fillRect(rect(), g);
    }
    // A plain panel behind the texts keeps them readable on any skin.
    p.fillRect(picMean->geometry().adjusted(-3, -2, 3, 2), QColor(255, 255, 255, 200));
    p.setPen(QColor(120, 110, 80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------
// Dictionary and lookup

bool frmWord::OpenDictionary()
{
    if (m_lookup.isOpen())
        return true;
    return m_lookup.open();
}

void frmWord::lblWord_Change()
{
    const QString word = lblWord->text();
    // The entry is replaced before anything is shown, so a word that is not found also drops the
    // previous entry and cmdRead can no longer play it.
    m_entry = m_lookup.lookUp(word);
    lblMean->clear();
    lblPhonetic->clear();
    if (m_entry) {
        lblMean->setText(DictionaryLookup::MeanText(*m_entry));
        lblPhonetic->setText(DictionaryLookup::PhoneticText(*m_entry));
    }
    // A long entry may have been scrolled down; the next one starts at its first line.
    picMean->verticalScrollBar()->setValue(0);
    cmdRead->setEnabled(m_entry && WordRecording::Exists(m_entry->wordName));
    if (!InWordBook && cmdRead->isEnabled())
        cmdRead_Click();
    // Emitted last, so that receivers find the labels, the entry and the read button already up to
    // date.
    emit lookedUp(word, m_entry.has_value());
}

void frmWord::LookUp(const QString &word)
{
    // QLineEdit sends no textChanged when the text stays the same, so the lookup is called
    // directly in that case. Otherwise setText() triggers it, and calling it here as well would
    // look up and read the word twice.
    if (lblWord->text() == word)
        lblWord_Change();
    else
        lblWord->setText(word);
}

// ---------------------------------------------------------------------------------------------
// The word's recording

void frmWord::cmdRead_Click()
{
    // Stopping comes first because each recording is deciphered to the same temporary path, which
    // the player may still be using.
    mciPlay->stop();
    if (!m_entry)
        return;
    const QString temp = WordRecording::DictionaryTempFile();
    if (!WordRecording::Decipher(m_entry->wordName, temp)) {
        cmdRead->setEnabled(false);
        return;
    }
    mciPlay->play(temp);
    // If playing did not start, the copy is deleted here instead of waiting for mciPlay_Done().
    if (!mciPlay->isPlaying())
        removeTempFile();
}

void frmWord::cmdStop_Click()
{
    mciPlay->stop();
    removeTempFile();
}

void frmWord::mciPlay_Done()
{
    removeTempFile();
}

bool frmWord::isReading() const
{
    return mciPlay && mciPlay->isPlaying();
}

void frmWord::removeTempFile()
{
    const QString temp = WordRecording::DictionaryTempFile();
    if (QFile::exists(temp))
        QFile::remove(temp);
}

void frmWord::cmdClose_Click()
{
    // Hiding does not go through closeEvent(), so the dictionary file stays open and the entry is
    // kept for the next showing.
    mdlFunction::PlayUiSound(QStringLiteral("Button"));
    hide();
}

void frmWord::closeEvent(QCloseEvent *event)
{
    // Unloading: the recording stops and the dictionary file is let go.
    cmdStop_Click();
    m_lookup.close();
    m_entry.reset();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Docking and dragging

void frmWord::DockInto(QWidget *host)
{
    // The main window gets the dictionary back as it had it, whatever the window that borrowed it
    // did with it meanwhile.
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    // Read before setParent(), which hides the widget. isHidden() is used instead of isVisible()
    // because a panel inside a host that is itself not shown is not visible, yet was not hidden on
    // its own account.
    bool shown = !isHidden();
    // Example: shown in the main window, the panel is taken by another window and true is stored;
    // even if it is closed there, it returns shown. The stored value is then cleared, so docking
    // into the main window again keeps the current state. A move between two other windows leaves
    // the stored value alone.
    if (main && host == main) {
        if (m_shownInMain)
            shown = *m_shownInMain;
        m_shownInMain.reset();
    } else if (main && parentWidget() == main) {
        m_shownInMain = shown;
    }
    if (host) {
        setParent(host, Qt::Widget);
    } else {
        setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    }
    m_anchored = true;
    placeBottomRight();
    // Hidden explicitly: one that the move merely took off the screen would come back with its
    // host.
    setVisible(shown);
    raise();
}

void frmWord::HandBack()
{
    QWidget *main = mdlForms::loaded(QStringLiteral("frmTarvessa"));
    // Nothing to do when the panel already sits in the main window and watches it. Without a main
    // window the null pointer goes on to DockInto(), which makes the panel free-standing.
    if (main == m_host && parentWidget() == main && main)
        return;
    DockInto(main);
}

void frmWord::placeBottomRight()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    // In a host of 1000 by 700 a panel of 264 by 172 lands at 736, 528. A host smaller than the
    // panel gives 0, so the top-left corner stays reachable.
    move(std::max(0, host->width() - width()), std::max(0, host->height() - height()));
}

bool frmWord::event(QEvent *event)
{
    // Catches every change of parent, including a setParent() call made outside DockInto(), so the
    // filter follows the real host.
    if (event->type() == QEvent::ParentChange)
        watchHost(parentWidget());
    if (dragEvent(this, event))
        return true;
    return QWidget::event(event);
}

void frmWord::watchHost(QWidget *host)
{
    if (Controls::moveEventFilter(this, m_host, host))
        m_anchored = true;
}

void frmWord::hostResized(const QSize &oldSize)
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    // The first resize event of a widget can carry an invalid old size, from which no growth can
    // be computed. With a valid one, a host growing from 1000 by 700 to 1100 by 750 moves the
    // panel from 736, 528 to 836, 578.
    if (m_anchored && oldSize.isValid()) {
        // Keeps its distance to the bottom-right corner.
        const QSize grown = host->size() - oldSize;
        move(std::max(0, x() + grown.width()), std::max(0, y() + grown.height()));
        return;
    }
    // A dragged panel stays where the learner put it, unless the shrunken host leaves its top-left
    // corner outside; then it returns to the corner and is anchored again.
    if (y() > host->height() || x() > host->width()) {
        placeBottomRight();
        m_anchored = true;
    }
}

bool frmWord::eventFilter(QObject *watched, QEvent *event)
{
    // Handles the host's events before the drag code, so that mouse presses on the host never drag
    // the panel. In the main window's own deletion HandBack() would return at once, the panel
    // being there already, hence the separate DockInto(nullptr).
    if (watched == m_host) {
        if (watched != parentWidget())
            return false;
        if (event->type() == QEvent::Resize)
            hostResized(static_cast<QResizeEvent *>(event)->oldSize());
        else if (event->type() == QEvent::DeferredDelete) {
            // A host going away gives the dictionary back first, so it does not go with it.
            if (watched == mdlForms::loaded(QStringLiteral("frmTarvessa")))
                DockInto(nullptr);
            else
                HandBack();
        }
        // The host still has to process its own resize or deletion, so the event is passed on.
        return false;
    }
    if (watched->isWidgetType() && dragEvent(static_cast<QWidget *>(watched), event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool frmWord::dragEvent(QWidget *target, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    // Global coordinates are needed because the panel moves under the pointer, which shifts local
    // positions during the drag.
    const QPoint global = me->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (me->button() != Qt::LeftButton)
            return false;
        m_dragging = true;
        m_pressGlobal = global;
        m_startPos = pos();
        return true;
    }
    if (!m_dragging)
        return false;
    if (type == QEvent::MouseMove) {
        QPoint to = m_startPos + global - m_pressGlobal;
        if (QWidget *host = parentWidget()) {
            // Keeps the whole panel inside the host: with a width of 1000, x stays between 0 and
            // 736. A free-standing panel has no such limit.
            to.setX(std::clamp(to.x(), 0, std::max(0, host->width() - width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, host->height() - height())));
        }
        // A click, or a move that the limits cancel out, leaves the position unchanged and
        // therefore keeps the panel anchored.
        if (to != pos()) {
            move(to);
            m_anchored = false;
        }
        return true;
    }
    // Releasing another button during a drag does not end it.
    if (me->button() == Qt::LeftButton)
        m_dragging = false;
    return true;
}
