#pragma once
// Passwords that are only ever checked are kept as salted hashes:
//   "pbkdf2$<iterations>$<salt, base64>$<hash, base64>"   (PBKDF2-HMAC-SHA256)
// A password is normalised before it is hashed or checked: blanks are dropped and case is
// ignored, so "ab c" and "ABC" are the same password. An empty password stays empty (no
// password). Neither the typed text nor the stored form is ever logged or shown.
#include <QString>

namespace qv {

// Blanks removed, upper case.
QString normalisedPassword(const QString& text);

// The stored form of a password: "" for an empty one, else a new salted hash of its normalised text.
QString hashPassword(const QString& text);

// True when `stored` is a hash made by hashPassword.
bool isPasswordHash(const QString& stored);

// Does the typed text match the stored form? A stored hash is checked by hashing the normalised
// typed text with its salt; a stored clear value (a database not yet converted) is compared after
// the same normalisation. An empty stored password matches only an empty typed text.
bool passwordMatches(const QString& typed, const QString& stored);

// Longest stored form that hashPassword makes (for column widths).
constexpr int passwordHashMaxLength = 100;

} // namespace qv
