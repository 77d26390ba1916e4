#include "platform/Translations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The standard dialogs' buttons come out in Chinese once the translation is installed.
TEST(Translations, StandardDialogButtonsSpeakChinese)
{
    ASSERT_TRUE(Translations::install());
    EXPECT_TRUE(Translations::install()); // a second call changes nothing
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("保存"));
}
