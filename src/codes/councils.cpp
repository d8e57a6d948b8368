/*
 * Reads industry council rows into the shared context and works out which council, levy
 * percentages and WCIF percentage apply to a company or an employee. f70readnec finds a row by
 * neccode and hands it to f78necfields, which copies it and then applies the sector, date and
 * empty-flag rules; the lookups with fallbacks are built on that pair. b91numnec fills the five
 * slots that b89whichnec and b91whichnec search, and b90necwcif or b92anynec fills the list that
 * b93findnec searches, so the filling call must come first. Results travel through ctx(), so a
 * read replaces the neccode and necwcif an earlier caller left there.
 */
#include "codes/councils.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using texthelpers::is;
// Blanks are trimmed from `a` alone, so `b` must be given without them.
bool sameText(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

constexpr int kListSize = 20;   // entries of the council list
constexpr int kSlots = 5;       // councils in use that the returns keep apart

QString moreThanTwenty() { return QStringLiteral("More than 20 ") + ctx().neccaption + QStringLiteral("s"); }

// `i` runs from 1 to 5 and is not checked. The pointer leads into the context itself, so assigning
// through it changes the slot.
QString* slotCode(Context& c, int i)
{
    QString* s[] = {&c.necslot1, &c.necslot2, &c.necslot3, &c.necslot4, &c.necslot5};
    return s[i - 1];
}
QString* slotNst(Context& c, int i)
{
    QString* s[] = {&c.necslotnst1, &c.necslotnst2, &c.necslotnst3, &c.necslotnst4, &c.necslotnst5};
    return s[i - 1];
}
double* slotWcif(Context& c, int i)
{
    double* s[] = {&c.necslotwcif1, &c.necslotwcif2, &c.necslotwcif3, &c.necslotwcif4, &c.necslotwcif5};
    return s[i - 1];
}

// Day, month and year of the pay date in date register 1.
void splitPayDate()
{
    Context& c = ctx();
    c.datetext = c.c2paydate;
    // Register 1 is the one whose year1 and month1 f76necpercent reads afterwards.
    c.datereg = 1;
    z13separatedate();
}

// Entries are numbered from 1, so element 0 is left alone and the arrays need at least 21
// elements.
void emptyList(Context& c)
{
    for (int i = 1; i <= kListSize; ++i) {
        c.neccodes[size_t(i)].clear();
        c.necnames[size_t(i)].clear();
        c.necwcifs[size_t(i)] = 0;
    }
}

} // namespace

// The 2.5 of December 2019 runs on through March 2020, drops to 1.5 for April to June 2020 and
// returns from July to December 2020. In 2022 September gives 2.0 and October 1.5.
double farmLevyPercent(int year, int month)
{
    if (year < 2019)
        return 1.4;
    if (year == 2019)
        return (month <= 2 || month == 12) ? 2.5 : 1.4;
    if (year == 2020)
        return (month >= 4 && month <= 6) ? 1.5 : 2.5;
    if (year == 2022)
        return (month >= 4 && month <= 9) ? 2.0 : 1.5;
    return 1.5;   // 2021, and 2023 onwards
}

void f70readnec()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvnectbl.ensureOpen();
    // A filter could hide the council looked for. It is not put back, so a caller that needs one
    // must set it again.
    if (t.filtered())
        t.setFiltered(false);
    // On a miss the council variables still hold the council read before, so callers must test
    // foundflag before using them. On a hit neccode is replaced by the code as the row stores it.
    if (t.locate(QStringLiteral("N2NEC"), {c.neccode.trimmed()})) {
        f78necfields();
        c.foundflag = QStringLiteral("Y");
    }
}

