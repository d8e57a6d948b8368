#pragma once
// A deduction code as the Deduction Code screen shows it, and its save: the QVDEDN row, code 90's
// mark on the company's settings row and the pay-generated switch in one transaction.
#include <QString>
#include <QStringList>

namespace qv {

class Table;

// Codes shown and found (1-94 but 85, 87, 89; 124; 125; 141-190), taken on (1-20 when missing,
// 21-80, 141-180), deleted (21-80), and those whose currency the screen never changes.
bool dednCodeShown(int code);
bool dednCodeNew(int code);
bool dednCodeDeletable(int code);
bool dednCurrencyFixed(int code);

// When a deduction is taken: the stored letter and short word of Clear and the second box.
// `frequency` is the company's pay frequency ("M", "W", others).
struct DednClearing {
    QString letter;   // "Y", "N", "M", "U"
    QString word;     // "Yes", "No", "M/E", "NME", "Mid"
};
// The second box's words for the frequency ("" for a monthly company).
QStringList dednTimingWords(const QString& frequency);
DednClearing dednClearing(bool clear, const QString& frequency, const QString& timingWord);

struct DeductionRow {
    int code = 0;
    QString desc, shortName, type = QStringLiteral("A"), typeWord = QStringLiteral("After Tax");
    QString clear = QStringLiteral("Y"), clearWord = QStringLiteral("Yes");
    QString nstflag = QStringLiteral("N");
    int backdedn = 0, usdbackdedn = 0;
    double percent = 0;
};

void writeDeductionRow(Table& t, const DeductionRow& r);
// Code 90 marks the company's settings row (Q1FLAG24 "Z"); the period's pay must be generated again.
void writeDeductionOther(const QString& comp, const DeductionRow& r);

} // namespace qv
