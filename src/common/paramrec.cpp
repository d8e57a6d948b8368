/*
 * Loads the current company's parameter row into the shared context, replaces empty or unusable
 * switches by defaults and stores corrections back. a30parameters is the main path: it reads the
 * row, works out names and colours, notes in answerflag whether a key switch was empty, and calls
 * a34flagdefaults, which calls a27writeparam when that letter is "N". Everything passes through
 * ctx() and one shared table, so a writer must locate the company's row before it edits. foundflag
 * is shared as well and is overwritten by several helpers. The amount masks depend on p7flag15 and
 * belong after the defaults.
 */
#include "common/paramrec.h"

#include "common/context.h"
#include "common/contextrules.h"
#include "common/calendar.h"
#include "common/gridstyle.h"
#include "common/contextservices.h"
#include "common/startup.h"
#include "common/tablehelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QStringList>

namespace qv {

using namespace rules;

namespace {

// The fields the loader reads, in order; each goes to the context variable of the same name.
QStringList paramReadList()
{
    static const QStringList list = [] {
        QStringList l;
        // Both ends are included: flags(4, 7) adds p7flag4, p7flag5, p7flag6 and p7flag7.
        auto flags = [&l](int from, int to) {
            for (int i = from; i <= to; ++i)
                l << QStringLiteral("p7flag%1").arg(i);
        };
        l << "p7period" << "p7flag1" << "p7flag2";
        flags(4, 7);
        l << "p7font" << "p7forex" << "p7acode1" << "p7acode2" << "p7acode3" << "p7acode4" << "p7housing"
          << "p7transport" << "p7allamt1" << "p7allamt2" << "p7allamt3" << "p7allamt4" << "p7logo" << "p7flag9"
          << "p7flag11" << "p7flag12" << "p7flag14" << "p7lastendday";
        // The ranges leave gaps on purpose of the list: flags 64, 70, 89 and 104 are not read
        // here, so the context keeps what it held for them.
        flags(15, 63);
        flags(65, 69);
        flags(71, 88);
        flags(90, 103);
        flags(105, 130);
        l << "p7sector" << "p7nstamt" << "p7intdedncode" << "p7minbank" << "p7servpcent" << "p7loanint"
          << "p7servmaxyrs" << "p7grossupcode" << "p7unionpcent" << "p7roundamt" << "p7nstroundamt" << "p7zrate"
          << "p7wcif2" << "p7wcif3" << "p7tpin" << "p7autofun" << "p7longaward" << "p7fune" << "p7func"
          << "p7stimename" << "p7funname" << "p7fundcode" << "p7pwda" << "p7pwdb" << "p7loanname" << "p7penname"
          << "p7pen2name" << "p7clifeno" << "p7farmname" << "p7district" << "p7source" << "p7dayno" << "p7xemail"
          << "p7unionname";
        return l;
    }();
    return list;
}

// The switch set written back by a27writeparam. P7FLAG89 is not among them: the loader never
// reads it, so the row keeps the multi-user switch as stored.
QStringList paramWriteList()
{
    // The switches whose emptiness makes a30parameters ask for a write are all in this list. A
    // switch missing here can be corrected in the context while the row keeps its old value.
    static const QStringList list = [] {
        QStringList l;
        auto flags = [&l](int from, int to) {
            for (int i = from; i <= to; ++i)
                l << QStringLiteral("p7flag%1").arg(i);
        };
        l << "p7forex" << "p7flag6" << "p7flag14" << "p7flag15" << "p7flag17" << "p7flag18" << "p7flag20"
          << "p7flag21" << "p7flag23" << "p7flag24";
        flags(26, 50);
        flags(52, 63);
        flags(65, 69);
        flags(71, 77);
        l << "p7autofun" << "p7stimename" << "p7fundcode";
        flags(81, 85);
        flags(92, 94);
        flags(96, 103);
        flags(105, 110);
        l << "p7flag118" << "p7flag119";
        flags(121, 123);
        l << "p7flag127";
        return l;
    }();
    return list;
}

using tablehelpers::readInto;

// The counterpart of readInto: looks the name up among the text, then the integer, then the number
// variables of the context and writes the first match. A name found in none of them leaves the
// field untouched. The table must already be in edit.
void writeFrom(Table& t, const QString& field)
{
    if (QString* s = contextText(field))
        t.field(field).setString(*s);
    else if (int* i = contextInteger(field))
        t.field(field).setInteger(*i);
    else if (double* d = contextNumber(field))
        t.field(field).setFloat(*d);
}

// Opens the table on demand, so code that has closed it, such as the password setters, need not
// open it again.
Table& paramTable()
{
    Table& t = dm().qvparamtbl;
    if (!t.isActive())
        t.open();
    return t;
}

// Moves the shared cursor as well as answering: on true the company's row is current, and an edit
// may follow. On false no edit may follow, as the current row is not this company's.
bool locateParam(const QString& comp)
{
    return paramTable().locate(QStringLiteral("P7COMP"), {comp});
}

using tablehelpers::reopen;

int payMonth()
{
    return splitDateParts(ctx().c2paydate).month;
}

int payYear()
{
    return splitDateParts(ctx().c2paydate).year;
}

} // namespace

// ---------------------------------------------------------------------------- the loader

void a30parameters()
{
    Context& c = ctx();
    c.backupactive = QStringLiteral("N");
    c.currentcillswitch = QStringLiteral("N");
    c.datefieldsswitch = QStringLiteral("N");
    c.foundflag = QStringLiteral("N");
    // a27writeparam and the p7flag103 write locate by p7comp, so it must name the current company
    // before the defaults run.
    c.p7comp = c.c2comp;

    Table& t = paramTable();
    // Kept in a local because a36loanname overwrites foundflag, and the union percentage step
    // reads it for another lookup.
    const bool found = locateParam(c.c2comp);
    if (found) {
        c.foundflag = QStringLiteral("Y");
        for (const QString& f : paramReadList()) {
            // The one field of the list whose value goes to a variable of another name.
            if (f == QLatin1String("p7wcif2"))
                c.c2wcif2 = t.field(f).asFloat();
            else
                readInto(t, f, f);
        }
        c.storedp7loanname = c.p7loanname;
        // Set whatever the row holds, so the check of this switch in a34flagdefaults finds "A".
        c.p7flag23 = QStringLiteral("A");

        // Pension names.
        if (blank(c.p7penname) || blank(c.p7pen2name)) {
            // Both names are posted even when one was blank; the other is written back with the
            // value just read.
            t.edit();
            if (blank(c.p7penname))
                c.p7penname = QStringLiteral("Pension");
            if (blank(c.p7pen2name))
                c.p7pen2name = QStringLiteral("2nd Pension");
            t.field("p7penname").setString(c.p7penname);
            t.field("p7pen2name").setString(c.p7pen2name);
            t.post();
        }

        // The address is kept in two parts and joined without a separator.
        c.compemail = c.c2email + c.p7xemail;

        // Category allowance.
        emptyTo(c.p7flag119, "N");
        // "Y" is turned into "4" so that the conversion below gives a count of 4; a stored "6"
        // gives 6. With "N" neither the count nor the allowance is set here.
        if (c.p7flag119 == QLatin1String("Y"))
            c.p7flag119 = QStringLiteral("4");
        if (c.p7flag119 != QLatin1String("N")) {
            // A null means the allowance was never entered and counts as 5, while a stored 0 stays
            // 0.
            c.p7catallow = t.field("p7catallow").isNull() ? 5 : t.field("p7catallow").asInteger();
            c.categorycount = c.p7flag119.toInt();
        }

        if (c.p7flag114 == QLatin1String("Y"))
            c.p7startarr = t.field("p7startarr").asInteger();

        // Last period end day.
        if (c.p7lastendday.isEmpty())
            c.p7lastendday = c.c2lastupdate.isEmpty() ? c.today : c.c2lastupdate;
        QString normal, changed;
        // Only the context gets the normalised day here; b85writeparam is what corrects the stored
        // one.
        a05checkpaydate(c.p7lastendday, normal, changed);
        c.p7lastendday = normal;

        a36loanname();

        // Union percentage.
        if (c.p7unionpcent == 0) {
            // Zero counts as not set. A rate of 1.5 found in the NEC record is taken over; with no
            // record, or a rate of 0 there, the percentage becomes 2. It is then stored, so the
            // next load skips this step.
            f70readcompanynec();
            c.p7unionpcent = c.foundflag == QLatin1String("Y") ? c.necunionpcent : 0;
            if (c.p7unionpcent == 0)
                c.p7unionpcent = 2;
            // Located again because the edit acts on whichever row is current after the lookup
            // above.
            if (locateParam(c.c2comp)) {
                t.edit();
                t.field("p7unionpcent").setFloat(c.p7unionpcent);
                t.post();
            }
        }
        reopen(t);
    }

    // After the row, found or not.
    if (c.c2taxyear > 2024)
        c.bysemester = QStringLiteral("N");
    // Both are defaulted before they are copied, so salgenread and updateread never receive an
    // empty letter.
    emptyTo(c.p7flag87, "N");
    emptyTo(c.p7flag88, "N");
    c.salgenread = c.p7flag87;
    c.updateread = c.p7flag88;
    onlyNo(c.p7flag53);
    d110gridstyle();
    emptyTo(c.p7flag27, "N");
    // The edit colour comes first: a28backcolour may replace it when both colours would be white.
    a29editcolour();
    a28backcolour();

    // Must be settled before a34flagdefaults fills the empty switches, or nothing would show that
    // the row needs writing. One empty switch, say p7flag14, is enough for "N".
    c.answerflag = QStringLiteral("Y");
    for (const QString* s : {&c.p7flag29, &c.p7flag20, &c.p7flag28, &c.p7flag27, &c.p7flag30, &c.p7flag17,
                             &c.p7flag14, &c.p7flag26, &c.p7flag15, &c.p7flag21, &c.p7forex, &c.p7flag18})
        if (s->isEmpty())
            c.answerflag = QStringLiteral("N");

    c.p7flag16 = QStringLiteral("N");
    c.cellleadingzero = QStringLiteral("Y");
    a34flagdefaults();
    // Gives the caller the answer about the parameter row, not about the lookups made since.
    c.foundflag = found ? QStringLiteral("Y") : QStringLiteral("N");
}

// ---------------------------------------------------------------------------- flag defaults

void a34flagdefaults()
{
    // Brings the switches into their permitted values in an order that matters: the sector decides
    // the currency mode, the mode decides several switches, and p7flag25 and p7flag21 must be
    // final before the dividers are chosen. It also takes answerflag as input, so a call from
    // elsewhere acts on the letter last left there.
    Context& c = ctx();
    emptyTo(c.p7unionname, "Union");
    a38whichsector();

    // Currency mode.
    const QString old = c.p7flag122;
    // An empty mode becomes "N", and "N" becomes "E" for sector Agr with farm grades. "A", "E" and
    // "C" stand. Another letter falls back to "N", except when viewyear is 2019, where it is kept.
    emptyTo(c.p7flag122, "N");
    c.farmgrades = c.p7flag85 == QLatin1String("Y");
    if (c.p7flag122 == QLatin1String("N") && c.secagr && c.farmgrades)
        c.p7flag122 = QStringLiteral("E");
    else if (c.p7flag122 != QLatin1String("A") && c.p7flag122 != QLatin1String("E") &&
             c.p7flag122 != QLatin1String("C") && c.viewyear != 2019)
        c.p7flag122 = QStringLiteral("N");
    // Compared with the letter as it came in, so the row is posted only when the mode really
    // changed.
    if (c.p7flag122 != old)
        a26postparam();
    const QString& mode = c.p7flag122;
    const bool modeCE = mode == QLatin1String("C") || mode == QLatin1String("E");

    emptyTo(c.p7flag52, "N");
    // "T" can stay only while p7flag52 is on and the mode is neither "C" nor "E"; otherwise it
    // becomes "B".
    if ((c.p7flag52 == QLatin1String("N") || modeCE) && c.p7flag68 == QLatin1String("T"))
        c.p7flag68 = QStringLiteral("B");
    if (mode == QLatin1String("C"))
        c.p7flag52 = QStringLiteral("N");

    if (c.p7flag29 == QLatin1String(" "))
        c.p7flag29 = QStringLiteral("G");
    c.p7flag121 = QStringLiteral("N");
    if (c.p7flag20 != QLatin1String("N") && c.p7flag20 != QLatin1String("B"))
        c.p7flag20 = QStringLiteral("Y");

    for (QString* s : {&c.p7flag2, &c.p7flag7, &c.p7flag11, &c.p7flag12, &c.p7flag18, &c.p7flag27, &c.p7flag31,
                       &c.p7flag38, &c.p7flag44, &c.p7flag48, &c.p7flag49, &c.p7flag54, &c.p7flag59, &c.p7flag60,
                       &c.p7flag63, &c.p7flag66, &c.p7flag67, &c.p7flag71, &c.p7flag74, &c.p7flag84, &c.p7flag85,
                       &c.p7flag95, &c.p7flag99, &c.p7flag100, &c.p7flag102, &c.p7flag107, &c.p7flag111,
                       &c.p7flag112, &c.p7flag114, &c.p7flag115, &c.p7flag118, &c.p7flag120, &c.p7flag127,
                       &c.p7flag128, &c.p7flag130})
        onlyYes(*s);
    for (QString* s : {&c.p7flag14, &c.p7flag17, &c.p7flag28, &c.p7flag58, &c.p7flag61, &c.p7flag65, &c.p7flag73,
                       &c.p7flag92, &c.p7flag93, &c.p7flag101, &c.p7flag110, &c.p7flag117})
        onlyNo(*s);
    for (QString* s : {&c.p7flag33, &c.p7flag34, &c.p7flag35, &c.p7flag36, &c.p7flag46, &c.p7flag55, &c.p7flag56,
                       &c.p7flag86})
        emptyTo(*s, "N");
    // These five are fixed whatever the row says. All but p7flag1 are also in the write list, so a
    // write-back stores the fixed letters.
    c.p7flag1 = QStringLiteral("N");
    c.p7flag24 = QStringLiteral("A");
    c.p7flag30 = QStringLiteral("Y");
    c.p7flag72 = QStringLiteral("N");
    c.p7flag109 = QStringLiteral("N");
    // The last argument is the fallback and need not be in the list: p7flag39 keeps "U" or "D" and
    // otherwise becomes "I".
    inList(c.p7flag39, {"U", "D"}, "I");
    inList(c.p7flag79, {"C", "G", "I"}, "C");
    inList(c.p7flag80, {"C", "G", "I"}, "C");
    inList(c.p7flag78, {"Y", "A", "B", "F", "C", "D", "E", "G"}, "N");
    inList(c.p7flag116, {"Y", "H"}, "N");
    inList(c.p7autofun, {"Y", "N"}, "Z");
    inList(c.p7flag94, {"C"}, "Z");
    inList(c.p7flag113, {"C"}, "E");
    inList(c.p7flag23, {"A"}, "N");
    inList(c.p7flag26, {"P"}, "S");

    // Country, pay-frequency and date rules.
    const bool zim = c.c2country == QLatin1String("Zim");
    // Only a stored "N" turns these two off for "Zim", so an empty switch counts as on. For
    // another country they are "N" regardless of the row.
    c.p7flag57 = (c.p7flag57 != QLatin1String("N") && zim) ? QStringLiteral("Y") : QStringLiteral("N");
    c.p7flag37 = (c.p7flag37 != QLatin1String("N") && zim) ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.p7flag69.isEmpty() || !zim)
        c.p7flag69 = QStringLiteral("A");
    if (mode == QLatin1String("A"))
        c.p7flag19 = QStringLiteral("N");
    else
        onlyYes(c.p7flag19);
    // Derived from c2usebase and not from the stored switch: "Y" when the base is neither "Y" nor
    // "N". The letter read from the row serves only the emptiness check.
    c.p7forex = (c.c2usebase != QLatin1String("Y") && c.c2usebase != QLatin1String("N")) ? QStringLiteral("Y")
                                                                                          : QStringLiteral("N");
    const int month = payMonth();
    const int year = payYear();
    // "M" is kept as chosen. Otherwise a January pay date gives "B" and one in March gives "S",
    // which a39dividers turns into a caption.
    if (c.p7flag25 != QLatin1String("M"))
        c.p7flag25 = month == 1 ? QStringLiteral("B") : QStringLiteral("S");
    // Cents are forced on from tax year 2010, and in 2009 from a February pay date. For January
    // 2009 and earlier the stored choice still counts.
    if (c.c2taxyear > 2009 || (c.c2taxyear == 2009 && month > 1))
        c.p7flag15 = QStringLiteral("Y");
    else
        onlyNo(c.p7flag15);
    // A pay date in October 2008 still gives "Y", which means no divider; from November 2008 a
    // stored "M", "B" or "T" stands for "Zim".
    const bool before200811 = year < 2008 || (year == 2008 && month < 11);
    if (!zim || before200811)
        c.p7flag21 = QStringLiteral("Y");
    else if (c.p7flag21.isEmpty() || c.p7flag21 == QLatin1String(" "))
        c.p7flag21 = QStringLiteral("Y");
    a39dividers();
    // Keeps the font size within 8 to 10: an unset 0 becomes 8 and 12 becomes 10.
    if (c.p7font < 8)
        c.p7font = 8;
    if (c.p7font > 10)
        c.p7font = 10;
    if (c.pslipkind == QLatin1String("Y") || modeCE)
        c.p7flag62 = QStringLiteral("Y");
    else
        onlyYes(c.p7flag62);
    // "Y" is an explicit choice and stays; otherwise the switch follows c2sw on each load.
    if (c.p7flag22 != QLatin1String("Y"))
        c.p7flag22 = c.c2sw == QLatin1String("W") ? QStringLiteral("W") : QStringLiteral("N");
    c.storedp7flag6 = c.p7flag6;
    emptyTo(c.p7stimename, "Short Time");
    // At most 12 characters: "Short Time Hours" becomes "Short Time H".
    c.stimeshort = c.p7stimename.left(12);
    emptyTo(c.p7funname, "Funeral");
    emptyTo(c.p7flag83, "B");
    if (c.p7farmname.isEmpty())
        c.p7farmname = c.c2name;
    // Stored at once, because the general write-back below happens only when answerflag is "N",
    // and this switch has no part in that check.
    if (c.p7flag103.isEmpty()) {
        c.p7flag103 = QStringLiteral("N");
        if (locateParam(c.p7comp)) {
            Table& t = paramTable();
            t.edit();
            t.field("p7flag103").setString(c.p7flag103);
            t.post();
        }
    }
    const bool salaries = c.c2sw == QLatin1String("S");
    // Only an empty switch takes the salaries default; a stored "N" is respected.
    if (c.p7flag108.isEmpty() && salaries)
        c.p7flag108 = QStringLiteral("Y");
    else
        onlyYes(c.p7flag108);
    emptyTo(c.p7flag123, "M");
    if (c.p7flag97.isEmpty())
        c.p7flag97 = salaries ? QStringLiteral("S") : QStringLiteral("R");
    onlyYes(c.coparamswitch);
    onlyNo(c.leaveprovision);

