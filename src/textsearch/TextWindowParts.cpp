/*
 * Free functions that keep no state of their own: SetColumns and FillReadTimes refill a widget the
 * caller already has, the others create one under the given parent, which then owns and deletes
 * it. The created widgets get their object name here and are handed to mdlMenu::OfferColourMenu
 * before they are returned.
 */
#include "textsearch/TextWindowParts.h"

#include "frame/frmMenu.h"
#include "platform/EventHook.h"
#include "platform/Twips.h"
#include "platform/lvButtons_H.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTextEdit>
#include <QTreeWidget>

namespace TextWindowParts {

void SetColumns(QTreeWidget *table, std::span<const Column> columns)
{
    table->clear();
    QStringList captions;
    for (const Column &c : columns)
        captions << QString::fromUtf8(c.caption);
    table->setColumnCount(int(captions.size()));
    table->setHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i) {
        // Hiding is set for every column, so one hidden by an earlier call comes back when its new
        // width is not 0. A hidden column still keeps its text, which callers can read from the
        // item.
        table->setColumnWidth(i, Twips::toPixels(columns[size_t(i)].width));
        table->setColumnHidden(i, columns[size_t(i)].width == 0);
    }
}

void FillReadTimes(QComboBox *list, const QString &chosen)
{
    list->clear();
    for (int i = 1; i <= 20; ++i)
        list->addItem(QString::number(i));
    for (int i = 30; i <= 100; i += 10)
        list->addItem(QString::number(i));
    // The list is not editable, so a text that is not among the 28 entries leaves the first one,
    // "1", selected.
    list->setCurrentText(chosen);
}

lvButtons_H *NewButton(QWidget *parent, const QString &name, const QString &caption, const QString &tip)
{
    auto *b = new lvButtons_H(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    mdlMenu::OfferColourMenu(b);
    return b;
}

QTreeWidget *NewSentenceTable(QWidget *parent, const std::function<void()> &rowChosen)
{
    auto *table = new QTreeWidget(parent);
    table->setObjectName(QStringLiteral("lsvContent"));
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAllColumnsShowFocus(true);
    // Without this the last column would stretch to the edge and ignore the width it was given.
    table->header()->setStretchLastSection(false);
    mdlMenu::OfferColourMenu(table);
    EventHook::onRowChosen(table, rowChosen);
    return table;
}

QTextEdit *NewTextPane(QWidget *parent, const QString &name, QObject *viewportFilter)
{
    auto *pane = new QTextEdit(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setAcceptRichText(false);
    if (viewportFilter)
        pane->viewport()->installEventFilter(viewportFilter);
    mdlMenu::OfferColourMenu(pane);
    return pane;
}

}