// The table must already stand on a row: nothing here positions it. An empty name is also filled
// in and saved, so a read can write to the table.
void f78necfields()
{
    Context& c = ctx();
    Table& t = dm().qvnectbl;
    // The cost-of-living codes are loaded further down only when the row's flag is "Y", so without
    // this reset a council without them would keep those of the council read before.
    c.neccolanec = 0;
    c.neccolaunion = 0;
    c.neccolallow = 0;
    c.necminnec = 0;
    c.necminnssa = 0;
    c.neccode = t.field("n2nec").asString();
    c.necwcif = t.field("n2wcif").asFloat();
    c.necname = t.field("n2name").asString();
    c.neccontact = t.field("n2contact").asString();
    c.neccpcent = t.field("n2cpcent").asFloat();
    c.necepcent = t.field("n2epcent").asFloat();
    c.necfflag = t.field("n2fflag").asString();
    c.necfixedamt = t.field("n2fixedamt").asFloat();
    c.necallcompany = t.field("n2allcompany").asString();
    c.necmaxsal = t.field("n2maxsal").asFloat();
    c.necmax = t.field("n2maxnec").asFloat();
    c.necmaxusd = t.field("n2maxusdnec").asFloat();
    c.necdedsal = t.field("n2dedsal").asString();
    c.necuseminwage = t.field("n2useminwage").asString();
    c.necunionpcent = t.field("n2unionpcent").asFloat();
    c.nechardship = t.field("n2hardship").asString();
    c.necmaxallows = t.field("n2maxallows").asFloat();
    c.necuserates = t.field("n2usenecrates").asString();

    // In this sector the stored local ceiling is dropped, while necmaxusd stays as loaded.
    if (is(c.p7sector, "Agr"))
        c.necmax = 0;
    if (is(c.p7sector, "Com")) {
        // The ceiling is converted from the value it had before the last conversion when
        // nothing has set it since; a newly set ceiling is converted as it stands.
        const bool alreadyConverted = c.necnssaconverted != 0 && c.maxnssa == c.necnssaconverted;
        if (!alreadyConverted)
            c.necnssabase = c.maxnssa;
        // With a ceiling of 1000 and a rate of 2 the first read gives 2000 and keeps 1000 as the
        // base. The next read finds 2000 equal to necnssaconverted and computes 1000 * 2 again,
        // not 4000. If the ceiling has since been set to 1500, that becomes the base and the
        // result is 3000.
        c.maxnssa = double(b10cents((long double)c.necnssabase * c.c3crossrate));
        c.necnssaconverted = c.maxnssa;
    }

    c.neccola = t.field("n2cola").asString();
    if (is(c.neccola, "Y")) {
        c.neccolallow = t.field("n2colallow").asInteger();
        c.neccolanec = t.field("n2colanec").asInteger();
        c.neccolaunion = t.field("n2colaunion").asInteger();
    }
    c.necnstflag = t.field("n2nstflag").asString();

    // The new name is posted at once, so a later read finds it in the row. A code "Com" normally
    // becomes "Com NEC".
    if (c.necname.isEmpty()) {
        c.necname = sameText(c.c2nec, "agr") ? QStringLiteral("Agriculture") : c.neccode + QStringLiteral(" NEC");
        t.edit();
        t.field("n2name").setString(c.necname);
        t.post();
    }
    // The defaults for empty flags are set in the context alone; the row keeps its empty value.
    if (c.necnstflag.isEmpty())
        c.necnstflag = QStringLiteral("N");
    if (c.necuserates.isEmpty())
        c.necuserates = QStringLiteral("N");
    // f76necpercent splits the date for the farm councils only, so this call gives the other
    // councils the pay date's parts as well.
    splitPayDate();
    if (c.nechardship.isEmpty())
        c.nechardship = QStringLiteral("N");
    // This comes last because it replaces the percentages just loaded and needs necallcompany from
    // the row.
    f76necpercent();
}

void f76necpercent()
{
    Context& c = ctx();
    // The council code decides here, not the company's sector, and case and outer blanks do not
    // matter.
    if (!sameText(c.neccode, "Agr") && !sameText(c.neccode, "Hor"))
        return;
    splitPayDate();
    const double p = farmLevyPercent(c.year1, c.month1);
    c.agrnecpcent = p;
    // The total is the same either way. For May 2022 the percentage is 2.0: with "Y" the company
    // pays 4.0 and the employee 0, otherwise each pays 2.0.
    if (is(c.necallcompany, "Y")) {
        c.necepcent = 0;
        c.neccpcent = 2 * p;
    } else {
        c.necepcent = p;
        c.neccpcent = p;
    }
}

