#pragma once
// The texts of the stored one-letter flags and of the Yes/No boxes, one definition for every
// source (a source names the ones it uses: `using flagtext::Y;` in its file-local namespace).
#include <QString>

namespace qv::flagtext {

inline const QString Y = QStringLiteral("Y");
inline const QString N = QStringLiteral("N");
inline const QString kY = Y;
inline const QString kN = N;
inline const QString kYes = QStringLiteral("Yes");
inline const QString kNo = QStringLiteral("No");

} // namespace qv::flagtext
