/*
 * Runs passwords through hash and feeds the results to verify and isStoredForm. verify takes
 * either a stored hash or a clear value as its second argument, so isStoredForm has to tell the
 * two apart reliably.
 */
#include "platform/PasswordHash.h"

#include <gtest/gtest.h>

// Stored passwords are salted hashes that verify only the password they were made from.
TEST(PasswordHash, HashesWithSaltAndVerifies)
{
    const QString passwords[] = {
        QStringLiteral("secret"),
        QStringLiteral("it's \"mine\" 100%"),
        QStringLiteral("密码口令"),
        QString(40, QLatin1Char('p')),
    };
    for (const QString &p : passwords) {
        // Two hashes of one password differ yet both verify below, so the stored text itself must
        // carry what verify needs to repeat the calculation.
        const QString a = PasswordHash::hash(p).value();
        const QString b = PasswordHash::hash(p).value();
        EXPECT_NE(a, b) << "salted";
        EXPECT_FALSE(a.contains(p));
        EXPECT_TRUE(PasswordHash::isStoredForm(a));
        EXPECT_FALSE(PasswordHash::isStoredForm(p));
        EXPECT_TRUE(PasswordHash::verify(p, a));
        EXPECT_TRUE(PasswordHash::verify(p, b));
        EXPECT_FALSE(PasswordHash::verify(p + QLatin1Char('x'), a));
        // Tests a change of case. The Chinese password has none, so toUpper() returns it unchanged
        // and would verify; an added "!" makes it a wrong password instead.
        EXPECT_FALSE(PasswordHash::verify(p.toUpper() == p ? p.toLower() + "!" : p.toUpper(), a));
        EXPECT_FALSE(PasswordHash::verify(QString(), a));
        EXPECT_FALSE(PasswordHash::verify(a, a)) << "the stored form is no password";
    }
}

// No password stays "", and a clear value of an older row compares exactly.
TEST(PasswordHash, EmptyAndClearValues)
{
    EXPECT_EQ(PasswordHash::hash(QString()).value(), QString());
    EXPECT_TRUE(PasswordHash::verify(QString(), QString()));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("x"), QString()));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("Old"), QStringLiteral("Old")));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("old"), QStringLiteral("Old")));
    // These share the first field of a stored form but break further on: 0 or a letter in the
    // second field, characters outside base64 in the third, or three fields where the others have
    // four.
    const QString damaged[] = {
        QStringLiteral("pbkdf2-sha256$0$AAAAAAAAAAA=$AAAA"),
        QStringLiteral("pbkdf2-sha256$1000$!!$AAAA"),
        QStringLiteral("pbkdf2-sha256$x$y$z"),
        QStringLiteral("pbkdf2-sha256$1000$c2FsdHNhbHQ="),
    };
    for (const QString &d : damaged)
        EXPECT_FALSE(PasswordHash::isStoredForm(d)) << qPrintable(d);
}