void f71findnec()
{
    Context& c = ctx();
    c.entrytext = c.m1nec;
    // Cleared first, so a failed search does not leave the previous employee's percentage in
    // place.
    c.necwcif = 0;
    c.neccode = c.m1nec;
    f70readnec();
    // Each fallback runs only when the one before it found nothing, and neccode ends as the code
    // of the council loaded.
    if (!is(c.foundflag, "Y")) {
        c.neccode = c.c2nec;
        f70readnec();
        if (!is(c.foundflag, "Y"))
            f75firstnec();
    }
    // The codes are compared without outer blanks, so a mere difference in padding does not
    // rewrite the master row.
    if (c.neccode.trimmed() == c.m1nec.trimmed())
        return;
    c.m1nec = c.neccode;
    Table& m = dm().qvmastertbl.ensureOpen();
    // When the employee has no master row nothing is saved, but m1nec in the context has already
    // changed.
    if (m.locate(QStringLiteral("M1COMP;M1NUMBER"), {c.c2comp, c.m1number})) {
        m.edit();
        m.field("m1nec").setString(c.m1nec);
        m.post();
    }
    // The reread follows the post, so the master row already carries the new council.
    e49justrdmaster();
}

void f77startnec()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    c.neccode = c.c2nec;
    f70readnec();
    if (is(c.foundflag, "Y"))
        return;
    // necslot1 is the first council's code after f75firstnec, or the first council with employees
    // after b91numnec has found one.
    c.neccode = c.necslot1;
    f70readnec();
    if (!is(c.foundflag, "Y"))
        f75firstnec();
}

void f75firstnec()
{
    Context& c = ctx();
    Table& t = dm().qvnectbl.ensureOpen();
    // The filter must be off before the empty test, or a filter that hides the rows would lead to
    // a default council being created beside existing ones.
    if (t.filtered())
        t.setFiltered(false);
    t.first();
    if (!t.isEmpty()) {
        f78necfields();
    } else {
        // neccode and necname must be set before f73createnectable, which writes both into the new
        // row.
        if (is(c.p7flag85, "Y")) {
            c.neccode = QStringLiteral("Agr");
            c.necname = QStringLiteral("Agriculture");
        } else {
            c.neccode = QStringLiteral("Com");
            c.necname = QStringLiteral("Commercial");
        }
        f73createnectable();
    }
    c.necslot1 = c.neccode;
}

void f73createnectable()
{
    Context& c = ctx();
    // The council row is written before the company row names it.
    f74initialnec();
    Table& co = dm().qvcompanytbl.ensureOpen();
    if (co.locate(QStringLiteral("C2COMP"), {c.c2comp})) {
        co.edit();
        co.field("c2nec").setString(c.neccode);
        co.post();
    }
    // The context takes the new code even when the company row was not found.
    c.c2nec = c.neccode;
}

void f74initialnec()
{
    Context& c = ctx();
    // The row is written as a company-and-employee levy: the dated percentages follow that.
    c.necallcompany = QStringLiteral("N");
    // For the farm councils this sets the percentages that are stored below, so it must run before
    // the row is written. Other codes pass through it unchanged.
    f76necpercent();
    if (is(c.p7sector, "Com")) {
        c.necwcif = 1.25;
        c.necmaxsal = 0;
        c.necepcent = 0;
        c.neccpcent = 0;
        c.necaddr1 = QStringLiteral("Commercial Sectors NEC");
        c.necaddr2 = QStringLiteral("Harare");
        c.necphone.clear();
    } else if (is(c.p7flag85, "Y")) {
        c.necwcif = 1.38;
        c.necaddr1 = QStringLiteral("Agricultural Industry NEC");
        c.necaddr2 = QStringLiteral("Harare");
        c.necphone.clear();
    } else {
        c.necwcif = 1.2;
        c.necaddr1 = QStringLiteral("National Employment Council");
        c.necaddr2 = QStringLiteral("Harare");
    }
    Table& t = dm().qvnectbl.ensureOpen();
    if (t.filtered())
        t.setFiltered(false);
    // An existing row of this code is rewritten, so calling this twice does not make a duplicate.
    if (t.locate(QStringLiteral("N2NEC"), {c.neccode.trimmed()}))
        t.edit();
    else
        t.append();
    t.field("n2nec").setString(c.neccode);
    t.field("n2name").setString(c.necname);
    t.field("n2fixedamt").setFloat(c.necfixedamt);
    t.field("n2fflag").setString(QStringLiteral("P"));
    t.field("n2allcompany").setString(QStringLiteral("N"));
    t.field("n2cpcent").setFloat(c.neccpcent);
    t.field("n2epcent").setFloat(c.necepcent);
    t.field("n2maxsal").setFloat(c.necmaxsal);
    t.field("n2dedsal").setString(QStringLiteral("N"));
    t.field("n2useminwage").setString(QStringLiteral("N"));
    t.field("n2addr1").setString(c.necaddr1);
    t.field("n2addr2").setString(c.necaddr2);
    t.field("n2phone").setString(c.necphone);
    t.field("n2contact").setString(QString());
    t.field("n2wcif").setFloat(c.necwcif);
    t.field("n2hardship").setString(QStringLiteral("N"));
    t.post();
}

