#pragma once
// An allowance code as the Allowance Code screen shows it, and its save: the checks, then the
// QVALLOW row, code 90's name on the company row and the pay-generated switch in one transaction.
#include <QString>
#include <QStringList>

namespace qv {

class Table;

// The allowance type words in the order the type box lists them, and a word's letter ("" for a
// text that is none of them).
QStringList h71earntypes();
QString earnTypeLetter(const QString& word);

// The built-in names of codes 0-20 (description, abbreviation with its leading blanks).
QString builtInAllowDesc(int code);
QString builtInAllowShort(int code);

// Codes shown and found (1-99, 121-180), taken on (21-80, 121-180), deleted (21-80).
bool allowCodeShown(int code);
bool allowCodeNew(int code);
bool allowCodeDeletable(int code);

struct AllowanceRow {
    int code = 0;
    QString desc, shortName, type = QStringLiteral("T"), reg = QStringLiteral("Y"), clear = QStringLiteral("N");
    double rate = 0;
    QString nstflag = QStringLiteral("N");
    double nstpcent = 0;
    QString mayflag = QStringLiteral("N"), useforrate = QStringLiteral("N"), grossup = QStringLiteral("N"),
            allxmas = QStringLiteral("N"), graderate = QStringLiteral("F"), bentype = QStringLiteral("S"),
            lvetype = QStringLiteral("LE"), necflag = QStringLiteral("N");
    int backpaycode = 0;
};

// The row's fields into QVALLOW's row in edit or insert (built-in names for an empty name of
// codes 0-20; no rate for a grade or in-house rate, nor for a type that carries none).
void writeAllowanceRow(Table& t, const AllowanceRow& r);
// The other rows of the save, in its transaction: code 90 names the company's performance
// allowance; the period's pay must be generated again.
void writeAllowanceOther(const QString& comp, const AllowanceRow& r);

} // namespace qv
