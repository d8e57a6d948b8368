#pragma once
// The duplicate TIN check made before every spreadsheet run of the YTD Reports screen: the
// employees of this company that share a TIN (an empty TIN is no TIN and shares nothing), read on
// the open company's connection.
#include <QString>
#include <QStringList>

namespace qv {
class Database;
}

namespace qv::zimra {

// One line per employee of a shared TIN: "TIN: " + TIN + " - " + first names + " " + surname, in
// TIN, first-name and surname order. Empty when there is none.
QStringList duplicateTinLines(Database& db, const QString& comp);
// The operator's message for those lines.
QString duplicateTinMessage(const QStringList& lines);

} // namespace qv::zimra
