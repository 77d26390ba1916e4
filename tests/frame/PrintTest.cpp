// Printing a rich-text box: real PDF output, read back with pdftotext and pdfinfo.
#include "frame/mdlPrintRTB.h"
#include "platform/Fonts.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
QString lineText(int k)
{
    return QStringLiteral("第%1句 Line %1: Oh, good. I don't want to be late for work. 我不想上班迟到。").arg(k);
}

// With 0 lines the loop is passed over and the document stays empty, which the empty-text test
// uses.
void fill(QTextEdit &box, int lines)
{
    QStringList all;
    for (int k = 1; k <= lines; ++k)
        all << lineText(k);
    box.setPlainText(all.join(u'\n'));
    // QTextEdit hands its font on to its document as the default font, so it also holds when the
    // document is printed without the box.
    box.setFont(Fonts::font(QStringLiteral("Tahoma"), 12));
}

// Without a Pages line from pdfinfo the count stays 0, so a tool that did not run shows up as a
// wrong count.
struct Pdf {
    int pages = 0;
    QStringList pageTexts;
};

Pdf readPdf(const QString &file)
{
    Pdf pdf;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(30000);
    // Other lines come before Pages: in the output, so ^ has to match at the start of a line, not
    // just of the whole text.
    const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pagesLine.match(QString::fromUtf8(info.readAllStandardOutput()));
    if (m.hasMatch())
        pdf.pages = m.captured(1).toInt();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(60000);
    pdf.pageTexts = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    // pdftotext ends a page with a form feed, so three pages split into four pieces. Just one
    // blank piece is dropped; a blank last sheet would still be counted.
    if (!pdf.pageTexts.isEmpty() && pdf.pageTexts.last().trimmed().isEmpty())
        pdf.pageTexts.removeLast();
    return pdf;
}

// dir must stand before file, whose initialiser asks it for the path. The folder is deleted with
// the object, so the PDF has to be read while this lives.
struct PdfPrinter {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("out.pdf"));
    QPrinter printer{QPrinter::HighResolution};
    PdfPrinter()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
};

mdlPrintRTB::PrintResult printLines(PdfPrinter &out, int lines)
{
    QTextEdit box;
    fill(box, lines);
    return mdlPrintRTB::PrintDocument(*box.document(), out.printer, 1440, 1440, 1440, 1440);
}
}

TEST(PrintRTB, ThreeSheetsCarryTheirLabelsAndEveryLineOnce)
{
    // The shortest text that takes three sheets: its last sheet holds text, no empty sheet follows.
    int lines = 20;
    mdlPrintRTB::PrintResult result;
    std::unique_ptr<PdfPrinter> out;
    // The first round prints 25 lines. A new printer per round gives a fresh folder, and the last
    // one stays in out for reading.
    do {
        lines += 5;
        out = std::make_unique<PdfPrinter>();
        result = printLines(*out, lines);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
    } while (result.pages < 3 && lines < 1000);
    ASSERT_EQ(result.pages, 3);

    const Pdf pdf = readPdf(out->file);
    ASSERT_EQ(pdf.pages, 3);
    ASSERT_EQ(pdf.pageTexts.size(), 3);
    int next = 1;
    for (int page = 1; page <= 3; ++page) {
        const QString &text = pdf.pageTexts.at(page - 1);
        SCOPED_TRACE(page);
        const QStringList rows = text.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first().trimmed(), QStringLiteral("Page [%1]").arg(page)) << "the label tops the sheet";
        EXPECT_EQ(text.count(QStringLiteral("Page [")), 1);
        // The lines follow on from the last sheet, none lost or doubled at the break.
        for (const QString &row : rows.mid(1)) {
            const auto m = QRegularExpression(QStringLiteral("Line (\\d+):")).match(row);
            ASSERT_TRUE(m.hasMatch()) << row.toStdString();
            EXPECT_EQ(m.captured(1).toInt(), next);
            EXPECT_TRUE(row.contains(QStringLiteral("我不想上班迟到"))) << row.toStdString();
            ++next;
        }
    }
    // The loop cannot notice lines missing at the very end: with 60 lines, next must have come to
    // 61.
    EXPECT_EQ(next, lines + 1);
}

TEST(PrintRTB, EmptyAndVeryLongTexts)
{
    {
        PdfPrinter out;
        const auto result = printLines(out, 0);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.pages, 1);
        const Pdf pdf = readPdf(out.file);
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(pdf.pageTexts.value(0).trimmed(), QStringLiteral("Page [1]"));
    }
    {
        PdfPrinter out;
        const auto result = printLines(out, 8000);
        EXPECT_TRUE(result.ok());
        // 200 sheets would mean 40 lines on a sheet, so this is a floor, not the expected number.
        EXPECT_GE(result.pages, 200);
        const Pdf pdf = readPdf(out.file);
        EXPECT_EQ(pdf.pages, result.pages);
        ASSERT_EQ(pdf.pageTexts.size(), result.pages);
        EXPECT_TRUE(pdf.pageTexts.last().contains(QStringLiteral("Page [%1]").arg(result.pages)));
        EXPECT_TRUE(pdf.pageTexts.last().contains(QStringLiteral("Line 8000:")));
    }
}

TEST(PrintRTB, MarginsWithoutRoomPrintNothing)
{
    PdfPrinter out;
    QTextEdit box;
    fill(box, 10);
    const auto result = mdlPrintRTB::PrintDocument(*box.document(), out.printer, 9000, 1440, 9000, 1440);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.pages, 0);
    // The refusal has to come before a painter starts on the printer, as that would open the
    // output file.
    EXPECT_FALSE(QFile::exists(out.file));
}

TEST(PrintRTB, GoesToThePdfSwitchOrFailsWithoutAPrinter)
{
    QTextEdit box;
    fill(box, 5);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("switch.pdf"));
    qputenv("TARVESSA_PRINT_PDF", file.toUtf8());
    const auto viaSwitch = mdlPrintRTB::PrintRTB(&box, 1440, 1440, 1440, 1440);
    // Taken away before the second call, which is to look for a printer instead.
    qunsetenv("TARVESSA_PRINT_PDF");
    EXPECT_TRUE(viaSwitch.ok());
    EXPECT_EQ(readPdf(file).pages, 1);

    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    const auto none = mdlPrintRTB::PrintRTB(&box, 1440, 1440, 1440, 1440);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.pages, 0);
}
