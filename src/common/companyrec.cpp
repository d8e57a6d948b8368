// The company record, the period record and the change of the number of pay updates.
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/contextrules.h"
#include "common/contextservices.h"
#include "common/paystate.h"
#include "common/runkind.h"
#include "common/questrec.h"
#include "common/paymethods.h"
#include "common/startup.h"
#include "common/tablehelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

namespace qv {

using namespace rules;

namespace {
using tablehelpers::reopen;

// The company fields read by a04rdcompany into the variables of the same name.
const char* const kCompanyFields[] = {
    "c2comp",       "c2paydate",    "c2country",  "c2taxyear",   "c2period",     "c2lastupdate",  "c2sw",
    "c2timehd",     "c2otimehd",    "c2stimehd",  "c2leavehd",   "c2lvepp",      "c2sepaids",     "c2paid",
    "c2ytdemp",     "c2performname", "c2usdrate", "c2normaltime", "c2f2",        "c2f3",          "c2f4",
    "c2f5",         "c2f6",         "c2pdaysleft", "c2showfirst", "c2name",      "c2password",    "c2superpass",
    "c2nec",        "c2hpday",      "c2empltocalc", "c2leavewa",  "c2useperform", "c2usebase",    "c2autonssa",
    "c2autopension", "c2autonec",   "c2automedaid", "c2f7",       "c2pensionno", "c2pense",       "c2pensc",
    "c2scalea",     "c2scaleb",     "c2nssap",    "c2monthend",  "c2necno",      "c2nssano",      "c2wcif",
    "c2wcif2",      "c2bfgross",    "c2bfnet",    "c2addr1",     "c2addr2",      "c2addr3",       "c2email",
    "c2phone",      "c2cell",       "c2contact",  "c2zimraclientno", "c2coinall",   "c2sepbonus"};

// The field name is tried against the text, integer and number variables in turn, and the first
// that knows it decides how the column is read. A name that none of them knows is passed over
// without an error.
void readSameName(Table& t, const QString& field)
{
    if (QString* s = contextText(field))
        *s = t.field(field).asString();
    else if (int* i = contextInteger(field))
        *i = t.field(field).asInteger();
    else if (double* d = contextNumber(field))
        *d = t.field(field).asFloat();
}

// Uses the same lookup order as readSameName, so it resets exactly the variable that a read of
// this field would have filled.
void clearOne(const QString& field)
{
    if (QString* s = contextText(field))
        s->clear();
    else if (int* i = contextInteger(field))
        *i = 0;
    else if (double* d = contextNumber(field))
        *d = 0;
}

} // namespace

// Loads the company named by c2comp, brings its switches to known values and sets the working year
// and period. a19rdcomp leaves the table on the company's row, so the fields are read straight
// after it. When the company is missing the defaults are still applied to the cleared values, but
// the calendar, pension and NEC steps are skipped and the result is false.
bool a04rdcompany()
{
    Context& c = ctx();
    // Kept now because viewyear is overwritten with c2taxyear further down, while the pay date
    // check needs the year the caller was viewing.
    const int viewyearBefore = c.viewyear;
    Table& t = dm().qvcompanytbl.ensureOpen();
    a19rdcomp();
    const bool found = c.foundflag == QLatin1String("Y");
    const QString code = c.c2comp;
    if (found) {
        for (const char* f : kCompanyFields)
            readSameName(t, QString::fromLatin1(f));
        c.p7flag88 = t.field("c2update").asString();
    } else {
        // A company that is not there: its values are cleared, never taken from another row.
        for (const char* f : kCompanyFields)
            clearOne(QString::fromLatin1(f));
        // c2comp is itself in the field list and has just been cleared, so the code that was asked
        // for is put back.
        c.c2comp = code;
        c.p7flag88.clear();
    }
    reopen(t);

    const DateParts pay = splitDateParts(c.c2paydate);
    // A pay date earlier than the viewed year moves to 31 January of that year: 25/12/2022 with
    // viewyear 2023 becomes 31/01/2023. The stored row keeps its date, and with viewyear 0 nothing
    // is moved.
    if (pay.valid && viewyearBefore > 0 && pay.year < viewyearBefore)
        c.c2paydate = QStringLiteral("31/01/") + QString::number(viewyearBefore);
    c.companypaydate = c.c2paydate;
    c.startperiod = c.viewperiod = c.payperiodcopy = c.c2period;
    c.c2otimehd2 = c.c2otimehd;
    c.c2stimehd2 = c.c2stimehd;
    c.c2pensionno2 = c.c2pensionno;
    c.c2necno2 = c.c2necno;
    c.compheading = c.c2comp + QLatin1Char(' ') + c.c2name;
    c.nssapswitch = c.c2nssap == QLatin1String("B") || c.c2nssap == QLatin1String("S");
    if (c.c2hpday == 0)
        c.c2hpday = 8;
    emptyTo(c.c2useperform, "N");
    // An empty run switch is an ordinary run, as the pay update and the period screens read it.
    c.c2f6 = c.c2f6.trimmed();
    emptyTo(c.c2f6, "N");
    // A company that never chose how a separate allowance run taxes its allowance has it taxed in
    // that run, as the settings promise ("taxed as per a normal pay run").
    c.c2sepbonus = c.c2sepbonus.trimmed();
    emptyTo(c.c2sepbonus, "Y");
    // The switches below differ in their fallback. c2autopension and c2automedaid become "Y"
    // unless they hold "N" or "Z"; c2f7 and p7autofun become "N" unless they hold "Y" or "Z".
    if (c.c2autopension != QLatin1String("N") && c.c2autopension != QLatin1String("Z"))
        c.c2autopension = QStringLiteral("Y");
    // Here the fallback is not fixed: an empty or unknown value follows p7flag85.
    if (c.c2autonec != QLatin1String("Y") && c.c2autonec != QLatin1String("Z"))
        c.c2autonec = c.p7flag85 == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.c2automedaid != QLatin1String("N") && c.c2automedaid != QLatin1String("Z"))
        c.c2automedaid = QStringLiteral("Y");
    if (c.c2f7 != QLatin1String("Y") && c.c2f7 != QLatin1String("Z"))
        c.c2f7 = QStringLiteral("N");
    if (c.p7autofun != QLatin1String("Y") && c.p7autofun != QLatin1String("Z"))
        c.p7autofun = QStringLiteral("N");

