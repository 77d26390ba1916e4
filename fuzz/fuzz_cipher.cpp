// The hexadecimal text, code page and cipher layer of stored course content.
#include "FuzzSupport.h"

#include "frame/mdlEncrypt.h"
#include "platform/CodePage.h"
#include "platform/TripleDESVB.h"

#include <cstring>
#include <vector>

namespace {
// An empty text passes, as it must for empty input, whose hexadecimal text has no digits.
// Lower-case a to f fail, so the check also fixes the case of the digits.
bool isHex(const QString &s)
{
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv,
        "[Cipher]\nCommon=74D06CD0DAC6BD7E256736085596DBA8\nKey0=95300D57392AF4A970FDDA48DD4EC854\n"
        "Key1=0743197C11CEF65112CD4ECA2BE18F20\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Latin-1 gives every byte one character of the same number, so the calls taking this text
    // meet odd lengths and characters that are no digits.
    const QString latin = QString::fromLatin1(bytes);

    // Hexadecimal text.
    const QString hex = mdlEncrypt::BytesToHex(bytes);
    FuzzSupport::check(hex.size() == 2 * bytes.size() && isHex(hex), "two upper-case digits a byte");
    FuzzSupport::check(mdlEncrypt::HexToBytes(hex) == bytes, "bytes survive hexadecimal text");
    mdlEncrypt::HexToBytes(latin);

    // The code page.
    const QString text = CodePage::toUnicode(bytes);
    CodePage::fromUnicode(text);
    // Bytes that are not valid UTF-8 become replacement characters here, so the conversion also
    // meets characters that did not come from the code page.
    CodePage::fromUnicode(QString::fromUtf8(bytes));
    const QString fromHex = mdlEncrypt::HexToText(hex);
    FuzzSupport::check(fromHex == text, "hexadecimal text reads as its bytes");
    mdlEncrypt::TextToHex(QString::fromUtf8(bytes));

    // The raw cipher call on any key and data.
    if (size >= 2) {
        const uint8_t mode = data[0] & 1;
        // The first byte gives the mode, up to 32 more the key, and the remainder is the data.
        // With 40 bytes of input the key takes 32 and 7 are left as data; with 2 bytes the key is
        // one byte and the data is empty.
        const size_t keyLength = std::min<size_t>(size - 1, 32);
        const std::string key(reinterpret_cast<const char *>(data + 1), keyLength);
        const size_t rest = size - 1 - keyLength;
        // The cap of 300 keeps the length within int16_t and the buffer small. A length of 7 gets
        // 24 bytes of room, and the check below allows at most 23 to be reported as written.
        const int16_t length = int16_t(std::min<size_t>(rest, 300));
        std::vector<char> result(size_t(length) + 16 + 1, '\0');
        const int16_t written = TripleDESVB(mode, key.c_str(), length, reinterpret_cast<const char *>(data + 1 + keyLength), result.data());
        FuzzSupport::check(written >= 0 && written <= length + 16, "the result fits its room");
    }

    // The piecewise calls: enciphering and deciphering give the text back.
    const QString key = mdlEncrypt::GetCipherKey(data && size ? data[0] % 2 : 0);
    FuzzSupport::check(key.size() == 32, "the key is built");
    const QString sealed = mdlEncrypt::CipherHexNoPad(1, key, hex);
    // Sixteen digits are one eight-byte cipher block. Input of 16 bytes gives 32 digits and is
    // compared; 3 bytes give 6 digits, so the call above runs but nothing is compared.
    if (!hex.isEmpty() && hex.size() % 16 == 0)
        FuzzSupport::check(mdlEncrypt::CipherHexNoPad(0, key, sealed) == hex, "whole blocks come back");
    mdlEncrypt::CipherHex(0, key, latin);
    mdlEncrypt::CipherHex(0, key, hex);
    // The key is up to 40 characters of raw input, so keys of other lengths and with characters
    // that are no hexadecimal digits are tried too.
    mdlEncrypt::CipherHex(1, latin.left(40), hex);
    mdlEncrypt::DecodeField(latin);
    mdlEncrypt::DecodeField(hex);
    const QString field = QString::fromUtf8(bytes);
    const QString stored = mdlEncrypt::EncodeField(field);
    mdlEncrypt::DecodeField(stored);

    // A media file: the first 208 bytes enciphered and deciphered again give the file back.
    if (size > 208 && data[size - 1] % 4 == 0) {
        // The last byte decides whether a long input comes here, which spares the other inputs the
        // writing of three files.
        const QString plain = FuzzSupport::writeFile(QStringLiteral("plain.wav"), data, size);
        const QString sealedFile = FuzzSupport::folder().filePath(QStringLiteral("sealed.wav"));
        const QString openedFile = FuzzSupport::folder().filePath(QStringLiteral("opened.wav"));
        FuzzSupport::check(mdlEncrypt::DecryptFile(1, key, plain, sealedFile), "a media file enciphers");
        FuzzSupport::check(mdlEncrypt::DecryptFile(0, key, sealedFile, openedFile), "a media file deciphers");
        QFile opened(openedFile);
        FuzzSupport::check(opened.open(QIODevice::ReadOnly) && opened.readAll() == bytes, "the media file comes back");
    } else if (size <= 208 && size > 0 && data[0] == 'R') {
        const QString shortFile = FuzzSupport::writeFile(QStringLiteral("short.wav"), data, size);
        // The limit itself belongs to the refused side: 208 bytes fail here, while 209 can take
        // the branch above.
        FuzzSupport::check(!mdlEncrypt::DecryptFile(0, key, shortFile, FuzzSupport::folder().filePath(QStringLiteral("x.wav"))),
            "a file of 208 bytes or fewer is refused");
    }
    return 0;
}