void numnecOfCurrentStaff()
{
    Context& c = ctx();
    // b91numnec takes its mode from the shared callmode, so the caller's value is kept aside and
    // put back after the count.
    const QString mode = c.callmode;
    c.callmode = QStringLiteral("P");
    b91numnec();
    c.callmode = mode;
}

void b91numnec()
{
    Context& c = ctx();
    c.necinuse = 0;
    // Slot 1 is not cleared: when no council has employees it keeps its earlier code, and the
    // percentages below are still read for it.
    for (int i = 2; i <= kSlots; ++i)
        slotCode(c, i)->clear();

    const bool mtd = is(c.callmode, "C");
    const QString table = mtd ? QStringLiteral("QVMTD") : QStringLiteral("QVMASTER");
    const QString countField = mtd ? QStringLiteral("m3salary") : QStringLiteral("m1salary");
    const QString necField = mtd ? QStringLiteral("m3nec") : QStringLiteral("m1nec");
    const QString compField = mtd ? QStringLiteral("m3comp") : QStringLiteral("m1comp");
    // The current-staff condition exists for the master table only, so mode "C" counts
    // month-to-date rows whatever the employee's status.
    const bool currentOnly = !mtd && is(c.callmode, "P");

    // The codes first: counting commits nothing, but the table is not walked while it is read.
    struct Council {
        QString code, nst;
    };
    std::vector<Council> councils;
    {
        Table& t = dm().qvnectbl.ensureOpen();
        if (t.filtered())
            t.setFiltered(false);
        for (t.first(); !t.eof(); t.next()) {
            QString nst = t.field("n2nstflag").asString();
            councils.push_back({t.field("n2nec").asString(), nst.isEmpty() ? QStringLiteral("N") : nst});
        }
    }
    QStringList leftOut;
    for (const Council& k : councils) {
        SqlVars& s = sqlvars();
        s.sqltable = table;
        s.sqlfield = countField;
        s.sqlwhere = QStringLiteral(" where ") + necField + QStringLiteral(" = ?")
                     + (currentOnly ? QStringLiteral(" and m1current = ?") : QString())
                     + QStringLiteral(" and ") + compField + QStringLiteral(" = ?");
        // The values must stand in the order of the question marks: council, then "Y" for current
        // staff when asked for, then company.
        s.sqlwherebinds = currentOnly ? QVariantList{k.code, QStringLiteral("Y"), c.c2comp}
                                      : QVariantList{k.code, c.c2comp};
        const bool counted = n410sqlcount();
        // The SQL variables are shared, so the bound values are removed at once and cannot reach
        // the next statement that uses them.
        s.sqlwherebinds.clear();
        // A count that fails is treated like a count of zero: the council gets no slot and is not
        // reported.
        if (!counted || s.sqlcount <= 0)
            continue;
        // With seven councils in use the first five fill the slots, necinuse stays 5 and the
        // message names the other two.
        if (c.necinuse >= kSlots) {
            leftOut << k.code;
            continue;
        }
        ++c.necinuse;
        *slotCode(c, c.necinuse) = k.code;
        *slotNst(c, c.necinuse) = k.nst;
    }
    if (!leftOut.isEmpty())
        dialogs().message(QStringLiteral("More than 5 ") + c.neccaption + QStringLiteral("s have employees: ")
                          + leftOut.join(QStringLiteral(", ")) + QStringLiteral(" left out of the ")
                          + c.neccaption + QStringLiteral(" totals"));

    // These reads use the same neccode and necwcif as everything else, so on return both belong to
    // the last council read, not to the company's.
    c.neccode = c.c2nec;
    f70readnec();
    c.companywcif = is(c.foundflag, "Y") ? c.necwcif : 0;
    // The percentages are cleared first because the next loop stops at the first empty slot and
    // would leave old values in those after it.
    for (int i = 1; i <= kSlots; ++i)
        *slotWcif(c, i) = 0;
    for (int i = 1; i <= kSlots; ++i) {
        // Slots are filled without gaps, so the first empty one after slot 1 ends the search.
        if (i > 1 && slotCode(c, i)->isEmpty())
            break;
        c.neccode = *slotCode(c, i);
        f70readnec();
        if (is(c.foundflag, "Y"))
            *slotWcif(c, i) = c.necwcif;
    }
}

