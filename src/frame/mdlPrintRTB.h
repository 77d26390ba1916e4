#pragma once
#include <QString>

class QPrinter;
class QTextDocument;
class QTextEdit;

// Printing a rich-text box page by page inside four margins measured from the paper's edges, with
// the label "  Page [n]" at the top of every sheet. Fonts and colours print as the box shows them.
namespace mdlPrintRTB {

// The outcome of a print job: the sheets printed (0 when nothing was printed) and why not.
struct PrintResult {
    int pages = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Prints the whole box on the default printer; margins in twips. Without an installed printer
// nothing is printed. The environment variable TARVESSA_PRINT_PDF, when set, names a PDF file
// that takes the place of the printer (demonstrations and tests).
PrintResult PrintRTB(const QTextEdit *rtb, int leftMargin, double topMargin, double rightMargin,
                     double bottomMargin);

// The same on a printer the caller has set up (a PDF file, a chosen printer).
PrintResult PrintDocument(const QTextDocument &document, QPrinter &printer, int leftMargin, double topMargin,
                          double rightMargin, double bottomMargin);

}
