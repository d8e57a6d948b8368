// The start-up load of the company context.
#include "common/startup.h"

#include "common/amounts.h"
#include "common/archive.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/contextroutines.h"
#include "common/contextservices.h"
#include "common/currency.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/periodsleft.h"
#include "common/questrec.h"
#include "platform/dialogs.h"

namespace qv {

// The parts run in a fixed order: a01rdcompandparam is the step that can fail, and a02rdrest works
// from the company values it loads, so it is skipped when the company is missing. The text values
// come last because they are built from the loaded c2comp and c2taxyear; company "AB" in tax year
// 2024 gives compyear "AB/2024".
bool a003startup()
{
    if (!a01rdcompandparam())
        return false;
    a02rdrest();
    Context& c = ctx();
    c.empnochanged = QStringLiteral("N");
    c.dednnstfound = QStringLiteral("N");
    c.taxyeartext = QString::number(c.c2taxyear);
    c.compyear = c.c2comp + QLatin1Char('/') + c.taxyeartext;
    return true;
}

bool a01rdcompandparam()
{
    if (!a00basicstart())
        return false;
    a312storenstusage();
    Context& c = ctx();
    // Entry 0 is left as it is, and the size test stops a yearupdates larger than the table from
    // writing past its end.
    for (int p = 1; p <= c.yearupdates && p < int(c.periodprezig.size()); ++p)
        c.periodprezig[size_t(p)] = QStringLiteral("N");
    return true;
}

bool a00basicstart()
{
    Context& c = ctx();
    c.dateformat = QStringLiteral("dd/mm/yyyy");
    c.longdateformat = QStringLiteral("dd mmmm yyyy");
    c.pendingchanges = QStringLiteral("N");
    c.zwgname = QStringLiteral("ZWG");
    c.usdname = QStringLiteral("US$");
    // Code tables and pay-point frequencies read before this load are read again on first use.
    c.allowtablescomp.clear();
    c.ownfreqcomp.clear();

    // The formats, currency names and emptied cache marks above are set even when this fails;
    // everything below needs the company record.
    if (!a04rdcompany()) {
        dialogs().message(QStringLiteral("Company ") + c.c2comp + QStringLiteral(" does not exist"));
        return false;
    }
    a30parameters();
    a33rdquest();
    a35mask();
    a150captions();
    a004basics();
    e165whichyear();

    c.actyear = c.c2taxyear;
    c.taxsemester = 1;
    c.semester = 1;
    const DateParts pay = splitDateParts(c.c2paydate);
    c.day1 = std::uint16_t(pay.day);
    c.month1 = std::uint16_t(pay.month);
    c.year1 = std::uint16_t(pay.year);
    // Semester 2 begins in August for 2022 and 2023 and in April for 2024; any other year keeps 1.
    // A July 2023 pay date stays in semester 1, and one in April 2024 gives 2. The test must stay
    // above the lines that set viewyear to c2taxyear, as it reads the value held before them.
    if (((c.viewyear == 2022 || c.viewyear == 2023) && pay.month > 7) || (c.viewyear == 2024 && pay.month > 3))
        c.semester = 2;
    a10version();

    c.workyear = c.viewyear = c.c2taxyear;
    c.viewperiod = c.c2period;
    c.datetext = c.c2paydate;
    d85dayofyr();
    return true;
}

void a02rdrest()
{
    Context& c = ctx();
    c.lvetype = QStringLiteral("LE");
    d15rdlvetype();
    // Set again from the company record, so the calls below start from the company's own year and
    // period even when another period was being viewed.
    c.workyear = c.viewyear = c.c2taxyear;
    c.viewperiod = c.c2period;
    j70readcodates();
    a50weeksleft();
    a231updatestaxyr();
    c.datetext = c.c2paydate;
    d85dayofyr();
    a112anyarchive();
}

void b175year2024()
{
    Context& c = ctx();
    const int month = c.rowperiod;
    if (month < 1 || month > 12)
        return;
    const int period = c.viewperiod;
    // A period outside the table gets semester 0, which matches neither test below, so no credits
    // are added.
    const int periodSem = (period >= 0 && period < int(c.periodsemester.size())) ? c.periodsemester[size_t(period)] : 0;
    const bool local = c.taxcurrency == QLatin1String("Z");
    const auto firstOfMonth = [&](int start, int sem) {
        // The start > 0 test keeps a month without a start period from matching a viewperiod of 0.
        // With viewperiod 9, a start of 9 in monthsem2start, semester 2 on both sides and
        // taxcurrency "Z", sem2 is true. The two results are never true together, since periodSem
        // has one value.
        return start > 0 && start == period && periodSem == sem && c.semester == sem && local;
    };
    const bool sem1 = firstOfMonth(c.monthsem1start[size_t(month)], 1);
    const bool sem2 = firstOfMonth(c.monthsem2start[size_t(month)], 2);
    if (!(sem1 || sem2) || c.ytdmonth[size_t(month)] != QLatin1String("Y"))
        return;
    // Set only when credits are added, and not read here as a guard: each call that gets this far
    // adds the month's credits again.
    c.prevcalcperiod = month;
    if (sem1) {
        c.ageytdcredit += c.agecredit;
        c.blindytdcredit += c.blindcredit;
        c.disabledytdcredit += c.disabledcredit;
    } else {
        c.ageytdcredit += double(b04nstamt(c.agecredit));
        c.blindytdcredit += double(b04nstamt(c.blindcredit));
        c.disabledytdcredit += double(b04nstamt(c.disabledcredit));
    }
}

} // namespace qv
