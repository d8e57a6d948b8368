/*
 * Turns passwords into self-describing stored text and checks typed ones against it. Hashing and
 * checking both go through the same normalisation and then derive, so the two sides agree only
 * while these stay in step. The stored text carries its own iteration count and salt, which parse
 * takes apart; its verdict also decides which comparison passwordMatches makes.
 */
#include "platform/passwordhash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace qv {

namespace {

// Written into each new stored text, so a change affects new hashes only; existing ones are
// checked with their own count. It must stay within the range parse accepts.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kPrefix = QStringLiteral("pbkdf2");

QByteArray derive(const QByteArray& text, const QByteArray& salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("password hashing failed");
    return out;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString& stored, Parsed& p)
{
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kPrefix)
        return false;
    bool ok = false;
    p.iterations = parts[1].toInt(&ok);
    // The count sets how long one check takes, so the upper bound keeps a damaged value from
    // stalling the caller.
    if (!ok || p.iterations < 1 || p.iterations > 10000000)
        return false;
    auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The exact length matters later: passwordMatches compares kHashBytes bytes from this buffer
    // without looking at its size.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return false;
    p.salt = salt.decoded;
    p.hash = hash.decoded;
    return true;
}

} // namespace

// Existing hashes depend on this exact mapping; changing it would make their passwords fail to
// match.
QString normalisedPassword(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out.append(c.toUpper());
    return out;
}

QString hashPassword(const QString& text)
{
    const QString norm = normalisedPassword(text);
    if (norm.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random salt available");
    const QByteArray hash = derive(norm.toUtf8(), salt, kIterations);
    // With the present constants this is 6 + 1 + 6 + 1 + 24 + 1 + 44 = 83 characters, within
    // passwordHashMaxLength.
    return kPrefix + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool isPasswordHash(const QString& stored)
{
    Parsed p;
    return parse(stored, p);
}

bool passwordMatches(const QString& typed, const QString& stored)
{
    const QString norm = normalisedPassword(typed);
    Parsed p;
    if (parse(stored, p)) {
        if (norm.isEmpty())
            return false;
        const QByteArray got = derive(norm.toUtf8(), p.salt, p.iterations);
        // CRYPTO_memcmp takes the same time wherever the first difference lies.
        return CRYPTO_memcmp(got.constData(), p.hash.constData(), size_t(kHashBytes)) == 0;
    }
    // A clear value of a database that has not been converted yet.
    return norm == normalisedPassword(stored);
}

} // namespace qv
