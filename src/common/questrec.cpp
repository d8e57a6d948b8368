/*
 * Loads, settles and writes back the switches and figures that a company keeps in its row with
 * sequence "0" of qvquesttbl. The table is positioned through locateQuest before a row is read or
 * written, because the shared writer edits whichever row is current. a33rdquest does the main
 * work: it copies the row to the context, makes a missing row, then settles blank or conflicting
 * values, with later rules relying on earlier ones. Only a few of those corrections are stored;
 * the others live in the context. The smaller routines handle their own fields, such as the backup
 * counters.
 */
#include "common/questrec.h"

#include "common/context.h"
#include "common/contextrules.h"
#include "common/contextservices.h"
#include "common/tablehelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QStringList>
#include <QTime>

namespace qv {

using namespace rules;

namespace {

// The fields the loader reads, in order, with the context variable each goes to.
const QList<QPair<QString, QString>>& questReadList()
{
    // Built once, on first use. q1flag68 to q1flag70 go to variables with other names, so they
    // must stay out of the numbered ranges. q1flag2 to q1flag5 are left out here and read by
    // f370rdquest.
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> l;
        auto same = [&l](const QString& f) { l.append({f, f}); };
        auto flags = [&](int from, int to) {
            for (int i = from; i <= to; ++i)
                same(QStringLiteral("q1flag%1").arg(i));
        };
        same("q1flag1");
        flags(6, 21);
        flags(23, 48);
        flags(50, 67);
        for (const char* f : {"q1chgdedn", "q1aemail", "q1memail", "q1greyrate", "q1auctionrate", "q1uroundamt",
                              "q1gcola", "q12ndbonus", "q1servallowcode", "q1servminecode", "q1compmedaid",
                              "q1compmedaid2", "q1pcntsalary", "q1unionbpcent"})
            same(QString::fromLatin1(f));
        l.append(qMakePair(QStringLiteral("q1flag68"), QStringLiteral("finalfds1")));
        l.append(qMakePair(QStringLiteral("q1flag69"), QStringLiteral("finalfds2")));
        l.append(qMakePair(QStringLiteral("q1flag70"), QStringLiteral("finalfdsusd")));
        flags(71, 104);
        for (const char* f : {"q1lastrepno", "q1zwlmargin", "q1washacnt", "q1wcifcode", "q1pcentusd", "q1tinnumber",
                              "q1lastnumber"})
            same(QString::fromLatin1(f));
        same("q1otime1");
        same("q1otime2");
        return l;
    }();
    return list;
}

Table& questTable()
{
    Table& t = dm().qvquesttbl;
    if (!t.isActive())
        t.open();
    return t;
}

// Sets q1seq to "0" as a side effect; a33rdquest uses that value when it has to make the row. On
// success the table stands on the company's row, as writeOne needs.
bool locateQuest()
{
    Context& c = ctx();
    c.q1seq = QStringLiteral("0");
    return questTable().locate(QStringLiteral("Q1COMP;Q1SEQ"), {c.c2comp, c.q1seq});
}

using tablehelpers::readInto;

// Edits the current row without looking for it, so call it only after locateQuest has succeeded.
void writeOne(const char* field, const QVariant& value)
{
    Table& t = questTable();
    t.edit();
    t.field(QString::fromLatin1(field)).set(value);
    t.post();
}

} // namespace

