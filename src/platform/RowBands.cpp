#include "platform/RowBands.h"

#include "platform/PictureBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

namespace {
const char *const kCarrierProperty = "tvRowBands";

class BandPainter : public QObject {
public:
    BandPainter(QAbstractItemView *view, PictureBox *bands)
        : QObject(view)
        , m_view(view)
        , m_bands(bands)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_bands && watched == m_view->viewport())
            paint();
        return false;
    }

private:
    void paint()
    {
        QWidget *vp = m_view->viewport();
        QPainter p(vp);
        auto colour = [](Controls::VbColour v) { return Controls::toQColor(v).value_or(Qt::white); };
        p.fillRect(vp->rect(), colour(m_bands->backColour()));
        const QColor odd = colour(m_bands->fillColour());
        const QColor even = colour(m_bands->foreColour());
        auto band = [&](int row, int top, int height) {
            p.fillRect(QRect(0, top, vp->width(), height), row % 2 == 0 ? odd : even);
        };
        if (auto *table = qobject_cast<QTableView *>(m_view.data())) {
            const int rows = table->model() ? table->model()->rowCount(table->rootIndex()) : 0;
            for (int r = table->rowAt(0); r >= 0 && r < rows; ++r) {
                const int top = table->rowViewportPosition(r);
                if (top > vp->height())
                    break;
                band(r, top, table->rowHeight(r));
            }
            return;
        }
        if (auto *tree = qobject_cast<QTreeView *>(m_view.data())) {
            QModelIndex index = tree->indexAt(QPoint(1, 1));
            int row = 0;
            if (index.isValid() && !index.parent().isValid()) {
                // A flat list: the row number is the index's own.
                row = index.row();
            } else if (index.isValid()) {
                // Counts the rows above the first one shown, so the bands keep their order on scrolling.
                for (QModelIndex above = tree->indexAbove(index); above.isValid();
                     above = tree->indexAbove(above))
                    ++row;
            }
            for (; index.isValid(); index = tree->indexBelow(index), ++row) {
                const QRect r = tree->visualRect(index);
                if (r.top() > vp->height())
                    break;
                band(row, r.top(), r.height());
            }
        }
    }

    QPointer<QAbstractItemView> m_view;
    QPointer<PictureBox> m_bands;
};
}

namespace RowBands {

void attach(QAbstractItemView *view, PictureBox *bands)
{
    if (!view || !bands || carrierOf(view) == bands)
        return;
    view->setProperty(kCarrierProperty, QVariant::fromValue(static_cast<QObject *>(bands)));
    view->setAlternatingRowColors(false);
    view->viewport()->installEventFilter(new BandPainter(view, bands));
    QObject::connect(bands, &PictureBox::colourChanged, view->viewport(), qOverload<>(&QWidget::update));
    bands->hide();
    view->viewport()->update();
}

PictureBox *carrierOf(const QAbstractItemView *view)
{
    return view ? qobject_cast<PictureBox *>(view->property(kCarrierProperty).value<QObject *>()) : nullptr;
}

}