    // Last on purpose, so that the row receives the corrected switches.
    if (c.answerflag == QLatin1String("N"))
        a27writeparam();
}

void a26postparam()
{
    // Posts two columns only, so other changed switches in the context stay unsaved. Does nothing
    // for a company without a row.
    Context& c = ctx();
    if (!locateParam(c.c2comp))
        return;
    Table& t = paramTable();
    t.edit();
    t.field("p7flag122").setString(c.p7flag122);
    t.field("p7nstamt").setFloat(c.p7nstamt);
    t.post();
}

void a27writeparam()
{
    // Writes the context values as they stand, in a single post; call it after the corrections,
    // not before.
    Context& c = ctx();
    if (!locateParam(c.p7comp))
        return;
    Table& t = paramTable();
    t.edit();
    for (const QString& f : paramWriteList())
        writeFrom(t, f);
    t.post();
}

// ---------------------------------------------------------------------------- colours, masks

void a29editcolour()
{
    Context& c = ctx();
    const QString& f = c.p7flag9;
    if (f == QLatin1String("S"))
        c.editcolour = QColor(0xC0, 0xC0, 0xC0);   // silver
    else if (f == QLatin1String("F"))
        c.editcolour = QColor(0xFF, 0x00, 0xFF);   // fuchsia
    else if (f == QLatin1String("W"))
        c.editcolour = QColor(Qt::white);
    else if (f == QLatin1String("L"))
        c.editcolour = QColor(0x00, 0xFF, 0x00);   // lime
    else
        c.editcolour = QColor(0xFF, 0xFF, 0x00);   // yellow
}

