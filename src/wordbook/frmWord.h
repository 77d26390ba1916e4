#pragma once
#include "wordbook/DictionaryLookup.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class EffectPlayer;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class lvButtons_H;

// The pronouncing dictionary: for the word in lblWord its meaning, an English and a Chinese
// example and its phonetic, and the word's recording read aloud. A small panel that lives docked
// inside whichever window is shown, at its bottom-right corner, and can always be dragged within it.
// Writing a word into lblWord (or LookUp) looks it up at once; the writer may read lblMean and
// lblPhonetic on its next line.
class frmWord : public QWidget {
    Q_OBJECT
public:
    explicit frmWord(QWidget *parent = nullptr);
    ~frmWord() override;

    // Set by the word book while it hosts the dictionary: a lookup then does not read the word
    // aloud by itself, the word book plays recordings on its own.
    bool InWordBook = false;

    // Opens the dictionary file (run when the window loads); false when it cannot be read, and
    // every lookup then shows nothing.
    bool OpenDictionary();
    // The lookup that a change of lblWord runs.
    void lblWord_Change();
    // Plays the recording of the word looked up last (through the temporary deciphered copy,
    // removed when the playing ends).
    void cmdRead_Click();
    void cmdStop_Click();
    // Plays the click effect and hides the dictionary.
    void cmdClose_Click();

    // Docking: moves into host at its bottom-right corner, shown or hidden as before; back in the
    // main window it is shown or hidden as it was there before another window took it.
    Q_INVOKABLE void DockInto(QWidget *host);
    // Back into the main study window (a free-standing panel while there is none).
    Q_INVOKABLE void HandBack();
    // Writes the word into lblWord and looks it up, also when lblWord holds it already.
    Q_INVOKABLE void LookUp(const QString &word);

    // The entry shown; nothing when the word was not found.
    const std::optional<DictionaryRecord> &entry() const { return m_entry; }
    bool isDictionaryOpen() const { return m_lookup.isOpen(); }
    // True while the word's recording plays.
    bool isReading() const;
    EffectPlayer *player() const { return mciPlay; }

    // Controls, named as the other windows know them.
    QLineEdit *lblWord = nullptr;
    QLabel *lblMean = nullptr;
    // Holds lblMean and scrolls it when the entry is taller than the panel.
    QScrollArea *picMean = nullptr;
    QLabel *lblPhonetic = nullptr;
    lvButtons_H *cmdRead = nullptr;
    lvButtons_H *cmdStop = nullptr;
    lvButtons_H *cmdClose = nullptr;
    QFrame *picWidth = nullptr;
    QLabel *imgBack = nullptr;
    EffectPlayer *mciPlay = nullptr;

signals:
    // A lookup has finished (found or not).
    void lookedUp(const QString &word, bool found);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void layOut();
    void mciPlay_Done();
    void removeTempFile();
    void placeBottomRight();
    void hostResized(const QSize &oldSize);
    void watchHost(QWidget *host);
    bool dragEvent(QWidget *target, QEvent *event);

    DictionaryLookup m_lookup;
    std::optional<DictionaryRecord> m_entry;
    QPointer<QWidget> m_host;
    // Whether the dictionary was shown in the main window when another window took it.
    std::optional<bool> m_shownInMain;
    // The panel keeps its distance to the host's bottom-right corner until the learner drags it.
    bool m_anchored = true;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_startPos;
};
