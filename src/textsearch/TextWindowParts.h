#pragma once
#include <QString>

#include <functional>
#include <span>

class QComboBox;
class QObject;
class QTextEdit;
class QTreeWidget;
class QWidget;
class lvButtons_H;

// What the lesson text window and the full-text search build alike.
namespace TextWindowParts {

// One column of a sentence table: its caption and its width in twips (0 keeps it hidden).
struct Column {
    const char *caption;
    int width;
};

// Empties the table and gives it these columns.
void SetColumns(QTreeWidget *table, std::span<const Column> columns);

// The choices of "读 遍": 1 to 20, then 30 to 100 by tens, with chosen shown.
void FillReadTimes(QComboBox *list, const QString &chosen);

// A command button: it takes no keyboard focus and offers the colour menu.
lvButtons_H *NewButton(QWidget *parent, const QString &name, const QString &caption, const QString &tip);

// The sentence table, named lsvContent: one row chosen at a time, nothing edited, the colour menu
// offered; rowChosen runs when a row is clicked or the keys move to another row.
QTreeWidget *NewSentenceTable(QWidget *parent, const std::function<void()> &rowChosen);

// A read-only plain-text pane offering the colour menu; viewportFilter, when given, watches the
// pane's viewport ahead of the menu.
QTextEdit *NewTextPane(QWidget *parent, const QString &name, QObject *viewportFilter = nullptr);

}
