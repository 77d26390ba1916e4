// The settings file of colours and fonts: loading and saving the look of a window of 60 controls
// against a settings file that already holds the sections of fifteen windows.
#include "frame/mdlIniFile.h"
#include "platform/AppPath.h"
#include "platform/Controls.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Makes 60 controls, twelve of each of five kinds in turn: ctl0 is a label, ctl4 a text edit, ctl5
// a label again. The controls are children of the window and are deleted with it.
std::unique_ptr<QWidget> window(const QString &name)
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(name);
    for (int i = 0; i < 60; ++i) {
        QWidget *c = nullptr;
        switch (i % 5) {
        case 0:
            c = new QLabel(w.get());
            break;
        case 1:
            c = new QLineEdit(w.get());
            break;
        case 2:
            c = new QListWidget(w.get());
            break;
        case 3:
            c = new PictureBox(w.get());
            break;
        default:
            c = new QTextEdit(w.get());
            break;
        }
        c->setObjectName(QStringLiteral("ctl%1").arg(i));
    }
    return w;
}

// Fills a temporary program folder with the looks of frmWindow0 to frmWindow14. Each window is a
// temporary that lives until its save has returned.
struct Installation {
    QTemporaryDir dir;
    Installation()
    {
        AppPath::setProgramFolder(dir.path());
        for (int f = 0; f < 15; ++f)
            mdlIniFile::SaveIniLook(window(QStringLiteral("frmWindow%1").arg(f)).get());
    }
};
}

static void BM_SaveIniLook(benchmark::State &state)
{
    Installation inst;
    // One of the fifteen names saved above, so the file already holds this window's look when the
    // timing starts.
    auto w = window(QStringLiteral("frmWindow3"));
    for (auto _ : state)
        mdlIniFile::SaveIniLook(w.get());
}
BENCHMARK(BM_SaveIniLook)->Unit(benchmark::kMillisecond);

static void BM_ApplyIniLook(benchmark::State &state)
{
    Installation inst;
    // A window with a saved look, so there are stored values to apply.
    auto w = window(QStringLiteral("frmWindow3"));
    for (auto _ : state)
        mdlIniFile::ApplyIniLook(w.get());
}
BENCHMARK(BM_ApplyIniLook)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must be set before the QApplication is made, which picks its platform plugin then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
