/*
 * Lists the current staff's standard deductions, or the company's contributions towards them, as
 * one of three layouts: a deductions print, a contributions print for report 2, and a spreadsheet.
 * stdDednReport() drives a run: stdDednLines() reads the employees into memory and works out the
 * totals, stdDednLayout() builds bands and columns over those rows, and the heading and output
 * step then sends them. The two builders are tied together by field names, and the layout and the
 * run by element and band names, so a rename has to be made on both sides. The form is kept in the
 * session and owns the rows that the layout points to.
 */
#include "reports/period/currentstddedns.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kWhole;
const QString kBlankZero = QStringLiteral("##,###,###,###");
using reportshared::kMoney;
using reportshared::kSheetMoney;
using reportshared::kCount;

// Owns the rows while the layout holds just a plain pointer to them, so the form has to live until
// the output is finished.
struct StdDednForm : LayoutForm {
    StdDednForm() : LayoutForm(QStringLiteral("Tqvqkdedns")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};

// The session's holder of the latest run's form; a new run replaces the form and so frees the
// previous rows.
struct CurrentStdDednForms {
    std::unique_ptr<StdDednForm> form;
};

using reportshared::trimmedIs;

// The amounts read from QVMTD, in the order of the select below.
const char* const kAmounts[] = {"netsal",  "nssae",   "nece",    "pensione", "pension2e", "penue",    "medaide",  "medaiddep",
                                "nstmedaide", "umedaiddep", "union",  "fune",     "roundbf",   "uroundbf", "pensionc", "pension2c",
                                "nssac",   "necc",    "medaidc", "func",     "mandev",    "stds",     "wcifamt",  "gross",
                                "paye",    "usdnssae", "usdnssac", "usdnece", "usdnecc",  "zunionb",  "uunionb"};

// One column of a printed layout: captions, the value, the detail mask and the masks of the
// pay-point footer and the summary (empty: not summed), and the switch group ("P" pension, "M"
// medical aid, "U" union) whose "Z" blanks its values and totals.
struct CurStdColumn {
    // An empty detailMask also marks the column as text: it is then left-aligned and gets the
    // wider text width on the spreadsheet.
    QString head1, head2, field, detailMask, footMask, sumMask;
    // 0 means that no switch governs the column, so it is shown whatever the company's settings.
    char group = 0;
    QString captionName;   // the first caption's name when the switch blanks it too
};

} // namespace

