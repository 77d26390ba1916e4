/*
 * Prints a rich-text document page by page, with a page label at the top of each sheet. PrintRTB
 * picks the target, a PDF file or the default printer, and PrintDocument turns the margins from
 * twips into device dots, lays out a copy of the text for that size and paints one slice of it per
 * page. Both return the number of pages printed and a reason, which is empty on success.
 */
#include "frame/mdlPrintRTB.h"

#include "platform/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

namespace mdlPrintRTB {

namespace {
constexpr double kTwipsPerInch = 1440.0;

QString pageLabel(int page)
{
    return QStringLiteral("  Page [%1]").arg(page);
}
}

PrintResult PrintRTB(const QTextEdit *rtb, int leftMargin, double topMargin, double rightMargin, double bottomMargin)
{
    if (!rtb)
        return {0, QStringLiteral("no box")};
    const QString pdf = qEnvironmentVariable("TARVESSA_PRINT_PDF");
    std::unique_ptr<QPrinter> printer;
    // A path in TARVESSA_PRINT_PDF takes precedence, so this way needs no installed printer.
    if (!pdf.isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return {0, QStringLiteral("no printer installed")};
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    return PrintDocument(*rtb->document(), *printer, leftMargin, topMargin, rightMargin, bottomMargin);
}

PrintResult PrintDocument(const QTextDocument &document, QPrinter &printer, int leftMargin, double topMargin,
                          double rightMargin, double bottomMargin)
{
    const double dpiX = printer.resolution();
    const double dpiY = printer.resolution();
    // There are 1440 twips to the inch, so at 600 dpi a margin of 720 twips becomes 300 dots.
    auto toDevX = [&](double twips) { return twips * dpiX / kTwipsPerInch; };
    auto toDevY = [&](double twips) { return twips * dpiY / kTwipsPerInch; };

    // The printer's offsets: where its printable area begins on the paper.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // Margins count from the paper's edge but the painter's origin is the corner of the printable
    // area, so the offset is taken off. A margin of 300 dots with an offset of 100 starts the text
    // at 200.
    const double offsetX = printable.left() - paper.left();
    const double offsetY = printable.top() - paper.top();
    // The draw rectangle, relative to the printable area's origin.
    const QRectF draw(QPointF(toDevX(leftMargin) - offsetX, toDevY(topMargin) - offsetY),
                      QPointF(paper.width() - toDevX(rightMargin) - offsetX,
                              paper.height() - toDevY(bottomMargin) - offsetY));
    if (draw.width() < 1 || draw.height() < 1)
        return {0, QStringLiteral("the margins leave no room on the paper")};

    // The box's text laid out for the printer, a page the size of the draw rectangle.
    std::unique_ptr<QTextDocument> doc(document.clone());
    // The layout measures in the printer's dots from here on, the unit of the page size set next.
    // Working on a clone leaves the document in the box as it was.
    doc->documentLayout()->setPaintDevice(&printer);
    doc->setPageSize(draw.size());
    // The document's own margin would otherwise come on top of the margins already taken off in
    // the draw rectangle.
    doc->setDocumentMargin(0);
    // At least one page, so an empty text still gives a sheet with its label.
    const int pages = std::max(1, doc->pageCount());

    QPainter painter;
    if (!painter.begin(&printer))
        return {0, QStringLiteral("the printer could not be opened")};
    const QFont labelFont = Fonts::font(QStringLiteral("Tahoma"), 10);
    const QFontMetricsF labelMetrics(labelFont, &printer);
    for (int page = 1; page <= pages; ++page) {
        // Starting the painter has already opened the first page, so only later ones ask for a new
        // one. On failure the pages before this one are reported.
        if (page > 1 && !printer.newPage()) {
            painter.end();
            return {page - 1, QStringLiteral("the printer stopped")};
        }
        // A blank first line, then the label, at the top left of the printable area.
        painter.setFont(labelFont);
        painter.setPen(Qt::black);
        // The y value is the baseline of the second line. The label is drawn before the clip and
        // shift are set, and restore removes both again before the next label.
        painter.drawText(QPointF(0, labelMetrics.lineSpacing() + labelMetrics.ascent()), pageLabel(page));

        painter.save();
        painter.setClipRect(draw);
        // Moves this page's slice up to the top of the draw rectangle. With a height of 3000, page
        // 2 shifts by a further -3000, so the text at 3000 lands where the text at 0 did on page
        // 1.
        painter.translate(draw.left(), draw.top() - (page - 1) * draw.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // A line that begins exactly at the page's end belongs to the next page.
        context.clip = QRectF(0, (page - 1) * draw.height(), draw.width(), draw.height() - 0.5);
        // Applies to text without a colour of its own; colours set in the document are kept.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end())
        return {pages, QStringLiteral("the print job did not finish")};
    return {pages, QString()};
}

}
