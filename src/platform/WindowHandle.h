#pragma once
#include <QWidget>

// Window handles as the windows pass them to each other: a positive number that names one widget
// for as long as it lives, so a handle can travel as text (the tip balloon's anchor) and be turned
// back into the widget. A handle never names a different widget later, even after its widget died.
namespace WindowHandle {
// The handle of the widget, given out on first use; 0 for nullptr.
qint64 of(const QWidget *widget);
// The living widget of that handle, or nullptr (0, unknown, or the widget is gone).
QWidget *widget(qint64 handle);
}