// Runs in a fixed order: read the row, make or correct it, settle single values, then apply the
// rules that combine switches. Values corrected only in the context are worked out again at each
// load, and a rule moved up could see a raw stored value.
void a33rdquest()
{
    Context& c = ctx();
    c.q1flag1.clear();
    // Starting values for a company without a row; when there is one, the read below replaces
    // them.
    c.q1flag7 = QStringLiteral("Y");
    c.q1flag8 = QStringLiteral("Y");
    c.foundflag = QStringLiteral("N");

    Table& t = questTable();
    bool found = locateQuest();
    if (found) {
        c.finalfds1 = c.finalfds2 = c.finalfdsusd = QStringLiteral("N");
        for (const auto& [field, variable] : questReadList())
            readInto(t, field, variable);
        // The choices are numbered 1 to 36 in both the fields and the array, so element 0 is not
        // used.
        for (int i = 1; i <= 36; ++i)
            c.reportchoice[size_t(i)] = t.field(QStringLiteral("q1rep%1").arg(i)).asString();

        // For these two years "Z" replaces whatever was stored: in finalfdsusd when periodmode is
        // "N", in the other two when it is "A". Other modes keep the stored values, with blanks
        // made "N".
        if (c.c2taxyear == 2022 || c.c2taxyear == 2023) {
            emptyTo(c.finalfds1, "N");
            emptyTo(c.finalfds2, "N");
            emptyTo(c.finalfdsusd, "N");
            if (c.periodmode == QLatin1String("N"))
                c.finalfdsusd = QStringLiteral("Z");
            else if (c.periodmode == QLatin1String("A"))
                c.finalfds1 = c.finalfds2 = QStringLiteral("Z");
        }
        if (c.q1pcntsalary == 0 && c.sectorgroup)
            c.q1pcntsalary = 100;
        // One lookup serves both codes and is skipped when both are filled; a code already on file
        // is kept.
        if (c.q1compmedaid.isEmpty() || c.q1compmedaid2.isEmpty()) {
            f102firstmedaid();
            if (c.q1compmedaid.isEmpty())
                c.q1compmedaid = c.firstmedaid;
            if (c.q1compmedaid2.isEmpty())
                c.q1compmedaid2 = c.medaid2;
        }
        if (c.q1servallowcode == 0)
            c.q1servallowcode = 91;
        if (c.q1servminecode == 0)
            c.q1servminecode = 91;
        // Blank report choices become "F" for reports 1 and 3 and "N" for the others, in the
        // context only.
        for (int i = 1; i <= 36; ++i)
            if (c.reportchoice[size_t(i)].isEmpty())
                c.reportchoice[size_t(i)] = (i == 1 || i == 3) ? QStringLiteral("F") : QStringLiteral("N");
        c.foundflag = QStringLiteral("Y");
    }

    // Row upkeep: a missing row is always made; q1flag1 is settled.
    if (!found) {
        t.append();
        t.field("q1comp").setString(c.c2comp);
        t.field("q1seq").setString(c.q1seq);
        t.field("q1flag1").setString(QStringLiteral("N"));
        t.post();
        c.q1flag1 = QStringLiteral("N");
        // The new row has to be current again, because the overtime and pension steps below edit
        // the current row.
        locateQuest();
    } else if ((c.p7flag122 == QLatin1String("A") && c.q1flag1 != QLatin1String("N")) || c.q1flag1.isEmpty() ||
               c.viewyear == 2019) {
        // Reached for a blank switch, for mode "A" with any value but "N", and whenever the viewed
        // year is 2019. Unlike most settings below, this one is also written to the row.
        c.q1flag1 = QStringLiteral("N");
        writeOne("q1flag1", c.q1flag1);
    }

    // Overtime factors.
    if (c.q1otime1 == 0 && c.q1otime2 == 0) {
        // Applies only when both factors are 0; a single 0 is left as entered. The defaults 1 and
        // 2 are stored as well.
        c.q1otime1 = 1;
        c.q1otime2 = 2;
        Table& q = questTable();
        q.edit();
        q.field("q1otime1").setInteger(1);
        q.field("q1otime2").setInteger(2);
        q.post();
    }
    // Pension switch.
    if (c.q1flag24.isEmpty())
        c.q1flag24 = QStringLiteral("N");
    else if (c.q1flag24 == QLatin1String("Y")) {
        // A stored "Y", as b430setpension writes it, becomes "Z" on the row at the next load, so
        // "Y" lasts only until then. The blank case above is changed in memory only.
        c.q1flag24 = QStringLiteral("Z");
        writeOne("q1flag24", c.q1flag24);
    }
    if (c.q1pcentusd > 100)
        c.q1pcentusd = 100;
    if (c.q1pcentusd < 0)
        c.q1pcentusd = 0;

    // Normalisations, in memory only.
    for (QString* s : {&c.q1flag10, &c.q1flag64, &c.q1flag66, &c.q1flag71, &c.q1flag74, &c.q1flag75, &c.q1flag80,
                       &c.q1flag81, &c.q1flag83, &c.q1flag85, &c.q1flag86, &c.q1flag87, &c.q1flag89, &c.q1flag90,
                       &c.q1flag92, &c.q1flag93, &c.q1flag96, &c.q1flag100, &c.q1flag101, &c.q1flag102,
                       &c.q1flag103, &c.q1flag104, &c.q1flag84, &c.q1flag41})
        onlyYes(*s);
    for (QString* s : {&c.q1flag8, &c.q1flag9, &c.q1flag11, &c.q1flag13, &c.q1flag14, &c.q1flag40, &c.q1flag72,
                       &c.q1flag73, &c.q1flag76, &c.q1flag79, &c.q1flag82, &c.q1flag91})
        onlyNo(*s);
    for (QString* s : {&c.q1flag16, &c.q1flag17, &c.q1flag18, &c.q1flag19, &c.q1flag23, &c.q1flag26, &c.q1flag31,
                       &c.q1flag32, &c.q1flag35, &c.q1flag36, &c.q1flag38, &c.q1flag39, &c.q1flag42, &c.q1flag44,
                       &c.q1flag46, &c.q1flag47, &c.q1flag48, &c.q1flag51, &c.q1flag52, &c.q1flag53, &c.q1flag62})
        emptyTo(*s, "N");
    for (QString* s : {&c.q1flag33, &c.q1flag43, &c.q1flag50})
        emptyTo(*s, "Y");
    // These switches have one fixed value whatever the row holds. The row itself is not changed,
    // so its stored values can differ from the context.
    c.q1flag20 = QStringLiteral("B");
    c.q1flag27 = QStringLiteral("Y");
    c.q1flag55 = QStringLiteral("N");
    c.q1flag65 = QStringLiteral("Y");
    c.q1flag67 = QStringLiteral("Y");
    c.q1flag94 = QStringLiteral("Y");
    c.q1flag95 = QStringLiteral("Z");
    c.q1flag97 = QStringLiteral("N");
    c.p7flag75 = QStringLiteral("N");
    inList(c.q1flag99, {"Y", "A"}, "N");
    inList(c.q1flag98, {"Y", "A", "B", "C", "D", "E", "F", "G"}, "N");
    inList(c.q1flag88, {"N", "W"}, "Y");
    if (c.q1flag15 == QLatin1String(" "))
        c.q1flag15 = QStringLiteral("T");

    // Rules that depend on other switches.
    const QString& mode = c.p7flag122;
    const QString& sector = c.p7sector;
    auto is = [](const QString& s, const char* v) { return s == QLatin1String(v); };
    // The four user and edit-mode variables all follow from q1flag64, so each pair is always
    // opposite.
    c.severalusers = is(c.q1flag64, "Y");
    c.singleuser = !c.severalusers;
    c.editmodeneeded = c.severalusers;
    c.editmodeoff = !c.editmodeneeded;
    // The two switches treat a blank differently: in mode "E" a blank q1flag77 counts as "Y",
    // while q1flag78 needs a stored "Y". Outside mode "E" both are "N".
    c.q1flag77 = (!is(c.q1flag77, "N") && is(mode, "E")) ? QStringLiteral("Y") : QStringLiteral("N");
    c.q1flag78 = (is(c.q1flag78, "Y") && is(mode, "E")) ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.q1flag7.isEmpty())
        c.q1flag7 = is(sector, "Agr") ? QStringLiteral("Y") : QStringLiteral("N");
    // Settled before q1flag60, q1flag25 and q1flag34, which all test it below.
    if (c.q1flag57.isEmpty() || !is(mode, "E"))
        c.q1flag57 = QStringLiteral("N");
    // Modes "A" and "N" force "Y"; modes "E" and "C" only fill a blank, so a stored "N" survives
    // there.
    if (is(mode, "A") || is(mode, "N"))
        c.q1flag63 = QStringLiteral("Y");
    else if (c.q1flag63.isEmpty() && (is(mode, "E") || is(mode, "C")))
        c.q1flag63 = QStringLiteral("Y");
    c.q1flag58 = is(sector, "Min") ? QStringLiteral("A") : QStringLiteral("I");
    if (c.q1flag59.isEmpty())
        c.q1flag59 = (is(sector, "Agr") || is(sector, "Min")) ? QStringLiteral("A") : QStringLiteral("M");
    // The listed sectors force "Y" over a stored "N". Sector "Min" gets "Y" only when the switch
    // is blank.
    if (is(sector, "Agr") || is(sector, "Hor") || is(sector, "Tra") || is(sector, "Eng") || is(sector, "Lum") ||
        is(sector, "Con"))
        c.q1flag61 = QStringLiteral("Y");
    else if (c.q1flag61.isEmpty())
        c.q1flag61 = is(sector, "Min") ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.q1flag56.isEmpty() || is(c.c2sw, "S"))
        c.q1flag56 = QStringLiteral("S");
    // Tests q1flag25 as it was stored, since that switch is recalculated only in the next step.
    // With q1flag57 at "N", a stored q1flag25 of "Y" makes q1flag60 "N". Swapping the two steps
    // would change the result.
    if (is(c.q1flag57, "Y"))
        c.q1flag60 = QStringLiteral("Y");
    else if (c.q1flag60.isEmpty() || is(c.q1flag25, "Y") || is(mode, "A") || is(mode, "C"))
        c.q1flag60 = QStringLiteral("N");
    // The first matching case decides. In sector "Agr" and mode "E", with q1flag57 at "N",
    // q1flag60 at "Y" gives "N" and q1flag60 at "N" gives "Y", so the two switches exclude each
    // other. Sector "Min" gives "Y" in every mode unless q1flag57 is "Y". Elsewhere a stored "Y"
    // counts only in mode "E".
    if (is(c.q1flag57, "Y"))
        c.q1flag25 = QStringLiteral("N");
    else if (is(sector, "Agr") && is(c.q1flag60, "Y"))
        c.q1flag25 = QStringLiteral("N");
    else if (is(sector, "Min"))
        c.q1flag25 = QStringLiteral("Y");
    else if (is(sector, "Hor") && is(mode, "E"))
        c.q1flag25 = QStringLiteral("Y");
    else if (is(sector, "Agr") && is(mode, "E") && is(c.q1flag60, "N"))
        c.q1flag25 = QStringLiteral("Y");
    else
        c.q1flag25 = (is(c.q1flag25, "Y") && is(mode, "E")) ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.gradeextrausd.isEmpty() || c.farmgrades)
        c.gradeextrausd = QStringLiteral("N");
    // With q1flag26 at "N" the two dependent switches go off and the allowance code becomes 0,
    // which also keeps the code comparison at the end from giving its message.
    if (is(c.q1flag26, "N")) {
        c.q1flag29 = c.q1flag30 = QStringLiteral("N");
        c.q1gcola = 0;
    } else {
        emptyTo(c.q1flag29, "Y");
        emptyTo(c.q1flag30, "Y");
    }
    emptyTo(c.q1flag28, "U");
    // Uses the settled values of q1flag57, q1flag25 and q1flag60, so it has to follow them. A
    // stored "Y" is dropped in mode "A", and in mode "E" when both q1flag25 and q1flag60 are "N".
    if (is(c.q1flag57, "Y"))
        c.q1flag34 = QStringLiteral("Y");
    else if (c.q1flag34.isEmpty() || is(mode, "A") || (is(c.q1flag25, "N") && is(mode, "E") && is(c.q1flag60, "N")))
        c.q1flag34 = QStringLiteral("N");
    if (c.q1flag12.isEmpty())
        c.q1flag12 = is(c.c2sw, "S") ? QStringLiteral("N") : QStringLiteral("Y");
    if (c.q1flag37.isEmpty() || is(mode, "N") || is(mode, "A"))
        c.q1flag37 = QStringLiteral("N");
    emptyTo(c.q1flag45, "S");
    emptyTo(c.gradeusenecrates, "Y");
    // "N" in p7flag54 overrules the company's own switch; otherwise p7flag54 only supplies the
    // value for a blank.
    if (is(c.p7flag54, "N"))
        c.q1flag54 = QStringLiteral("N");
    if (c.q1flag54.isEmpty())
        c.q1flag54 = is(c.p7flag54, "Y") ? QStringLiteral("Y") : QStringLiteral("N");

    // Rates.
    if (c.q1greyrate <= 1)
        c.q1greyrate = c.c3crossrate;
    if (c.q1auctionrate <= 1)
        c.q1auctionrate = c.c3crossrate;
    // A cross rate of exactly 1 takes the auction rate. With cross rate 1 and a stored auction
    // rate of 25 it becomes 25, while a grey rate filled in above has already taken the 1.
    if (c.c3crossrate == 1)
        c.c3crossrate = c.q1auctionrate;

    // Only tells the user that the code equals one of the four in p7acode1 to p7acode4; the code
    // is kept and loading goes on.
    if (c.q1gcola > 0 && is(c.q1flag26, "Y") &&
        (c.q1gcola == c.p7acode1 || c.q1gcola == c.p7acode2 || c.q1gcola == c.p7acode3 || c.q1gcola == c.p7acode4))
        dialogs().message(QStringLiteral("Please use a different code for the COL allowance"));

    // Set again at the end to say whether the row existed beforehand: a row made during this call
    // still gives "N".
    c.foundflag = found ? QStringLiteral("Y") : QStringLiteral("N");
}

