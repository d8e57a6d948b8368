/*
 * Reads one tax year's brought forward and carried forward totals of the current company into
 * memory and lays them out as a local list, a US$ list or a one-line-per-row sheet. bfcfReport
 * drives the work: it puts a fresh form in the session, fills its rows through bfcfLines, builds
 * the layout over those rows with bfcfLayout and hands the layout to the shared report variables
 * before calling n120pfore. One set of rows serves each of the layouts, which differ in the
 * columns they pick from it. The layout only points at the rows, so both are held by the session's
 * form.
 */
#include "reports/ytd/bfcftotals.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

// The order here fixes the select list and the row positions together: three columns come first,
// so entry i is read from result column 3 + i, and c7zwlcfgross at index 2 comes from column 5.
// The names are spliced into the SQL text, so they must stay plain column names. A field named in
// a column table of bfcfLayout has to appear here too, or the rows will not carry it.
const char* const kBfcfFields[] = {"c7zwlbfgross", "c7zgross",    "c7zwlcfgross", "c7rtpaye",    "c7rtallows",  "c7rtdedns",   "c7rtodedns",
                               "c7zwlbfnet",   "c7znet",      "c7zwlcfnet",   "c7nstbfgross", "c7nstgr",     "c7nstcfgross", "c7nstpaye",
                               "c7nstallow",   "c7nstdedns",  "c7nstodedns",  "c7nstbfnet",  "c7nstnet",    "c7nstcfnet",  "c7bfgross",
                               "c7gross",      "c7cfgross",   "c7payeamt",    "c7allows",    "c7dedns",     "c7odedns",    "c7bfnet",
                               "c7net",        "c7cfnet"};

// Owns the rows beside the layouts that point at them, so replacing the form drops both together.
struct BfCfForm : LayoutForm {
    BfCfForm() : LayoutForm(QStringLiteral("Tqvqcototgn")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};

// Session holder that keeps the form alive after bfcfReport has returned.
struct BfCfForms {
    std::unique_ptr<BfCfForm> form;
};

} // namespace

std::unique_ptr<rep::MemoryRows> bfcfLines(int year)
{
    // Field names and select list grow in step in the loop below; a column added to one must be
    // added to the other at the same place.
    QStringList fields{QStringLiteral("c7rel"), QStringLiteral("c7period"), QStringLiteral("payday")};
    QString sql = QStringLiteral("select t.c7rel, t.c7period, d.c3payday");
    for (const char* f : kBfcfFields) {
        fields << QString::fromLatin1(f);
        // A null amount is read as 0, so it prints as a number and leaves the sums unchanged.
        sql += QStringLiteral(", coalesce(t.") + QString::fromLatin1(f) + QStringLiteral(", 0)");
    }
    // The left join keeps a period that has no date row, with an empty pay day. It relies on at
    // most one date row per company, year and period, since a second would repeat the line and
    // count its amounts twice. The filter tests the plain c7gross and c7net whichever currency is
    // printed later, and a null in either counts as 0 and drops the row.
    sql += QStringLiteral(" from qvcotots t left join qvcodates d on d.c3comp = t.c7comp and d.c3year = t.c7taxyear and d.c3period = t.c7period "
                          "where t.c7comp = ? and t.c7ppt = '999' and t.c7taxyear = ? and coalesce(t.c7gross, 0) <> 0 and coalesce(t.c7net, 0) <> 0 "
                          "order by t.c7period");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp, year});
    while (q.next()) {
        QVariantList row{q.value(0).toString().trimmed(), q.value(1).toInt(), q.value(2).toString().trimmed()};
        for (int i = 0; i < int(std::size(kBfcfFields)); ++i)
            row << q.value(3 + i).toDouble();
        rows->append(std::move(row));
    }
    return rows;
}