void b89whichnec()
{
    Context& c = ctx();
    // The company's percentage is set first and stands unless a slot matches. The match is exact,
    // case and blanks included.
    c.empwcif = c.companywcif;
    for (int i = 1; i <= kSlots; ++i) {
        if (*slotCode(c, i) == c.m1nec) {
            c.empwcif = *slotWcif(c, i);
            return;
        }
    }
}

// Unlike b89whichnec this sets no default, so without a match the caller's own values remain.
void b91whichnec()
{
    Context& c = ctx();
    for (int i = 1; i <= kSlots; ++i) {
        if (*slotCode(c, i) == c.m1nec) {
            c.necwcif = *slotWcif(c, i);
            c.empnecnst = *slotNst(c, i);
            return;
        }
    }
}

void b90necwcif()
{
    Context& c = ctx();
    emptyList(c);
    Table& t = dm().qvnectbl.ensureOpen();
    if (t.filtered())
        t.setFiltered(false);
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        ++n;
        if (n > kListSize) {
            dialogs().message(moreThanTwenty());
            continue;
        }
        c.neccodes[size_t(n)] = t.field("n2nec").asString();
        c.necnames[size_t(n)] = t.field("n2name").asString();
        c.necwcifs[size_t(n)] = t.field("n2wcif").asFloat();
    }
}

void b92anynec(const std::function<void(bool shown)>& showControls)
{
    Context& c = ctx();
    emptyList(c);
    c.necindex = 0;
    c.neccount = 0;
    Table& t = dm().qvnectbl.ensureOpen();
    if (t.filtered())
        t.setFiltered(false);
    for (t.first(); !t.eof(); t.next()) {
        // The count goes on past the twenty list entries, which is how the excess is noticed after
        // the loop.
        ++c.neccount;
        const QString code = t.field("n2nec").asString();
        c.necslot1 = code;
        // necindex stays 0 when the company's council is not in the table or stands beyond entry
        // 20.
        if (code == c.c2nec.trimmed() && c.neccount <= kListSize) {
            c.necname = t.field("n2name").asString();
            c.necindex = c.neccount;
        }
        if (c.neccount <= kListSize) {
            c.neccodes[size_t(c.neccount)] = code;
            c.necnames[size_t(c.neccount)] = t.field("n2name").asString();
            c.necwcifs[size_t(c.neccount)] = t.field("n2wcif").asFloat();
        }
    }
    c.manynecs = c.neccount < 2 ? QStringLiteral("N") : QStringLiteral("Y");
    // An empty function tests false, so a caller without controls can leave the argument out.
    if (showControls)
        showControls(c.neccount >= 2);
    if (c.neccount > kListSize)
        dialogs().message(moreThanTwenty());
}

void b93findnec()
{
    Context& c = ctx();
    c.necindex = 0;
    for (int i = 1; i <= kListSize; ++i) {
        // Unused entries are empty, so the first test keeps an employee without a council from
        // matching one of them.
        if (!c.neccodes[size_t(i)].isEmpty() && c.neccodes[size_t(i)] == c.m1nec) {
            c.necindex = i;
            c.necwcif = c.necwcifs[size_t(i)];
            vars().displayname = c.necnames[size_t(i)];
            c.neccode = c.neccodes[size_t(i)];
            break;
        }
    }
    // The rounding runs even without a match; necwcif is then the value it had before the call.
    c.necwcif = double(b10cents(c.necwcif));
}

void d65whichnec()
{
    Context& c = ctx();
    // Case and outer blanks are ignored, so " eng " gives 3 and 9. A council that is neither of
    // the two named gets 5 and 10.
    if (sameText(c.m1nec, "Eng")) {
        c.gratyears = 3;
        c.gratbase = 9;
    } else if (sameText(c.m1nec, "Tex")) {
        c.gratyears = 5;
        c.gratbase = 20;
    } else {
        c.gratyears = 5;
        c.gratbase = 10;
    }
}

} // namespace qv
