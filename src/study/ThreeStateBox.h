#pragma once
#include <QCheckBox>

// A check box with three values, 0 clear, 1 ticked and 2 ticked and kept (shown greyed). A click
// or the space bar turns 0 into 1 and 1 or 2 into 0; only the program sets 2.
class ThreeStateBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    static int value(const QCheckBox *box)
    {
        switch (box->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        }
        return 0;
    }
    static void setValue(QCheckBox *box, int value)
    {
        box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }

protected:
    void nextCheckState() override { setValue(this, value(this) == 0 ? 1 : 0); }
};