// Returns one row per current employee, ordered by pay point and number. A row holds 7 values
// about the employee, 31 amounts as read and 9 worked out here, 47 in all. Values are stored by
// position, so the field list, the select and the appends in the loop must keep the same order.
std::unique_ptr<rep::MemoryRows> stdDednLines(const StdDednOptions& o)
{
    QStringList fields{QStringLiteral("p5ppt"),       QStringLiteral("p1desc"), QStringLiteral("p5number"), QStringLiteral("p5name"),
                       QStringLiteral("p5firstname"), QStringLiteral("m1idno"), QStringLiteral("m1days")};
    // Each name in kAmounts serves twice: as the row's field name and, with "m3" in front, as the
    // column read. "netsal" is read from t.m3netsal, so a new entry needs a column of that name in
    // qvmtd.
    for (const char* a : kAmounts)
        fields << QString::fromLatin1(a);
    // Worked out from the amounts above.
    fields << QStringLiteral("pension") << QStringLiteral("medaid93") << QStringLiteral("medaid83") << QStringLiteral("total")
           << QStringLiteral("cpension") << QStringLiteral("totalpd") << QStringLiteral("leave") << QStringLiteral("bonus")
           << QStringLiteral("ctotal");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    QString sql = QStringLiteral("select w.p5ppt, p.p1desc, w.p5number, w.p5name, w.p5firstname, m.m1idno, coalesce(m.m1days, 0)");
    for (const char* a : kAmounts)
        sql += QStringLiteral(", coalesce(t.m3") + QString::fromLatin1(a) + QStringLiteral(", 0)");
    // The pay point is an inner join, so an employee whose pay point has no qvppt row is left out.
    // The master and month-to-date rows are left joins: without them the employee is still listed,
    // with the coalesced amounts and days as 0.
    sql += QStringLiteral(" from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
                          "left join qvmaster m on m.m1comp = w.p5comp and m.m1number = w.p5number "
                          "left join qvmtd t on t.m3comp = w.p5comp and t.m3number = w.p5number "
                          "where w.p5comp = ? and w.p5current = 'Y' and w.p5number <> '99999'");
    QVariantList binds{ctx().c2comp};
    const FrameOptions& r = o.ranges;
    // The employee range counts only when the run is for a single pay point. Over several pay
    // points it is ignored, even if filled in.
    if (r.fromppt == r.toppt) {
        sql += QStringLiteral(" and w.p5ppt = ?");
        binds << r.fromppt;
        if (!r.firstemp.isEmpty() || !r.lastemp.isEmpty()) {
            sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
            binds << r.firstemp << r.lastemp;
        }
    } else {
        sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
        binds << r.fromppt << r.toppt;
    }
    // The order is part of the layout's contract: the group header breaks when p5ppt changes, so
    // unsorted rows would split a pay point into several groups with partial totals. The binds
    // were added in the same order as their question marks.
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by w.p5ppt, w.p5number"), binds);
    const int n = int(std::size(kAmounts));
    // In a period paid in both currencies the code 83 medical aid is a US$ amount: it keeps its
    // column but stays out of the local total, as the US$ rounding does (added in, the total was
    // neither currency's).
    const bool usdApart = reportshared::twoCurrencies(reportshared::modeOf(ctx().c2period));
    while (q.next()) {
        QVariantList row;
        // Columns 0 to 5 are the text fields, trimmed here; column 6 is the days worked, and the
        // amounts start at column 7.
        for (int i = 0; i < 6; ++i)
            row << q.value(i).toString().trimmed();
        row << q.value(6).toDouble();
        QHash<QString, double> v;
        for (int i = 0; i < n; ++i) {
            const double x = q.value(7 + i).toDouble();
            v.insert(QString::fromLatin1(kAmounts[i]), x);
            row << x;
        }
        // A name that is not in kAmounts gives 0 rather than an error, so a misspelt name would
        // quietly drop its amount from a sum.
        auto a = [&](const char* k) { return v.value(QString::fromLatin1(k)); };
        const double pension = a("pensione") + a("pension2e");
        const double medaid93 = a("medaide") + a("medaiddep");
        const double medaid83 = a("nstmedaide") + a("umedaiddep");
        // With pensione 20, nssae 10, medaide 5, nstmedaide 8 and the rest 0, the total is 43 in a
        // single-currency period and 35 in a two-currency one. medaid83 still holds 8 in both
        // cases, so its own column does not change.
        const double total = a("pensione") + a("nssae") + a("pension2e") + a("penue") + a("medaide") + a("medaiddep") + (usdApart ? 0 : medaid83)
                             + a("nece") + a("union") + a("roundbf") + a("fune");
        const double totalpd = a("pensionc") + a("pension2c") + a("nssac") + a("medaidc") + a("necc") + a("mandev") + a("stds") + a("wcifamt");
        const double leave = 0, bonus = 0;
        // The order must follow the nine worked-out fields named at the top: pension, medaid93,
        // medaid83, total, cpension, totalpd, leave, bonus, ctotal. Two swapped values would still
        // print, but under the wrong headings.
        row << pension << medaid93 << medaid83 << total << a("pensione") + a("pensionc") << totalpd << leave << bonus << totalpd + leave + bonus;
        rows->append(std::move(row));
    }
    return rows;
}

