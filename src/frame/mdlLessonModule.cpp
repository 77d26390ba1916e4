/*
 * Tries to load the lesson library a single time and holds what is registered through the setters:
 * a sound player and a maker of web fetch objects. Load moves a shared state from -1 to 0 or 1,
 * and by that state WhenLoaded runs, queues or drops its function. PlayUiSoundLogOn and
 * MakeWebFetch do without when no pointer is set.
 */
#include "frame/mdlLessonModule.h"

#include "frame/mdlFunctionSound.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <dlfcn.h>

#include <utility>
#include <vector>

namespace {
constexpr char kModuleFile[] = "tarvessa-lessons.so";
constexpr char kInitFunction[] = "tarvessa_lessons_init";

mdlLessonModule::SoundPlayer &logOnSoundPlayer()
{
    static mdlLessonModule::SoundPlayer player = nullptr;
    return player;
}

mdlLessonModule::WebFetchMaker &webFetchMaker()
{
    static mdlLessonModule::WebFetchMaker maker = nullptr;
    return maker;
}

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> function;
};

std::vector<Waiting> &waiting()
{
    static std::vector<Waiting> list;
    return list;
}

int &loadState()
{
    static int state = -1; // -1 not tried, 0 failed, 1 loaded
    return state;
}
}

namespace mdlLessonModule {

bool Load()
{
    int &state = loadState();
    if (state >= 0)
        return state == 1;
    // Counts as failed from here on, so each early return below leaves 0 and no later call tries
    // again.
    state = 0;
    const QString path
        = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kModuleFile);
    if (!QFile::exists(path))
        return false;
    // RTLD_NOW makes an unresolved function fail here instead of at a later call. The handle is
    // never closed, so function pointers into the module stay valid.
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qWarning("%s", dlerror());
        return false;
    }
    auto init = reinterpret_cast<void (*)()>(dlsym(module, kInitFunction));
    if (!init) {
        qWarning("%s", dlerror());
        return false;
    }
    init();
    state = 1;
    // The state is already 1 and the list is emptied before it runs, so a function that calls
    // WhenLoaded gets its own run at once and does not change the list being walked.
    for (const Waiting &w : std::exchange(waiting(), {}))
        if (w.context)
            w.function();
    return true;
}

void WhenLoaded(QObject *context, std::function<void()> function)
{
    if (loadState() == 1)
        function();
    else if (loadState() < 0)
        waiting().push_back({ context, std::move(function) });
}

void SetLogOnSoundPlayer(SoundPlayer player)
{
    logOnSoundPlayer() = player;
}

void SetWebFetchMaker(WebFetchMaker maker)
{
    webFetchMaker() = maker;
}

QObject *MakeWebFetch(QObject *parent)
{
    return webFetchMaker() ? webFetchMaker()(parent) : nullptr;
}

}

namespace mdlFunction {

void PlayUiSoundLogOn(const QString &name)
{
    if (!logOnSoundPlayer())
        mdlLessonModule::Load();
    // Read again, because Load may have set it meanwhile.
    if (mdlLessonModule::SoundPlayer player = logOnSoundPlayer())
        player(name);
}

}
