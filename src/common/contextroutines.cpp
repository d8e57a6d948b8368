// Company captions and small context routines.
#include "common/contextroutines.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/startup.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"

namespace qv {

namespace {

using texthelpers::is;

// Any code but "H" counts as days, an empty one included.
QString unitOf(const QString& hd) { return is(hd, "H") ? QStringLiteral("Hours") : QStringLiteral("Days"); }

} // namespace

QString sectorNameOf(const QString& p7sector)
{
    static const std::pair<const char*, const char*> names[] = {
        {"Agr", "Agriculture"}, {"Ago", "Agro"},        {"Com", "Commercial"},   {"Con", "Construction"},
        {"Eng", "Engineering"}, {"Fur", "Furniture"},   {"Hor", "Horticulture"}, {"Kap", "Kapenta"},
        {"Lum", "Lumber"},      {"Min", "Mining"},      {"Tea", "Tea"},          {"Tex", "Textile"},
        {"Tou", "Tourism"},     {"Tra", "Transport"},   {"Mot", "Motor"},
    };
    // The comparison respects capitals, so "agr" finds nothing.
    for (const auto& [code, name] : names)
        if (p7sector == QLatin1String(code))
            return QString::fromLatin1(name);
    return QString();
}

void a150captions()
{
    Context& c = ctx();
    // Captions that don't depend on the company's settings are plain assignments; the rest are
    // worked out from its one-letter codes, where the last branch of each choice also takes empty
    // and unknown codes.
    b30caption();
    c.nocaption = QStringLiteral("No");
    c.idcaption = QStringLiteral("ID Number");
    c.nssacaption = QStringLiteral("NSSA");
    c.localcaption = QStringLiteral("ZWG");
    c.tincaption = QStringLiteral("Tin No");
    c.countryname = QStringLiteral("Zimbabwe");
    c.neccaption = QStringLiteral("NEC");
    c.blindcaption = QStringLiteral("Blind");
    c.salwagecaption = is(c.c2sw, "S") ? QStringLiteral("Salary") : QStringLiteral("Wages");
    c.otunit = unitOf(c.c2otimehd);
    c.stunit = unitOf(c.c2stimehd);
    // The three texts describe one unit and are set together in each branch, so that caption, unit
    // and rate word can't disagree.
    if (is(c.c2timehd, "H")) {
        c.timecaption = QStringLiteral("Hours Worked");
        c.timeunit = QStringLiteral("Hours");
        c.rateword = QStringLiteral("Hourly");
    } else if (is(c.c2timehd, "S")) {
        c.timecaption = QStringLiteral("Shifts Worked");
        c.timeunit = QStringLiteral("Shifts");
        c.rateword = QStringLiteral("Shift");
    } else {
        c.timecaption = QStringLiteral("Days Worked");
        c.timeunit = QStringLiteral("Days");
        c.rateword = QStringLiteral("Daily");
    }
    // A company in "Zam" is treated as monthly whatever its code says, and c2paid itself is
    // rewritten. The per-period text below relies on that: "Zam" with "W" gives "Monthly" and
    // "Hours Per Month", not "Hours Per Week".
    if (is(c.c2paid, "M") || is(c.c2country, "Zam")) {
        c.freqcaption = QStringLiteral("Monthly");
        c.c2paid = QStringLiteral("M");
    } else if (is(c.c2paid, "B")) {
        c.freqcaption = QStringLiteral("BiMonthly");
    } else if (is(c.c2paid, "W")) {
        c.freqcaption = QStringLiteral("Weekly");
    } else {
        c.freqcaption = QStringLiteral("Fortnightly");
    }
    QString per = is(c.c2timehd, "H") ? QStringLiteral("Hours Per ")
                  : is(c.c2timehd, "S") ? QStringLiteral("Shifts Per ")
                                        : QStringLiteral("Days Per ");
    // This must follow the frequency block, which may have changed c2paid. Code "B" has no word of
    // its own here and reads "Period".
    if (is(c.c2paid, "M"))
        per += QStringLiteral("Month");
    else if (is(c.c2paid, "W"))
        per += QStringLiteral("Week");
    else if (is(c.c2paid, "F"))
        per += QStringLiteral("Fortnight");
    else
        per += QStringLiteral("Period");
    c.perperiodcaption = per;
    c.leaveunit = unitOf(c.c2leavehd);
    // Sets the base currency's name and code and the rate caption from the currency letter and the
    // country.
    b66usebase();
    // Cleared first, so that a company without rates doesn't keep the note of the one before it.
    c.amountsnote.clear();
    if (c.ratecount > 0 && is(c.p7flag45, "Y"))
        c.amountsnote = is(c.anyconverted, "Y") ? QStringLiteral("All Amts Converted to US$")
                                                : QStringLiteral("All Amts Printed as Stored");
}

void a151dropdesc()
{
    // The caption and the column name are chosen as a pair, so the heading of a list agrees with
    // the column it shows.
    Context& c = ctx();
    if (is(c.nameorder, "N")) {
        c.namecaption = QStringLiteral("Nick Name");
        c.namefield = QStringLiteral("p5nickname");
    } else if (is(c.nameorder, "F")) {
        c.namecaption = QStringLiteral("First Name");
        c.namefield = QStringLiteral("p5firstname");
    } else if (is(c.nameorder, "B")) {
        c.namecaption = QStringLiteral("Both Names");
        c.namefield = QStringLiteral("p5fullname");
    } else {
        // An unknown order falls back to the surname and is rewritten to "S", so later readers of
        // nameorder find a known letter.
        c.namecaption = QStringLiteral("Surname");
        c.namefield = QStringLiteral("p5name");
        c.nameorder = QStringLiteral("S");
    }
}

// An unknown sector code empties sectorname instead of leaving the last company's name there.
void a345sector() { ctx().sectorname = sectorNameOf(ctx().p7sector); }

void d142postpayslip()
{
    Context& c = ctx();
    Table& param = dm().qvparamtbl;
    // The filter is taken off so that it can't hide the company's row from the search.
    param.setFiltered(false);
    if (!param.isActive())
        param.open();
    // Only an existing row is updated; a company without one is passed over and none is added.
    if (param.locate(QStringLiteral("p7comp"), {c.c2comp}, Locate::CaseInsensitive)) {
        param.edit();
        param.field(QStringLiteral("p7flag68")).set(c.p7flag68);
        param.post();
    }
    param.close();

    Table& quest = dm().qvquesttbl;
    quest.setFiltered(false);
    if (!quest.isActive())
        quest.open();
    // The options are kept in the company's row with sequence "0".
    if (quest.locate(QStringLiteral("q1comp;q1seq"), {c.c2comp, QStringLiteral("0")}, Locate::CaseInsensitive)) {
        // Each column is paired with the address of its context field, so a further option needs
        // just one more pair.
        const std::pair<const char*, const QString*> flags[] = {
            {"q1flag12", &c.q1flag12}, {"q1flag13", &c.q1flag13}, {"q1flag14", &c.q1flag14}, {"q1flag15", &c.q1flag15},
            {"q1flag16", &c.q1flag16}, {"q1flag81", &c.q1flag81}, {"q1flag82", &c.q1flag82},
        };
        quest.edit();
        for (const auto& [column, value] : flags)
            quest.field(QLatin1String(column)).set(*value);
        quest.post();
    }
}

void a401costpptindices()
{
    Tqvdtm& d = dm();
    // Builds the chain pay point, cost centre, employee, month record. The master's fields pair by
    // position with the first index fields of the detail: P1COMP with C1COMP and P1PPT with C1PPT.
    // Index fields beyond those, such as C1COST and P5NUMBER, only order the rows within a group.
    d.qvcosttbl.setMasterSource(&d.qvppttbl, QStringLiteral("P1COMP;P1PPT"));
    d.qvcosttbl.setIndexFieldNames(QStringLiteral("C1COMP;C1PPT;C1COST"));
    d.qvpmastertbl.setMasterSource(&d.qvcosttbl, QStringLiteral("C1COMP;C1COST"));
    d.qvpmastertbl.setIndexFieldNames(QStringLiteral("P5COMP;P5COST;P5NUMBER"));
    // The month table is closed while its link and index change and is opened again on the new
    // ones.
    d.qvmtdtbl.close();
    d.qvmtdtbl.setMasterSource(&d.qvpmastertbl, QStringLiteral("P5COMP;P5NUMBER"));
    d.qvmtdtbl.setIndexFieldNames(QStringLiteral("M3COMP;M3NUMBER"));
    d.qvmtdtbl.open();
    ctx().currcaption = QStringLiteral("P5COMP;P5COST;P5NUMBER");
}

void a407reconnect()
{
    Tqvdtm& d = dm();
    // Tables are closed before the connection they read through, and the database name is changed
    // while the connection is down. With an empty dbfile the name stays as it is, so the same
    // database is opened again.
    d.closeAll();
    d.ibquorin.close();
    if (!ctx().dbfile.isEmpty())
        d.ibquorin.setDatabaseName(ctx().dbfile);
    d.ibquorin.open();
}

} // namespace qv