void a28backcolour()
{
    // Run it after a29editcolour, since the fallback below may overwrite editcolour.
    Context& c = ctx();
    c.highlightcolour = QColor(0x00, 0xFF, 0xFF);  // aqua
    const QString& f = c.p7flag29;
    if (f == QLatin1String("R"))
        c.backcolour = QColor(0xFF, 0x00, 0x00);
    else if (f == QLatin1String("W"))
        c.backcolour = QColor(Qt::white);
    else if (f == QLatin1String("F"))
        c.backcolour = QColor(0xF0, 0xF0, 0xF0);   // button face
    else if (f == QLatin1String("G"))
        c.backcolour = QColor(0xC0, 0xDC, 0xC0);   // money green
    else if (f == QLatin1String("S"))
        c.backcolour = QColor(0xA6, 0xCA, 0xF0);   // sky blue
    else if (f == QLatin1String("Y"))
        c.backcolour = QColor(0xFF, 0xFF, 0x00);
    else {
        // An empty or unknown letter gives a white background. A white edit field would not stand
        // out on it, so the edit colour changes to lime.
        c.backcolour = QColor(Qt::white);
        if (c.p7flag9 == QLatin1String("W"))
            c.editcolour = QColor(0x00, 0xFF, 0x00);
    }
}

void a35mask()
{
    // The "opt" masks have # after the point where the plain ones have 0: in the usual reading
    // 12.5 shows as 12.500 with mask3 and as 12.5 with mask3opt. Needs p7flag15 in its final
    // state.
    Context& c = ctx();
    c.mask0 = QStringLiteral("#,###,###,##0");
    c.mask3opt = QStringLiteral("#,###,###,##0.###");
    c.mask2opt = QStringLiteral("#,###,###,##0.##");
    c.mask3 = QStringLiteral("#,###,###,##0.000");
    c.mask3b = c.mask3;
    c.mask2to4 = QStringLiteral("#,###,###,##0.00##");
    c.mask4opt = QStringLiteral("#,###,###,##0.####");
    const bool cents = c.p7flag15 == QLatin1String("Y");
    c.amtmask = cents ? QStringLiteral("##,###,###,###,##0.00") : QStringLiteral("##,###,###,###,##0");
    c.showcents = cents ? QStringLiteral("Y") : QStringLiteral("N");
    c.showcents2 = c.showcents;
}

