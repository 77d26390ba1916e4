#pragma once
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

#include <QFile>
#include <QTemporaryDir>

// A program folder in a temporary folder whose installation.ini holds only the cipher texts, made
// the program folder for the life of the object.
class CipherInstallation {
public:
    static constexpr const char *kCommon = "0123456789ABCDEFFEDCBA9876543210";
    static constexpr const char *kKey0 = "00112233445566778899AABBCCDDEEFF";
    static constexpr const char *kKey1 = "FFEEDDCCBBAA99887766554433221100";
    // The keys those texts build, computed with
    //   echo -n <Key0 or Key1 text> | xxd -r -p |
    //     openssl enc -des-ede-cbc -nopad -K <Common text> -iv 0000000000000000 | xxd -p
    static constexpr const char *kBuiltKey0 = "31A7364CAC91CA39B72A829449FFEE5A";
    static constexpr const char *kBuiltKey1 = "2B38A125C67014935137B880F6F00830";

    explicit CipherInstallation(const QByteArray &cipherSection = defaultSection())
        : m_previous(AppPath::programFolder())
    {
        QFile ini(m_dir.filePath(QStringLiteral("installation.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(cipherSection);
        ini.close();
        AppPath::setProgramFolder(m_dir.path());
        InstallationSettings::reload();
    }
    ~CipherInstallation()
    {
        AppPath::setProgramFolder(m_previous);
        InstallationSettings::reload();
    }
    QString folder() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray defaultSection()
    {
        return QByteArray("[Cipher]\nCommon=") + kCommon + "\nKey0=" + kKey0 + "\nKey1=" + kKey1 + "\n";
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
