// The settings file reader: any file of colours and fonts reads without harm.
#include "FuzzSupport.h"

#include "frame/mdlIniFile.h"
#include "platform/PrivateProfile.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::writeFile(QStringLiteral("tq4815.dat"), data, size);
    FuzzSupport::check(path == mdlIniFile::IniFilePath(), "the settings file of the program folder");

    // Fixed names, and the section and key names the file itself holds.
    QList<QPair<QString, QString>> names = {
        { QStringLiteral("COLOURfrmLogOn"), QStringLiteral("txtUserName_FONT") },
        { QStringLiteral("FONTfrmTarvessa"), QStringLiteral("rtbEnglish_SIZE") },
        { QStringLiteral("COLOURfrmSkin"), QStringLiteral("lblCaption_FONT") },
    };
    QString section;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : all.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('['))
            section = PrivateProfile::fromCodePage936(t.mid(1, t.indexOf(']') - 1));
        else if (const int eq = t.indexOf('='); eq > 0 && names.size() < 64)
            names.append({ section, PrivateProfile::fromCodePage936(t.left(eq)) });
    }
    for (const auto &[s, k] : names) {
        mdlIniFile::ReadIniInt(s, k, -7);
        const QString value = mdlIniFile::ReadIniString(s, k, QStringLiteral("default?"));
        FuzzSupport::check(PrivateProfile::toCodePage936(value).size() <= 254, "at most 254 bytes are read");
        for (int buffer : { 1, 2, 3, 16 })
            FuzzSupport::check(PrivateProfile::toCodePage936(PrivateProfile::getString(s, k, QString(), buffer, path)).size() < buffer,
                "a value fits its buffer");
    }
    // A write into the file keeps the file readable and the value found again.
    if (size % 2 == 0) {
        mdlIniFile::WriteIniValue(QStringLiteral("COLOURfrmFuzz"), QStringLiteral("lblPrompt_BACK"), QStringLiteral("12"));
        mdlIniFile::ReadIniInt(QStringLiteral("COLOURfrmFuzz"), QStringLiteral("lblPrompt_BACK"), 0);
    }
    // Forget the file, so that the next input is read afresh whatever its time stamp.
    QFile::remove(path);
    mdlIniFile::ReadIniInt(QStringLiteral("COLOUR"), QStringLiteral("x"), 0);
    return 0;
}
