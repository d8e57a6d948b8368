#pragma once
// Steps of the Common Reports preparation that the set-up and the screen call beside the run
// itself: the twelve-month list of the twelve-month report and the search for the last three
// ordinary periods of the bonus reports. Both read this company's rows only.
#include <QString>
#include <array>
#include <vector>

namespace qv {

// One month of the twelve-month list: its calendar month, the tax year of its period and the
// caption "mm/yy" (month and year of the period's pay date).
struct ListedMonth {
    int month = 0;
    int taxyear = 0;
    QString caption;
    bool operator==(const ListedMonth& o) const { return month == o.month && taxyear == o.taxyear && caption == o.caption; }
};

// The months of the company's ordinary periods (no final-FDS run, no bonus run, periods 1 to 100)
// from its company-total rows: the viewed year's periods up to the updates of the year and the
// year before, latest first, each calendar month once, at most twelve.
std::vector<ListedMonth> listmonths(const QString& comp, int viewyear, int yearupdates);

// A period of the search for the last three periods.
struct YearPeriod {
    int year = 0;
    int period = 0;
    bool operator==(const YearPeriod& o) const { return year == o.year && period == o.period; }
};

// The last three periods of the company that were not final-FDS runs, latest first: the search
// starts at the current period when its pay has been generated, else at the last updated period
// (the previous year's last period when fewer than two are updated), and walks back one period at
// a time into the previous year; a period without a pay date ends it. Pairs not found keep the
// tax year and period 0.
std::array<YearPeriod, 3> findlast3periods(const QString& comp, int taxyear, int currentperiod, bool generated,
                                           int yearupdates);

// One society and scheme of the company's medical-aid list: the society's code followed by the
// scheme's, and whether the run used it ("Y"/"N").
struct MedaidScheme {
    QString pair;
    QString used = QStringLiteral("N");
};

// The medical-aid membership lists of the medical-aid reports rebuilt from the current month-to-date
// rows of the company: its QVMEDMASTER and QVMSMMASTER rows are emptied, then each employee whose
// medical-aid amounts count in the currency of the run (a ZWG amount when `currencybox` reads
// "ZWG" or payments are not in two currencies, a US$ amount when it reads "US$" or they are) and
// who belongs to `chosenmedaid` (empty: every society) is listed: by employee (report 32, into
// QVMEDMASTER) or by medical-aid number (report 43, into QVMSMMASTER). `list` receives every
// society and scheme pair of the company, however many. Runs in the caller's transaction; false
// when a row could not be written (reported), and the caller keeps nothing.
bool rebuildmedaidmaster(int reportno, const QString& currencybox, const QString& chosenmedaid, std::vector<MedaidScheme>& list);

} // namespace qv