// Picks the page, title and column table for the wanted shape, adds the bands, then lets a single
// loop place captions, values and totals for each column. The spreadsheet test comes first, so
// print mode "E" gives the spreadsheet for report 2 as well. The rows are borrowed, not copied,
// and must outlive the layout's use.
rep::LayoutPtr stdDednLayout(const StdDednOptions& o, const QString& printmode, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    const bool sheet = trimmedIs(printmode, "E");
    const bool company = o.reportno == 2;
    // Ends the names of most elements and bands: "3" for the spreadsheet, "1" for the
    // contributions print, nothing for the deductions print. stdDednReport() finds the heading
    // elements and the group band by these names.
    const QString sfx = sheet ? QStringLiteral("3") : (company ? QStringLiteral("1") : QString());
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("QuickRep3") : company ? QStringLiteral("QuickRep2") : QStringLiteral("QuickRep1"));
    if (sheet) {
        l->page.landscape();
    } else {
        l->page.width = 612;   // US Letter
        l->page.height = 792;
        l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 36;
        // The deductions print has 13 amount columns and needs the sheet turned: 792 less two
        // margins of 36 leaves 720. The contributions print stays upright with 612 - 72 = 540.
        if (!company)
            std::swap(l->page.width, l->page.height);
    }
    // The code below holds references to several bands while it adds more. Six bands are added in
    // either form, so room for 8 keeps the vector from moving them and leaving those references
    // dangling. Raise the figure before adding more than two further bands.
    l->bands.reserve(8);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const QString amt = c.amtmask.isEmpty() ? kMoney : c.amtmask;
    // Just "Z" switches a group off; a blank or any other setting leaves it on. The switches act
    // on what the layout shows, while the sums in stdDednLines() do not look at them.
    const bool pensionOn = !trimmedIs(c.c2autopension, "Z"), medaidOn = !trimmedIs(c.c2automedaid, "Z"), unionOn = !trimmedIs(c.c2f7, "Z");
    auto on = [&](char g) { return g == 'P' ? pensionOn : g == 'M' ? medaidOn : g == 'U' ? unionOn : true; };

    std::vector<CurStdColumn> cols;
    QString title;
    if (sheet) {
        title = QStringLiteral("Current Std Dedns");
        // The pay-point footer mask stays empty because the group bands are disabled on the
        // spreadsheet; a summed column gets its total in the summary band alone.
        auto col = [](const char* head, const char* field, const QString& mask, bool sum) {
            return CurStdColumn{QString::fromLatin1(head), QString(), QString::fromLatin1(field), mask, QString(), sum ? kSheetMoney : QString(), 0, {}};
        };
        cols = {col("Pay Point", "p5ppt", {}, false),   col("Desc", "p1desc", {}, false),       col("Number", "p5number", {}, false),
                col("Name", "p5name", {}, false),       col("First Name", "p5firstname", {}, false), col("ID Number", "m1idno", {}, false),
                col("Gross", "gross", QStringLiteral("0.##"), true), col("PAYE", "paye", kSheetMoney, true),
                col("NSSA Emp", "nssae", kSheetMoney, true), col("NSSA Comp", "nssac", kSheetMoney, true),
                col("US$ NSSA Emp", "usdnssae", kSheetMoney, true), col("US$ NSSA Comp", "usdnssac", kSheetMoney, true),
                col("NEC Emp", "nece", kSheetMoney, true),   col("NEC Comp", "necc", kSheetMoney, true),
                col("US$ NEC Emp", "usdnece", kSheetMoney, true), col("US$ NEC Comp", "usdnecc", kSheetMoney, true),
                col("Fun Emp", "fune", kSheetMoney, true),   col("Fun Comp", "func", kSheetMoney, true),
                col("Union", "union", kSheetMoney, true),    col("ZWL Union", "zunionb", kSheetMoney, true), col("US$ Union", "uunionb", kSheetMoney, true),
                col("Pension Emp", "", {}, false),      col("Pension Comp", "", {}, false),
                col("US$ Pension Emp", "", {}, false),  col("US$ Pension Comp", "", {}, false)};
    } else if (!company) {
        title = QStringLiteral("Current Standard Deductions");
        // Each entry gives the two caption lines, field, detail mask, pay-point mask, company
        // mask, switch group and caption name. Days Worked has no total masks and so is not
        // summed. The NSSA and NEC captions come from the context, with the plain names used when
        // those are empty.
        cols = {{QStringLiteral("Salary"), {}, QStringLiteral("netsal"), kWhole, kWhole, kWhole, 0, {}},
                {QStringLiteral("Days"), QStringLiteral("Worked"), QStringLiteral("m1days"), amt, {}, {}, 0, {}},
                {c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption, {}, QStringLiteral("nssae"), amt, amt, amt, 0, QStringLiteral("qrlnssa")},
                {c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption, {}, QStringLiteral("nece"), amt, amt, amt, 0, QStringLiteral("qrlnec")},
                {QStringLiteral("Pension"), QStringLiteral("Cdes 90/88"), QStringLiteral("pension"), kBlankZero, amt, kMoney, 'P', QStringLiteral("qrlpension")},
                {QStringLiteral("Pension"), QStringLiteral("Code 84"), QStringLiteral("penue"), kBlankZero, kWhole, amt, 'P', {}},
                {QStringLiteral("Medical Aid"), QStringLiteral("Code 93"), QStringLiteral("medaid93"), kWhole, kWhole, kWhole, 'M', QStringLiteral("qrlmedaid")},
                {QStringLiteral("Medical Aid"), QStringLiteral("Code 83"), QStringLiteral("medaid83"), amt, amt, amt, 'M', {}},
                {QStringLiteral("Union"), {}, QStringLiteral("union"), amt, amt, amt, 'U', QStringLiteral("qrlunion")},
                {QStringLiteral("Funeral"), {}, QStringLiteral("fune"), kBlankZero, kMoney, kMoney, 0, {}},
                {QStringLiteral("Rounding"), {}, QStringLiteral("roundbf"), amt, amt, amt, 0, {}},
                {QStringLiteral("Total"), {}, QStringLiteral("total"), amt, amt, amt, 0, {}},
                {QStringLiteral("Rounding"), QStringLiteral("US$"), QStringLiteral("uroundbf"), kMoney, kMoney, kMoney, 0, {}}};
    } else {
        title = QStringLiteral("Company Contributions for Current Std Dedns");
        auto col = [](const char* h, const char* f, char g = 0, const char* cap = "") {
            return CurStdColumn{QString::fromLatin1(h), {}, QString::fromLatin1(f), kBlankZero, kWhole, kWhole, g, QString::fromLatin1(cap)};
        };
        cols = {col("Pension", "cpension", 'P', "qrlepension"), col("NSSA", "nssac"), col("NEC", "necc", 0, "qrlenec"),
                col("Medical Aid", "medaidc", 'M', "qrlemedaid"), col("Funeral", "func", 0, "qrlefun"), col("Mandev", "mandev"),
                col("Stds", "stds"), col("WCIF", "wcifamt"), col("Total Pd", "totalpd"), col("Leave", "leave"), col("Bonus", "bonus"),
                col("Total", "ctotal")};
        // Total Pd and Total are picked by position, counting from 0. Inserting or moving a column
        // in the table above means changing these two indexes as well.
        cols[8].detailMask = cols[11].detailMask = kWhole;
    }
    l->title = title;

    if (sheet) {
        // qrlprog3, qrlcomp3, qredate and qreversion are looked up by name in stdDednReport() for
        // the run's heading, so they must keep these names.
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 28);
        t.add(Element::label(QStringLiteral("qrlprog3"), 0, 0, QStringLiteral("Quorin"), 100));
        t.add(Element::label(QStringLiteral("qreversion"), 110, 0, QStringLiteral("Version"), 100));
        t.add(Element::label(QStringLiteral("qrlcomp3"), 220, 0, c.c2name, 160));
        t.add(Element::label(QStringLiteral("qredate"), 0, 12, QStringLiteral("Pay Date"), 100));
        t.add(Element::label(QStringLiteral("qreallded"), 110, 12, title, 160));
        t.add(Element::label(QStringLiteral("qrerunon"), 280, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160));
    } else {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 52);
        h.add(Element::label(QStringLiteral("qrlprog") + sfx, 0, 0, QStringLiteral("Quorin"), 120)).size(7);
        h.add(Element::label(QStringLiteral("qrlcomp") + sfx, 130, 0, c.c2name, 240)).bold();
        h.add(Element::label(QStringLiteral("qrlversion") + sfx, width - 150, 0, QStringLiteral("Version"), 150)).right().size(7);
        h.add(Element::label(QStringLiteral("qrltitle") + sfx, 130, 12, title, 260)).bold();
        h.add(Element::label(QStringLiteral("qrlrunon") + sfx, width - 150, 12, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150))
            .right()
            .size(7);
        h.add(Element::label(QStringLiteral("qrldate") + sfx, 0, 24, QStringLiteral("Pay Date"), 120)).size(7);
        h.add(Element::label(QStringLiteral("qrlfrom") + sfx, 130, 24, QStringLiteral("Pay Period"), 150)).size(7);
        h.add(Element::label(QStringLiteral("qrlupdates") + sfx, 290, 24, QStringLiteral("Pay Updates"), 100)).size(7);
        h.add(Element::label(company ? QStringLiteral("qrlbill2") : QStringLiteral("qrlbill"), 400, 24, c.currcaption, 60)).size(7);
        rep::Element pn = Element::label(QStringLiteral("qrlpage") + sfx, width - 100, 24, QStringLiteral("Page Number "), 100);
        // The element is built as a label for its caption and place, then turned into a
        // page-number element before it is added.
        pn.kind = rep::ElementKind::PageNumber;
        h.add(pn).right().size(7);
    }
    // The widths are chosen to fit the page. Deductions: 34 + 2 + 84 + 2 = 122, plus 13 columns of
    // 44 + 1, gives 707 of 720. Contributions: 108 plus 12 columns of 34 + 1 gives 528 of 540.
    // Another column would overrun either print unless the widths are cut.
    const double codeW = 34, nameW = sheet ? 60 : company ? 70 : 84;
    const double amountW = sheet ? 30 : company ? 34 : 44;
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, sheet ? 12 : 24);
    // The name is "dtbppt1" for the contributions print and "dtbppt" otherwise, matching what
    // stdDednReport() passes to selectPrinted(). The suffix "3" is not used here.
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt") + (company && !sheet ? QStringLiteral("1") : QString()), BandKind::GroupHeader, 14);
    gh.groupField = QStringLiteral("p5ppt");
    gh.forceNewPage = o.newPage && !sheet;
    // Group header and footer are both disabled for the spreadsheet, so the employee lines run on
    // without breaks; the pay point is there as columns of the line instead.
    gh.enabled = !sheet;
    gh.add(Element::label(QStringLiteral("qrlppt") + sfx, 0, 1, QStringLiteral("Pay Point"), 40)).bold().size(7);
    gh.add(Element::text(QStringLiteral("qrdp1ppt") + sfx, 42, 1, QStringLiteral("p5ppt"), 30)).bold().size(7);
    gh.add(Element::text(QStringLiteral("qrdp1desc") + sfx, 74, 1, QStringLiteral("p1desc"), 200)).bold().size(7);
    rep::Band& d = l->addBand(QStringLiteral("dtb") + sfx, BandKind::Detail, 11);
    rep::Band& gf = l->addBand(QStringLiteral("gfppt") + sfx, BandKind::GroupFooter, 14);
    // Ties the footer to its header by the band's name, so its count and sums are those of the
    // pay-point group.
    gf.footerOf = gh.name;
    gf.enabled = !sheet;
    gf.add(Element::count(QStringLiteral("qrcpptcount") + sfx, 0, 1, 30)).mask = kCount;
    gf.add(Element::label(QStringLiteral("qrlpptprinted") + sfx, 32, 1, QStringLiteral("Employees Printed"), 80)).size(7);
    rep::Band& s = l->addBand(QStringLiteral("sb") + sfx, BandKind::Summary, sheet ? 12 : 40);
    s.add(Element::label(QStringLiteral("qrlcotot") + sfx, 0, 1, QStringLiteral("Company Totals"), 70)).bold().size(7);
    s.add(Element::count(QStringLiteral("qrccount") + sfx, 0, 13, 30)).mask = kCount;
    s.add(Element::label(QStringLiteral("qrlcoprinted") + sfx, 32, 13, QStringLiteral("Employees Printed"), 80)).size(7);
    if (!sheet)
        s.add(Element::label(QStringLiteral("qrlend") + sfx, 0, 26, QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')),
                             width))
            .centre()
            .size(7);

    // x is the running left edge shared by a column's caption, value and totals, which keeps them
    // aligned. The prints start it after the fixed number and name columns; the spreadsheet starts
    // at 0, as its table already includes them.
    double x = 0;
    if (!sheet) {
        ch.add(Element::label(QStringLiteral("qrhnumber"), 0, 0, QStringLiteral("Employee"), codeW)).bold().size(7);
        ch.add(Element::label(QStringLiteral("qrhnumber2"), 0, 11, QStringLiteral("Number"), codeW)).bold().size(7);
        ch.add(Element::label(QStringLiteral("qrhname"), codeW + 2, 11, QStringLiteral("Name"), nameW)).bold().size(7);
        d.add(Element::text(QStringLiteral("qrdnumber"), 0, 0, QStringLiteral("p5number"), codeW)).size(7);
        d.add(Element::text(QStringLiteral("qrdname"), codeW + 2, 0, QStringLiteral("p5name"), nameW)).size(7);
        x = codeW + 2 + nameW + 2;
    }
    for (const CurStdColumn& col : cols) {
        const bool text = col.detailMask.isEmpty();
        const double w = sheet && text ? 44 : amountW;
        // A column without a field takes its id from the caption, so "US$ Pension Emp" becomes
        // "us$pensionemp" and the element names stay distinct.
        const QString id = col.field.isEmpty() ? col.head1.simplified().remove(QLatin1Char(' ')).toLower() : col.field;
        const bool shown = on(col.group);
        Element h1 = Element::label(col.captionName.isEmpty() ? QStringLiteral("qrh1") + id + sfx : col.captionName, x, 0, col.head1, w);
        // Only a caption with a name of its own disappears with its switch. With medical aid off,
        // the Code 93 column loses its first caption line but keeps the second, and the Code 83
        // column keeps both over blank values.
        h1.enabled = col.captionName.isEmpty() || shown || col.group == 0;
        if (!text)
            h1.right();
        ch.add(std::move(h1)).bold().size(7);
        if (!col.head2.isEmpty())
            ch.add(Element::label(QStringLiteral("qrh2") + id + sfx, x, 11, col.head2, w)).right().bold().size(7);
        // A column without a field is a heading with nothing under it, though it still takes up
        // its width.
        if (!col.field.isEmpty()) {
            Element v = text ? Element::text(QStringLiteral("qrd") + id + sfx, x, 0, col.field, w)
                             : Element::number(QStringLiteral("qrd") + id + sfx, x, 0, col.field, col.detailMask, w);
            // A switched-off value is disabled rather than left out, and x moves on regardless, so
            // the columns to its right stay where they are.
            v.enabled = shown;
            if (!text)
                v.right();
            d.add(std::move(v)).size(7);
            // An empty mask means no sum element at all for that level, so the pay-point and
            // company totals can be left out independently.
            if (!col.footMask.isEmpty()) {
                Element f = Element::sum(QStringLiteral("qre") + id + sfx, x, 1, col.field, col.footMask, w);
                f.enabled = shown;
                gf.add(std::move(f)).right().size(7);
            }
            if (!col.sumMask.isEmpty()) {
                Element t = Element::sum(QStringLiteral("qrc") + id + sfx, sheet ? x : x, 1, col.field, col.sumMask, w);
                t.enabled = shown;
                s.add(std::move(t)).right().size(7);
            }
        }
        x += w + (sheet ? 2 : 1);
    }
    l->rows = rows;
    return l;
}

