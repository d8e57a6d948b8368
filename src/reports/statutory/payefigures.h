#pragma once
// The figures of the PAYE, ZIMRA and NSSA returns that do not depend on a layout: the AIDS-levy
// split of a PAYE figure, the month caption and due date of a remittance advice, the period texts
// of the annual WCIF return, the WCIF due of the NSSA advice over its councils and the totals of
// the ZIMRA PAYE remittance advice (P2) over the company-total rows it reads.
#include <QDate>
#include <QString>
#include <vector>

namespace qv {

// A PAYE figure that contains the AIDS levy, split: the levy is a341aidspart of the amount (its
// 3/103 to the cent), the PAYE proper the rest. 103.00 -> 100.00 + 3.00; 100.50 -> 97.57 + 2.93.
struct AidsSplit {
    long double excl = 0, levy = 0, total = 0;
};
AidsSplit aidsSplit(long double paye);

// The month caption ("June 2025") and the due date of the remittance ("10 / 7 / 2025"; a December
// pay date is due "10 / 1 / " of the next year) of a pay date.
struct DueMonth {
    QString monthCaption, dueDate;
};
DueMonth duemonth(const QDate& paydate);

// The period texts of the annual WCIF return for the tax year `year` whose last period was paid on
// `lastPayDate`: "During the period 1st January, 2024 to 31st July, 2024" and "1/1/2024 - 31/7/2024",
// the month's real last day with its ordinal ("29th February, 2024", "30th June, 2024"). The year
// 2009 began in February: "During the period 1st February, 2009 to 31st December, 2009".
struct WcifTexts {
    QString period, range;
};
WcifTexts wcifPeriodTexts(int year, const QDate& lastPayDate);
// The ordinal of a day: "1st", "2nd", "3rd", "4th", "11th", "21st", "22nd", "31st".
QString dayOrdinal(int day);

// The WCIF due of an NSSA remittance advice: each council's WCIF base at that council's rate
// (a percentage), rounded to the cent, summed.
struct CouncilWcif {
    long double base = 0, rate = 0;
};
long double wcifDue(const std::vector<CouncilWcif>& councils);

// One company-total row of QVCOTOTS (pay point "999") as the remittance advice reads it. The row's
// PAYE `payeamt` holds the levy the run stored (c7aidsamt, the sum of the employees' own levies,
// beside the PAYE without it, c7payenoaids) when `levystored`; a row written before the file kept
// them has neither, and its PAYE is split.
struct AdviceRow {
    long double payeamt = 0, rtpaye = 0, nstpaye = 0, zwgadjust = 0, usdadjust = 0;
    long double gross = 0, ben = 0, rtgross = 0, rtben = 0, nstgr = 0, nstben = 0;
    bool levystored = false;
    long double aidsamt = 0, payenoaids = 0;
    // The US$ levy the run stored with the employees' US$ PAYE of the period (their history rows,
    // or the month-to-date rows of the current period), when one is stored.
    bool usdlevystored = false;
    long double usdaids = 0;
    int paye = 0, count = 0;
};

// The ZIMRA PAYE remittance advice over its rows (one for the current period or a past one, each
// period's row for a range). `scopeP`: the range scope "P", which tests the period's currency mode;
// otherwise the company's mode is tested.
class ZimraAdvice {
public:
    ZimraAdvice(bool scopeP, const QString& companyMode, const QString& periodMode);
    // Adds a row: its PAYE and adjustments split into the totals (a single-currency row's PAYE by
    // the levy the run stored, where it did), its gross summed; its staff counts are kept as those
    // of the last row added.
    void add(const AdviceRow& row);

    bool singleCurrency() const;   // mode "A" or "N"
    bool twoCurrency() const;      // for the US$ groups
    QString currencyCaption() const;   // "US$" when the applicable mode is "A", else "ZWG"
    // Which groups the printed advice shows: the US$ paid fields; with `q1flag96` "Y" the
    // adjustment and total fields (and the US$ ones beside the US$ paid fields).
    bool showsUsdPaid() const;
    int rows() const { return rows_; }

    // The sums (excluding the levy, the levy, the total).
    AidsSplit paid, adjustment, total, usdPaid, usdAdjustment, usdTotal;
    // Gross over the rows: the single-currency gross (gross + benefits) or the local two-currency
    // gross (rtgross + rtben), and the US$ gross (nstgr + nstben).
    long double gross = 0, usdGross = 0;
    int payers = 0, staff = 0;   // of the last row; 0 without any row

    // "Number of Staff      " and the PAYE payers (all-staff box "N") or the whole count.
    QString staffText(bool allStaff) const;

private:
    bool scopeP_;
    QString companyMode_, periodMode_;
    int rows_ = 0;
    const QString& mode() const { return scopeP_ ? periodMode_ : companyMode_; }
};

// The file name suffix and the file's mark of the PAYE calculation file of a period: " US$" for a
// period of currency mode "A" (mark "A"), " ZWG" when every working is marked "Z", " Both" (mark
// "U") otherwise. `error` is set (and the mark empty) for a period without workings or a working
// marked other than "U", "Z" or "A", naming the mark.
struct PayeFileKind {
    QString suffix, mark, error;
};
PayeFileKind payeFileKind(const QString& periodMode, const std::vector<QString>& marks);

} // namespace qv
