/*
 * Checks how a password becomes its stored text and is matched against it: hashPassword makes the
 * text, isPasswordHash tells a hash from a clear value, and passwordMatches accepts both kinds. No
 * test compares a hash with a fixed text, since the salt changes it on each call.
 */
#include "platform/passwordhash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, StoredFormIsSaltedHashNotTheText)
{
    const QString a = qv::hashPassword("Secret1");
    const QString b = qv::hashPassword("Secret1");
    EXPECT_TRUE(a.startsWith("pbkdf2$"));
    EXPECT_TRUE(qv::isPasswordHash(a));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_FALSE(a.contains("Secret1", Qt::CaseInsensitive));
    EXPECT_FALSE(a.contains("SECRET1"));
    EXPECT_LE(a.size(), qv::passwordHashMaxLength);
}

TEST(PasswordHash, ChecksIgnoreCaseAndBlanks)
{
    // Blanks are ignored on the stored side too, so "ab c" is matched by "abc".
    const QString stored = qv::hashPassword("ab c");
    struct Case { const char* typed; bool ok; };
    const Case cases[] = {{"abc", true}, {"ABC", true}, {" a B c ", true}, {"abd", false}, {"", false}, {"abcd", false}};
    for (const auto& c : cases)
        EXPECT_EQ(qv::passwordMatches(c.typed, stored), c.ok) << c.typed;
}

TEST(PasswordHash, EmptyPasswordAndClearValues)
{
    EXPECT_EQ(qv::hashPassword("   "), QString());
    EXPECT_TRUE(qv::passwordMatches("", ""));
    EXPECT_FALSE(qv::passwordMatches("x", ""));
    // A clear value of a database not yet converted is compared the same way.
    EXPECT_FALSE(qv::isPasswordHash("AB C"));
    EXPECT_TRUE(qv::passwordMatches("abc", "AB C  "));
    EXPECT_FALSE(qv::passwordMatches("abx", "AB C"));
}

TEST(PasswordHash, DamagedHashIsNotAcceptedAsHash)
{
    QString stored = qv::hashPassword("pw");
    // The text still begins with pbkdf2$, but that alone does not make it a hash, and even the
    // right password must then fail.
    stored.chop(4);
    EXPECT_FALSE(qv::isPasswordHash(stored));
    EXPECT_FALSE(qv::passwordMatches("pw", stored));
    EXPECT_FALSE(qv::isPasswordHash("pbkdf2$0$AAAA$AAAA"));
}