void a35smask()
{
    // Replaces amtmask alone, so showcents stays as a35mask set it. With no 0 in the mask, a zero
    // amount shows no digits in the usual reading. Calling a35mask afterwards undoes it.
    Context& c = ctx();
    c.amtmask = c.p7flag15 == QLatin1String("Y") ? QStringLiteral("##,###,###,###,###.##")
                                                  : QStringLiteral("##,###,###,###,###");
}

void a36loanname()
{
    // Builds the short loan name: the first word with its space, or the whole name less its last
    // character when it is a single word. "Staff Loans" gives "Staff " and foundflag "Y"; "Loans"
    // gives "Loan" and "N".
    Context& c = ctx();
    const QString& name = c.p7loanname;
    c.foundflag = QStringLiteral("N");
    // An empty or one-letter name is taken whole, as dropping its last character would leave
    // nothing.
    if (name.size() <= 1) {
        c.loanname = name;
        return;
    }
    QString out;
    for (int i = 0; i < name.size() - 1; ++i) {
        out.append(name[i]);
        if (name[i] == QLatin1Char(' ')) {
            c.foundflag = QStringLiteral("Y");
            break;
        }
    }
    c.loanname = out;
}

void a38whichsector()
{
    // The comparison is exact, including case, so an unknown sector code leaves every sector
    // switch false.
    Context& c = ctx();
    emptyTo(c.p7sector, "Com");
    const QString& s = c.p7sector;
    c.seccom = s == QLatin1String("Com");
    c.seccon = s == QLatin1String("Con");
    c.seceng = s == QLatin1String("Eng");
    c.secmin = s == QLatin1String("Min");
    c.secfur = s == QLatin1String("Fur");
    c.seclum = s == QLatin1String("Lum");
    c.sectex = s == QLatin1String("Tex");
    c.sectim = s == QLatin1String("Tim");
    c.sectra = s == QLatin1String("Tra");
    c.secagr = s == QLatin1String("Agr");
    c.sechor = s == QLatin1String("Hor");
    c.secfarm = c.secagr || c.sechor;
    // Com, Con, Fur and Tex are the sectors outside this group.
    c.sectorgroup = c.secmin || c.secagr || c.sechor || c.sectim || c.seclum || c.sectra || c.seceng;
}