// Reads the fields that a33rdquest leaves out. Without a row the context keeps its earlier values,
// and no flag reports this.
void f370rdquest()
{
    if (!locateQuest())
        return;
    Table& t = questTable();
    for (const char* f : {"q1dcode1", "q1dcode2", "q1dcode3", "q1dcode4", "q1flag5", "q1flag2", "q1flag3", "q1flag4",
                          "q1damt1", "q1damt2", "q1damt3", "q1damt4"})
        readInto(t, QString::fromLatin1(f), QString::fromLatin1(f));
}

// Refreshes the two medical aid limits alone; they keep their previous values when there is no
// row.
void f372questvalues()
{
    Context& c = ctx();
    c.q1seq = QStringLiteral("0");
    if (!locateQuest())
        return;
    Table& t = questTable();
    c.q1maxmedaid = t.field("q1maxmedaid").asFloat();
    c.q1maxdeps = t.field("q1maxdeps").asInteger();
}

// Defaults are set before the lookup, so a company without a row gets foundflag "N", a count of 0,
// a maximum of 10 and no folder. The last backup date and time are not reset in that case.
void f373checkback()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    c.q1backcount = 0;
    c.q1backmax = 10;
    c.backupfolderused.clear();
    if (!locateQuest())
        return;
    Table& t = questTable();
    c.foundflag = QStringLiteral("Y");
    c.q1backmax = t.field("q1backmax").asInteger();
    c.q1backcount = t.field("q1backcount").asInteger();
    c.backupfolderused = t.field("q1backfolder").asString();
    c.lastbackupdate = t.field("q1backdate").asString();
    c.lastbackuptime = t.field("q1backtime").asString();
    // A stored maximum of 0 means none was entered and is read as 10, without changing the row.
    if (c.q1backmax == 0)
        c.q1backmax = 10;
}

