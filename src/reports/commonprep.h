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

} // namespace qv