void a39dividers()
{
    // Starts from a divider of one, which stands wherever a branch returns early or no letter
    // matches. Expects p7flag25 and p7flag21 as a34flagdefaults leaves them.
    Context& c = ctx();
    c.dividerrate = 1;
    c.dividertext = QStringLiteral("1");
    c.dividercaption = QStringLiteral("$1");
    if (c.c2country == QLatin1String("Zim") && c.c2taxyear >= 2009) {
        // From 2009 "S" keeps $1, "M" gives $1M and any other letter $1B.
        if (c.p7flag25 == QLatin1String("S"))
            return;
        if (c.p7flag25 == QLatin1String("M")) {
            c.dividertext = QStringLiteral("1,000,000");
            c.dividercaption = QStringLiteral("$1M");
        } else {
            c.dividertext = QStringLiteral("1,000,000,000");
            c.dividercaption = QStringLiteral("$1B");
        }
        return;
    }
    // For 2008 the letter comes from p7flag21 instead, and only from semester 7 on: "T" gives $1T,
    // while "Y" keeps $1.
    if (c.c2taxyear == 2008 && c.semester >= 7 && c.p7flag21 != QLatin1String("Y")) {
        if (c.p7flag21 == QLatin1String("M")) {
            c.dividertext = QStringLiteral("1,000,000");
            c.dividercaption = QStringLiteral("$1M");
        } else if (c.p7flag21 == QLatin1String("B")) {
            c.dividertext = QStringLiteral("1,000,000,000");
            c.dividercaption = QStringLiteral("$1B");
        } else if (c.p7flag21 == QLatin1String("T")) {
            c.dividertext = QStringLiteral("1,000,000,000,000");
            c.dividercaption = QStringLiteral("$1T");
        }
    }
}