// Starts the backup count again and records the time, today's date and the folder. The folder
// comes from backupfolderused, so that must be set before the call. An empty backupTime means the
// present time. The context is updated only after the post, and not at all when there is no row.
void f377resetback(const QString& backupTime)
{
    Context& c = ctx();
    if (!locateQuest())
        return;
    const QString time = backupTime.isEmpty() ? QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) : backupTime;
    Table& t = questTable();
    t.edit();
    t.field("q1backcount").setInteger(0);
    t.field("q1backtime").setString(time);
    t.field("q1backdate").setString(c.today);
    t.field("q1backfolder").setString(c.backupfolderused);
    t.post();
    c.q1backcount = 0;
    c.lastbackuptime = time;
    c.lastbackupdate = c.today;
}

// Stores the semester number as the ready mark, for example "1" for semester 1, where
// b422nofdsready stores "N" and b424setallready "A".
void b421yesfdsready()
{
    ctx().q1flag52 = QString::number(ctx().semester);
    b423setfdsready();
}

void b422nofdsready()
{
    ctx().q1flag52 = QStringLiteral("N");
    b423setfdsready();
}

void b424setallready()
{
    ctx().q1flag52 = QStringLiteral("A");
    b423setfdsready();
}

// Writes the current q1flag52, which the three routines above set first. They change the context
// before the row is looked for, so without a row the new mark exists in memory only. The table is
// closed and reopened after the write and no longer stands on a located row.
void b423setfdsready()
{
    if (!locateQuest())
        return;
    writeOne("q1flag52", ctx().q1flag52);
    Table& t = questTable();
    t.close();
    t.open();
}

// Here the context changes only once the row is found, so memory and row stay in step. The next
// a33rdquest turns this "Y" into "Z".
void b430setpension()
{
    if (!locateQuest())
        return;
    ctx().q1flag24 = QStringLiteral("Y");
    writeOne("q1flag24", ctx().q1flag24);
}

} // namespace qv
