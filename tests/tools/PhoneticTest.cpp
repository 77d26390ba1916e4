/*
 * Checks the two-way conversion between one-character ASCII codes and IPA characters. The
 * replacement table itself is walked, so each pair is tested alone and then joined into one long
 * string in table order. Whole words follow, and finally texts that have no code, which must give
 * an empty result and a reason.
 */
#include "frame/mdlPhonetic.h"

#include <QSet>
#include <gtest/gtest.h>

// Every one of the sixteen replacements, alone and in the chain, and the way back from IPA.
TEST(Phonetic, EveryPairConvertsBothWays)
{
    const auto &pairs = mdlPhonetic::Replacements();
    QSet<QChar> codes, ipas;
    QString allCodes, allIpa;
    for (const auto &r : pairs) {
        EXPECT_LT(r.code.unicode(), 0x80) << "stored code is ASCII";
        EXPECT_GE(r.ipa.unicode(), 0x80) << "an IPA character is never a code character";
        codes.insert(r.code);
        ipas.insert(r.ipa);
        EXPECT_EQ(mdlPhonetic::ConvertPhonetic(QString(r.code)), QString(r.ipa));
        EXPECT_EQ(mdlPhonetic::PhoneticCode(QString(r.ipa)), QString(r.code));
        allCodes += r.code;
        allIpa += r.ipa;
    }
    // A set keeps one of each, so a code or an IPA character used twice would leave fewer than
    // sixteen.
    EXPECT_EQ(codes.size(), 16);
    EXPECT_EQ(ipas.size(), 16);
    EXPECT_EQ(mdlPhonetic::ConvertPhonetic(allCodes), allIpa);
    EXPECT_EQ(mdlPhonetic::PhoneticCode(allIpa), allCodes);
}

TEST(Phonetic, WordsRoundTripAndUnknownCharactersAreRefused)
{
    struct Case { const char *ipa, *code; };
    const Case words[] = {
        { "həˈləʊ", "h@'l@U" },  { "θæŋks", "T{Nks" },    { "ˈmʌðə", "'mVD@" },
        { "dʒuːs", "dZu:s" },    { "ˈbɜːθdeɪ", "'b3:TdeI" }, { "ʃʊgə", "SUg@" },
        { "əˈklɒk", "@'klQk" },  { "fɔː", "fO:" },          { "pɑːk", "pA:k" },
    };
    for (const auto &w : words) {
        const QString ipa = QString::fromUtf8(w.ipa);
        auto code = mdlPhonetic::PhoneticCode(ipa);
        // The result is optional and is dereferenced below, so a refusal has to end the test here.
        ASSERT_TRUE(code) << w.ipa;
        EXPECT_EQ(*code, QString::fromLatin1(w.code)) << w.ipa;
        EXPECT_EQ(mdlPhonetic::ConvertPhonetic(*code), ipa) << w.ipa;
    }
    // The IPA letter ɡ is kept as the plain g.
    EXPECT_EQ(mdlPhonetic::PhoneticCode(QStringLiteral("ɡʊd")), QStringLiteral("gUd"));

    // Code characters in the input are refused too: D stands for ð, so if Dog passed it would come
    // back as ðog.
    const char *refused[] = { "ˌʌndəˈstænd", "ɹed", "Dog", "a:b", "k'at", "ʔ" };
    for (const char *r : refused) {
        QString why;
        EXPECT_FALSE(mdlPhonetic::PhoneticCode(QString::fromUtf8(r), &why)) << r;
        EXPECT_FALSE(why.isEmpty()) << r;
    }
}