// ---------------------------------------------------------------------------- small readers / writers

void e61rdparam()
{
    ctx().foundflag = locateParam(ctx().c2comp) ? QStringLiteral("Y") : QStringLiteral("N");
}

void e62autoparam()
{
    Context& c = ctx();
    // Cleared first, so a company without a row gets zeros and not the codes of the company before
    // it.
    c.autocode1 = c.autocode2 = c.autocode3 = c.autocode4 = 0;
    if (!locateParam(c.c2comp))
        return;
    Table& t = paramTable();
    c.autocode1 = t.field("p7acode1").asInteger();
    c.autocode2 = t.field("p7acode2").asInteger();
    c.autocode3 = t.field("p7acode3").asInteger();
    c.autocode4 = t.field("p7acode4").asInteger();
}

void e63writedaymanflag()
{
    Context& c = ctx();
    if (!locateParam(c.c2comp))
        return;
    Table& t = paramTable();
    t.edit();
    t.field("p7flag111").setString(c.p7flag111);
    t.post();
}

void a37writesmuser()
{
    Context& c = ctx();
    Table& t = paramTable();
    if (locateParam(c.c2comp)) {
        // The context changes only when the row exists, so the two stay in step.
        c.p7flag89 = QStringLiteral("N");
        t.edit();
        t.field("p7flag89").setString(c.p7flag89);
        t.post();
    }
    c.salgenread = c.p7flag87;
    // With the row found the switch is "N" by now, so the commit runs; it is left out only when no
    // row was found and the context still holds "Y".
    if (c.p7flag89 != QLatin1String("Y"))
        dm().ibquorin.commit();
    // Called for its effect alone: opens the table again should the commit have closed it.
    paramTable();
}