    // Must come before a09endpayday, which finds the calendar row by viewyear and viewperiod.
    c.workyear = c.viewyear = c.c2taxyear;
    c.viewperiod = c.c2period;
    if (!found) {
        c.foundflag = QStringLiteral("N");
        return false;
    }
    a09endpayday();
    a338pension2();
    f214companynec();
    if (c.c2automedaid == QLatin1String("Y"))
        f372questvalues();
    c.abcletters = QStringLiteral("abcdefghijkl");
    // a08rdcodate, reached through a09endpayday, uses foundflag for the calendar row, so the
    // company's own result is set again for the caller.
    c.foundflag = QStringLiteral("Y");
    return true;
}

// With c2paid "M" the four switches are forced to "N" whatever the row held; for other frequencies
// onlyYes settles each one.
void a06defaults()
{
    Context& c = ctx();
    for (QString* s : {&c.c2f2, &c.c2f3, &c.c2f4, &c.c2f5}) {
        if (c.c2paid == QLatin1String("M"))
            *s = QStringLiteral("N");
        else
            onlyYes(*s);
    }
}

// Derives working values from the company fields, so c2f6, c2country, c2paid and c2usdrate must be
// loaded first.
void a004basics()
{
    Context& c = ctx();
    a11today();
    c.filesfolder = filesFolder() + QLatin1Char('/');
    c.c2f6value = separateAllowanceCode(c.c2f6);
    // A currletter outside these six, empty included, is replaced by "Y" for country "Zim" and by
    // "N" for the others; a listed letter is kept.
    static const QStringList letters{"N", "E", "B", "Y", "P", "R"};
    if (!letters.contains(c.currletter))
        c.currletter = c.c2country == QLatin1String("Zim") ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.c2usdrate <= 0)
        c.c2usdrate = 1;
    c.workamt = 0;
    a06defaults();
    n89savepmethods();
}

// Finds the calendar row of c2comp, viewyear and viewperiod. Without a row foundflag stays "N" and
// c3endday empty, which is what a09endpayday tests.
void a08rdcodate()
{
    Context& c = ctx();
    c.c3endday.clear();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvcodatestbl.ensureOpen();
    if (t.locate(QStringLiteral("C3COMP;C3YEAR;C3PERIOD"), {c.c2comp, c.viewyear, c.viewperiod})) {
        c.c3endday = t.field("c3endday").asString();
        c.periodcrossrate = t.field("c3crossrate").asFloat();
        c.c3crossrate = c.periodcrossrate;
        c.c3finalfds = t.field("c3finalfds").asString();
        c.c3zfinalfds = t.field("c3zfinalfds").asString();
        c.c3sem = t.field("c3sem").asString();
        c.c3zigrate = t.field("c3zigrate").asFloat();
        const bool fixZig = c.c3zigrate == 0;
        const bool fixCross = c.periodcrossrate < 1;
        if (fixZig)
            c.c3zigrate = kDefaultZigRate;
        // The corrections are stored only by a run that owns the period; a report or enquiry
        // reading an old period never rewrites its history.
        if ((fixZig || fixCross) && mayCorrectStoredRows(c.viewyear)) {
            t.edit();
            if (fixZig)
                t.field("c3zigrate").setFloat(kDefaultZigRate);
            if (fixCross)
                t.field("c3crossrate").setFloat(1);
            t.post();
        }
        emptyTo(c.c3finalfds, "N");
        if (c.c3zfinalfds.isEmpty())
            c.c3zfinalfds = c.p7flag122 == QLatin1String("N") ? QStringLiteral("R") : QStringLiteral("U");
        // Runs after the default above, so an "R" just filled in is turned into "U" in the same
        // way as a stored one.
        if (c.c3zfinalfds == QLatin1String("R") && c.q1flag91 == QLatin1String("N") && c.q1flag93 == QLatin1String("Y"))
            c.c3zfinalfds = QStringLiteral("U");
        c.foundflag = QStringLiteral("Y");
    }
    reopen(t);
}