// Printmode "E" wins over usd: with both set the result is QuickRep2 with the plain title. The
// rows are not owned here, so the caller must keep them for as long as the layout is used.
rep::LayoutPtr bfcfLayout(int year, bool usd, const QString& printmode, rep::MemoryRows* rows)
{
    const Context& c = ctx();
    // bfcfReport makes the same test to choose where the layout is stored; the two must agree, or
    // a layout would be filed under another one's name.
    const bool sheet = printmode.trimmed() == QLatin1String("E");
    const QString sfx = sheet ? QString() : usd ? QStringLiteral("3") : QString();
    auto l = std::make_shared<rep::Layout>(sheet ? QStringLiteral("QuickRep2") : usd ? QStringLiteral("QuickRep3") : QStringLiteral("QuickRep1"));
    l->page.width = 612;   // US Letter portrait
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 30;
    // addBand hands out references, and ch, d and s are all in use after later bands have been
    // added. Reserving room first keeps those references valid; four bands are added, so six is
    // enough.
    l->bands.reserve(6);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const QString title = usd && !sheet ? QStringLiteral("US$ Control Totals Bfwd / Cfwd Totals") : QStringLiteral("Control Totals Bfwd / Cfwd Totals");
    l->title = title;
    const QString yearText = QStringLiteral("Tax Year ") + QString::number(year);

    // h1 to h3 are the heading lines from top to bottom, with an empty string for an unused line.
    // Columns with summed false are the brought and carried forward balances: these are running
    // figures, and adding them over the periods would give no meaningful year total.
    struct Col {
        const char* h1;
        const char* h2;
        const char* h3;
        const char* field;
        bool summed;
    };
    std::vector<Col> cols;
    // The sheet puts its whole heading in h1, because its heading band is a single line of 12.
    if (sheet)
        cols = {{"Bfwd Gross", "", "", "c7bfgross", false}, {"Gross", "", "", "c7gross", true},  {"Cfwd Gross", "", "", "c7cfgross", false},
                {"PAYE", "", "", "c7payeamt", true},        {"Allows", "", "", "c7allows", true}, {"Std Dedns", "", "", "c7dedns", true},
                {"Sundry Dedns", "", "", "c7odedns", true}, {"Bfwd Net", "", "", "c7bfnet", false}, {"Net", "", "", "c7net", true},
                {"Cfwd  Net", "", "", "c7cfnet", false}};
    else if (usd)
        cols = {{"Brought", "Forward", "Gross", "c7nstbfgross", false}, {"", "Current", "Gross", "c7nstgr", true},
                {"Carried", "Forward", "Gross", "c7nstcfgross", false}, {"", "", "PAYE", "c7nstpaye", true},
                {"", "Allow", "-ances", "c7nstallow", true},           {"", "Std", "Dedns", "c7nstdedns", true},
                {"", "Sundry", "Dedns", "c7nstodedns", true},          {"Brought", "Forward", "Net", "c7nstbfnet", false},
                {"", "Current", "Net", "c7nstnet", true},              {"Carried", "Forward", "Net", "c7nstcfnet", false}};
    else
        cols = {{"Brought", "Forward", "Gross", "c7zwlbfgross", false}, {"", "Current", "Gross", "c7zgross", true},
                {"Carried", "Forward", "Gross", "c7zwlcfgross", false}, {"", "", "PAYE", "c7rtpaye", true},
                {"", "Allow", "-ances", "c7rtallows", true},           {"", "Std", "Dedns", "c7rtdedns", true},
                {"", "Sundry", "Dedns", "c7rtodedns", true},           {"Brought", "Forward", "Net", "c7zwlbfnet", false},
                {"", "Current", "Net", "c7znet", true},                {"Carried", "Forward", "Net", "c7zwlcfnet", false}};

    if (sheet) {
        rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 12);
        t.add(Element::label(QStringLiteral("qrlprog2"), 0, 0, QStringLiteral("Toskane"), 50));
        t.add(Element::label(QStringLiteral("qreyear"), 52, 0, yearText, 60));
        t.add(Element::label(QStringLiteral("qreversion"), 114, 0, c.versioncaption, 60));
        t.add(Element::label(QStringLiteral("qrecomp"), 176, 0, c.c2name, 100));
        t.add(Element::label(QStringLiteral("qretitle"), 278, 0, title, 140));
        t.add(Element::label(QStringLiteral("qrerunon"), 420, 0, QStringLiteral("Run on ") + now, 100));
    } else {
        rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 50);
        h.add(Element::label(QStringLiteral("qrlprog") + sfx, 0, 0, usd ? QStringLiteral("Quorin") : repvars().progname, 120)).size(7);
        h.add(Element::label(QStringLiteral("qrlcomp") + sfx, 130, 0, c.c2name, 250)).bold();
        rep::Element pn = Element::label(QStringLiteral("qrlpage") + sfx, width - 100, 0, QStringLiteral("Page Number "), 100);
        pn.kind = rep::ElementKind::PageNumber;
        h.add(pn).right().size(7);
        h.add(Element::label(QStringLiteral("qrlyear") + sfx, 0, 14, yearText, 120)).size(7);
        h.add(Element::label(QStringLiteral("qrltitle") + sfx, 130, 14, title, 250)).bold();
        h.add(Element::label(QStringLiteral("qrlrunon") + sfx, width - 150, 14, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150))
            .right()
            .size(7);
        h.add(Element::label(QStringLiteral("qrlversion") + sfx, width - 150, 28, c.versioncaption, 150)).right().size(7);
    }
    const double amountW = sheet ? 46 : 44;
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, sheet ? 12 : 34);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 11);
    // The list needs the extra height for the closing line placed at 18, below the sums at 2; the
    // sheet has no closing line.
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, sheet ? 12 : 32);
    // List lines show whole units while the sums show two decimals, so adding up the printed lines
    // by hand can differ slightly from the printed sum.
    const QString lineMask = sheet ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0");
    const QString sumMask = QStringLiteral("###,##0.00");
    // On the list the fixed headings sit at 22, level with the third heading line of the amount
    // columns (11 * 2).
    const double rowTop = sheet ? 0 : 22;
    ch.add(Element::label(QStringLiteral("qrhrel"), 0, rowTop, QStringLiteral("Version"), 40)).size(7);
    ch.add(Element::label(QStringLiteral("qrhperiod"), 42, rowTop, QStringLiteral("Period"), 26)).size(7);
    ch.add(Element::label(QStringLiteral("qrhpayday"), 70, rowTop, QStringLiteral("Pay Date"), 46)).size(7);
    d.add(Element::text(QStringLiteral("qrdrel"), 0, 0, QStringLiteral("c7rel"), 40)).size(7);
    d.add(Element::number(QStringLiteral("qrdperiod"), 42, 0, QStringLiteral("c7period"), QStringLiteral("0"), 26)).right().size(7);
    d.add(Element::text(QStringLiteral("qrdpayday"), 70, 0, QStringLiteral("payday"), 46)).size(7);
    double x = 118;
    for (const Col& col : cols) {
        const QString f = QString::fromLatin1(col.field);
        int row = 0;
        // row advances for an empty heading as well, so each word keeps its own line: PAYE, with
        // two empty strings before it, lands at 22. The row number in the element name keeps the
        // headings of one field distinct.
        for (const char* h : {col.h1, col.h2, col.h3}) {
            if (*h)
                ch.add(Element::label(QStringLiteral("qrh%1").arg(row) + f, x, sheet ? 0 : 11.0 * row, QString::fromLatin1(h), amountW)).right().size(7);
            ++row;
        }
        d.add(Element::number(QStringLiteral("qrd") + f, x, 0, f, lineMask, amountW)).right().size(7);
        if (col.summed)
            s.add(Element::sum(QStringLiteral("qrs") + f, x, 2, f, sumMask, amountW)).right().size(7);
        x += amountW + 1;
    }
    if (!sheet)
        s.add(Element::label(QStringLiteral("qrlend") + sfx, 0, 18, QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')),
                             width))
            .centre()
            .size(7);
    l->rows = rows;
    return l;
}

bool bfcfReport(int year, bool usd)
{
    Context& c = ctx();
    BfCfForms& forms = currentSession().kept<BfCfForms>();
    // Replaces the form of an earlier run, and with it that run's rows.
    forms.form = std::make_unique<BfCfForm>();
    BfCfForm& f = *forms.form;
    f.rows = bfcfLines(year);
    const bool sheet = c.printmode.trimmed() == QLatin1String("E");
    // The rows must be read before this point, as the layout takes their bare pointer; ownership
    // stays with the form.
    rep::LayoutPtr lay = bfcfLayout(year, usd, c.printmode, f.rows.get());
    (sheet ? f.QuickRep2 : usd ? f.QuickRep3 : f.QuickRep1) = lay;
    ReportVars& r = repvars();
    // The sheet and the printed lists go into different slots, and the slot has to be filled
    // before n120pfore, which takes no argument.
    if (sheet) {
        r.excelrep = lay;
    } else {
        r.currep = lay;
    }
    // The list carries its own headings: straight to the output.
    return n120pfore();
}

} // namespace qv