void b85writeparam()
{
    Context& c = ctx();
    if (!locateParam(c.c2comp))
        return;
    Table& t = paramTable();
    // Works from the stored day, not the context, since the loader has already normalised the
    // context's copy.
    const QString stored = t.field("p7lastendday").asString();
    QString normal, changed;
    a05checkpaydate(stored, normal, changed);
    if (changed != QLatin1String("Y"))
        return;
    try {
        t.edit();
        t.field("p7lastendday").setString(normal);
        t.post();
    } catch (const DbError&) {
        // Takes the table out of edit after a failed post, so the next user of the shared cursor
        // does not inherit the half-made change.
        t.cancel();
        dialogs().message(QStringLiteral("Qvparam Posting Error "));
    }
}

QString b86askchgppt(const QString& choice, bool* declined)
{
    // Asks only when "Yes" could matter: a preview or PDF over more than one pay point. With
    // fromppt equal to toppt the answer is taken without a question.
    Context& c = ctx();
    const bool yes = choice == QLatin1String("Yes");
    if (declined)
        *declined = false;
    c.answerflag = yes ? QStringLiteral("Y") : QStringLiteral("N");
    const bool previewOrPdf = c.printmode == QLatin1String("P") || c.printmode == QLatin1String("F");
    if (yes && c.fromppt != c.toppt && previewOrPdf) {
        if (!dialogs().confirm(QStringLiteral("Are you sure you want to change page for each new Pay Point?"))) {
            // Lets the caller tell a refusal here from a plain "No", as both return "N".
            if (declined)
                *declined = true;
            c.answerflag = QStringLiteral("N");
        }
    }
    return c.answerflag;
}

void b86savechgppt(const QString& letter)
{
    Context& c = ctx();
    // An unchanged letter costs no write. The comparison is with the context, so p7flag61 must
    // have been loaded for this company.
    if (letter != c.p7flag61 && c.printmode != QLatin1String("E")) {
        // Also makes the company's row current, which the edit below relies on. Without a row the
        // context keeps its old letter.
        e61rdparam();
        if (c.foundflag == QLatin1String("Y")) {
            c.p7flag61 = letter;
            Table& t = paramTable();
            t.edit();
            t.field("p7flag61").setString(c.p7flag61);
            t.post();
        }
    }
}

bool b86postchgppt(const QString& choice)
{
    bool declined = false;
    // A refusal is saved too: a stored "Y" becomes "N" when the operator declines.
    b86savechgppt(b86askchgppt(choice, &declined));
    return declined;
}

} // namespace qv