// A missing calendar row and a row with an empty end day look alike here, and both fall back to
// the company's pay date. foundflag still tells whether the row was there.
void a09endpayday()
{
    a08rdcodate();
    if (ctx().c3endday.isEmpty())
        ctx().c3endday = ctx().c2paydate;
}

// Takes the rate alone: foundflag, the end day and the stored row are untouched, and without a row
// the earlier c3zigrate stays.
void a08onlyzigrate()
{
    Context& c = ctx();
    Table& t = dm().qvcodatestbl.ensureOpen();
    if (t.locate(QStringLiteral("C3COMP;C3YEAR;C3PERIOD"), {c.c2comp, c.viewyear, c.viewperiod})) {
        c.c3zigrate = t.field("c3zigrate").asFloat();
        if (c.c3zigrate == 0)
            c.c3zigrate = kDefaultZigRate;
    }
}

// Refreshes the pay date, tax year and period from the company row, then looks up the end day by
// those and not by viewyear and viewperiod, which keep the caller's values. Without a calendar row
// c3endday is unchanged.
void b79lastupdate()
{
    Context& c = ctx();
    Table& t = dm().qvcompanytbl.ensureOpen();
    a19rdcomp();
    if (c.foundflag != QLatin1String("Y"))
        return;
    c.c2paydate = t.field("c2paydate").asString();
    c.c2taxyear = t.field("c2taxyear").asInteger();
    c.c2period = t.field("c2period").asInteger();
    Table& d = dm().qvcodatestbl.ensureOpen();
    if (d.locate(QStringLiteral("C3COMP;C3YEAR;C3PERIOD"), {c.c2comp, c.c2taxyear, c.c2period}))
        c.c3endday = d.field("c3endday").asString();
}

// reportno 1 raises the number of updates by one and any other value lowers it. The change is made
// by adding or removing the "zzzzzz" control row of one period: from 12, raising adds the row of
// period 13 and lowering removes that of period 12.
void a07increaseperiod()
{
    Context& c = ctx();
    c.viewyear = c.c2taxyear;
    a231updatestaxyr();
    const int oldCount = c.yearupdates;
    const bool raise = c.reportno == 1;
    // There is no count below no update at all.
    if (!raise && oldCount <= 0) {
        dialogs().message(QStringLiteral("The Number of Pay Updates is ") + QString::number(oldCount) +
                          QStringLiteral(": it cannot be lowered"));
        return;
    }
    const int newCount = raise ? oldCount + 1 : oldCount - 1;
    c.yearupdates = newCount;
    const bool yes = dialogs().confirm(QStringLiteral("Are you sure you want to change the Number of Pay Updates from ") +
                                       QString::number(oldCount) + QStringLiteral(" to ") + QString::number(newCount) +
                                       QStringLiteral("? "));
    Table& t = dm().qvcntrtbl.ensureOpen();
    const QString keys = QStringLiteral("C8COMP;C8COST;C8TAXYEAR;C8PERIOD");
    const QString total = QStringLiteral("zzzzzz");
    if (yes && raise) {
        // A row that already stands for the new number is left as it is.
        if (!t.locate(keys, {c.c2comp, total, c.viewyear, newCount})) {
            try {
                t.append();
                t.field("c8comp").setString(c.c2comp);
                t.field("c8cost").setString(total);
                t.field("c8period").setInteger(newCount);
                t.field("c8paydate").setString(c.c2paydate);
                t.field("c8taxyear").setInteger(c.viewyear);
                t.field("c8sem").setString(QString::number(c.semester));
                t.field("c8actyear").setInteger(c.c2taxyear);
                t.post();
            } catch (const DbError&) {
                // Drops the half-filled new row, so the table is not left in insert mode.
                t.cancel();
                dialogs().message(QStringLiteral("Duplicate Index for centre ") + total);
            }
        }
    } else if (yes) {
        if (t.locate(keys, {c.c2comp, total, c.viewyear, oldCount}))
            t.remove();
    }
    // Runs after a "no" as well, since yearupdates was given the new number before the question
    // was asked.
    a236updatesscryear();
    t.close();
}

} // namespace qv
