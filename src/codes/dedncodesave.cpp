/*
 * Sorts deduction codes by number for showing, adding, deleting and currency changes, turns the
 * operator's timing choice into a stored letter and short word, and writes the result.
 * dednClearing compares the very words dednTimingWords offers, so the two must change together.
 * writeDeductionRow only fills fields: the caller opens the edit or insert, sets the company and
 * code, and posts. writeDeductionOther runs its updates straight on the database and neither
 * starts nor commits a transaction.
 */
#include "codes/dedncodesave.h"

#include "db/qvdtmscr.h"
#include "db/table.h"

namespace qv {

bool dednCodeShown(int code)
{
    return (code > 0 && code < 95 && code != 85 && code != 87 && code != 89) || code == 124 || code == 125 ||
           (code > 140 && code < 191);
}
bool dednCodeNew(int code) { return (code >= 1 && code <= 80) || (code >= 141 && code <= 180); }
bool dednCodeDeletable(int code) { return code >= 21 && code <= 80; }
bool dednCurrencyFixed(int code)
{
    return (code >= 81 && code <= 85) || code == 87 || code == 91 || code == 95 || code == 99;
}

QStringList dednTimingWords(const QString& frequency)
{
    if (frequency == QLatin1String("M")) return {};
    if (frequency == QLatin1String("W"))
        return {QStringLiteral("All Weeks"), QStringLiteral("Month End Only"), QStringLiteral("Non Month End")};
    return {QStringLiteral("Always"), QStringLiteral("Month End Only"), QStringLiteral("Mid Month Only")};
}

DednClearing dednClearing(bool clear, const QString& frequency, const QString& timingWord)
{
    if (clear) return {QStringLiteral("Y"), QStringLiteral("Yes")};
    // A monthly company has no timing words, so timingWord is ignored here: a leftover "Month End
    // Only" still gives "N".
    if (frequency == QLatin1String("M")) return {QStringLiteral("N"), QStringLiteral("No")};
    if (timingWord == QLatin1String("Month End Only")) return {QStringLiteral("M"), QStringLiteral("M/E")};
    // Both words store "U"; the frequency, not the word, picks between "NME" and "Mid".
    if (timingWord == QLatin1String("Non Month End") || timingWord == QLatin1String("Mid Month Only"))
        return {QStringLiteral("U"), frequency == QLatin1String("W") ? QStringLiteral("NME") : QStringLiteral("Mid")};
    return {QStringLiteral("N"), QStringLiteral("No")};
}

void writeDeductionRow(Table& t, const DeductionRow& r)
{
    t.field("d1desc").setString(r.desc.left(20));
    t.field("d1short").setString(r.shortName.left(12));
    t.field("d1tdesc").setString(r.typeWord.left(15));
    t.field("d1type").setString(r.type);
    t.field("d1cdesc").setString(r.clearWord.left(3));
    t.field("d1clear").setString(r.clear);
    t.field("d1nstflag").setString(r.nstflag);
    t.field("d1backdedn").setInteger(r.backdedn);
    t.field("d1usdbackdedn").setInteger(r.usdbackdedn);
    t.field("d1percent").setFloat(r.percent);
}

void writeDeductionOther(const QString& comp, const DeductionRow& r)
{
    Database& db = dm().ibquorin;
    // Only code 90 touches QVQUEST; the update after it runs for every code.
    if (r.code == 90)
        db.exec(QStringLiteral("update QVQUEST set Q1FLAG24 = 'Z' where Q1COMP = ? and Q1SEQ = '0'"), {comp});
    db.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {comp});
}

} // namespace qv