// Runs the report from reading to output. Returns false with a message, before anything is read or
// replaced, when c2f6 holds something other than blank or "N"; otherwise returns what the output
// step reports.
bool stdDednReport(const StdDednOptions& o)
{
    Context& c = ctx();
    if (!c.c2f6.trimmed().isEmpty() && !trimmedIs(c.c2f6, "N")) {
        dialogs().message(kNoStdDednsSeparateRun);
        return false;
    }
    // The form is kept in the session, not on the stack, so the rows and layout remain after this
    // function returns.
    CurrentStdDednForms& forms = currentSession().kept<CurrentStdDednForms>();
    forms.form = std::make_unique<StdDednForm>();
    StdDednForm& f = *forms.form;
    f.rows = stdDednLines(o);
    const bool sheet = trimmedIs(c.printmode, "E");
    rep::LayoutPtr lay = stdDednLayout(o, c.printmode, f.rows.get());
    (sheet ? f.QuickRep3 : o.reportno == 2 ? f.QuickRep2 : f.QuickRep1) = lay;
    // The call mode is shared context, so it is held here, set to "C" for the heading and output
    // steps, and put back afterwards. A return added in between would leave "C" behind for later
    // code.
    const QString heldCallmode = c.callmode;
    c.callmode = QStringLiteral("C");
    startHeadingMode();
    ReportVars& r = repvars();
    // The page per pay point is the layout's own.
    r.headingmode = QStringLiteral("X");
    r.newpagebox = nullptr;
    if (sheet) {
        f.selectSpreadsheet(lay);
        // The spreadsheet's heading elements are named one by one because their names do not share
        // a single suffix: two end in "3" and two begin with "qre".
        r.headprog = rep::ElementRef(lay, QStringLiteral("qrlprog3"));
        r.headcomp = rep::ElementRef(lay, QStringLiteral("qrlcomp3"));
        r.headdate = rep::ElementRef(lay, QStringLiteral("qredate"));
        r.headversion = rep::ElementRef(lay, QStringLiteral("qreversion"));
    } else {
        // The group band and the suffix must agree with the names given in stdDednLayout():
        // "dtbppt1" with "1" for contributions, "dtbppt" with no suffix for deductions.
        f.selectPrinted(lay, o.reportno == 2 ? QStringLiteral("dtbppt1") : QStringLiteral("dtbppt"), o.reportno == 2 ? QStringLiteral("1") : QString());
    }
    const bool sent = n114pdatehds();
    c.callmode = heldCallmode;
    return sent;
}

} // namespace qv
