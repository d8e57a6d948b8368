/*
 * Turns the filled year-to-date work tables into two outputs, a paged document and a CSV byte
 * array. Both builders fetch the employees in pay-point order, then the lines of each employee,
 * and finish with the company totals stored under pay point "999". The printed form also adds a
 * totals section whenever the pay point changes. One writer object owns the vertical position and
 * the page breaks, so the layout code only hands it rows of placed cells. The period mode chooses
 * between a one-currency and a four-bucket layout, and also decides how the totals are read and
 * paired.
 */
#include "reports/ytd/ytdtotalslayout.h"

#include "common/formatting.h"
#include "db/database.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <QVariant>
#include <array>
#include <vector>

namespace qv::rep {

namespace {

// Doubles as a key and a switch: totals() looks up the company rows with it, while pptDesc() and
// the section caption test for it to print "Company Totals".
const QString kCompanyPpt = QStringLiteral("999");
// The totals rows in qvallp and qvdedp are those under this employee number, so totals() filters
// on it to keep other employees' rows out of the sums.
const QString kTotalsEmployee = QStringLiteral("99999");

using reportshared::trimmed;
QString ytdTotalsMoney(double v) { return formatFloat(v, QStringLiteral("###,###,##0.00")); }
// The mode is compared exactly as given, so an empty or padded value selects the two-currency
// form.
bool ytdTotalsSingle(const YtdTotalsLayoutOptions& o) { return o.periodMode == QLatin1String("A") || o.periodMode == QLatin1String("N"); }

// One piece of text on a printed line. It has no vertical position because YtdTotalsWriter
// supplies that when the line is placed.
struct Cell {
    double x, width;
    QString text;
    int align = 0;  // 0 left, 1 right
};

// Lines of text laid down the page, a new page when the page is full.
class YtdTotalsWriter {
public:
    YtdTotalsWriter(Document& doc, QStringList heading) : doc_(doc), heading_(std::move(heading)) {}
    // Breaks the page before the line is placed, so a line is not split. With a page height of 800
    // and a bottom margin of 40, a line at y 748 still fits (748 + 12 = 760), while one at 749
    // goes to a new page. The first call finds no pages and opens page 1.
    void row(const std::vector<Cell>& cells, bool bold = false)
    {
        if (doc_.pages.empty() || y_ + 12 > doc_.page.height - doc_.page.bottomMargin)
            newPage();
        put(cells, bold);
    }
    // Needs no page check of its own: if the gap runs past the bottom, the next row() starts a new
    // page.
    void gap() { y_ += 6; }
    // Writes the heading through put() and not row(), since row() may itself call newPage(). Any
    // caller can use it to force a break; the next row then follows the heading.
    void newPage()
    {
        doc_.pages.emplace_back();
        doc_.pages.back().paper = doc_.page;
        y_ = doc_.page.topMargin;
        // The page was already added above, so the size of the list is this page's number,
        // starting at 1.
        put({{doc_.page.leftMargin, 300, QStringLiteral("Toskane")},
             {doc_.page.width - doc_.page.rightMargin - 120, 120,
              QStringLiteral("Page ") + QString::number(doc_.pages.size()), 1}},
            false);
        for (const QString& h : heading_)
            put({{doc_.page.leftMargin, doc_.page.width - doc_.page.leftMargin - doc_.page.rightMargin, h}}, true);
        y_ += 6;
    }

private:
    // Needs an open page, because it writes to the last one. Heading lines pass through here too,
    // so they also take numbers from rowCount, which runs on across pages.
    void put(const std::vector<Cell>& cells, bool bold)
    {
        const int row = ++doc_.rowCount;
        for (const Cell& c : cells) {
            // An empty cell makes no item but the line still takes its 12 units, so a row of empty
            // cells leaves a blank line.
            if (c.text.isEmpty())
                continue;
            PageItem item;
            item.rect = QRectF(c.x, y_, c.width, 11);
            item.text = c.text;
            item.font.bold = bold;
            item.alignment = c.align;
            item.row = row;
            doc_.pages.back().items.push_back(item);
        }
        y_ += 12;
    }

    // Held by reference, so the document must outlive the writer and changes to its page settings
    // are seen by the next newPage().
    Document& doc_;
    QStringList heading_;
    double y_ = 0;
};

// The number and pay point as printed (trimmed) and as stored (the keys of the work rows: leading
// blanks kept, so "    1" and "1" are two employees).
struct YtdTotalsEmployee {
    QString number, ppt, name;
    QString numberKey, pptKey;
    int zperiods = 0, uperiods = 0;
};

// One half of an employee line. In the one-currency layout only b[0] is printed; with two
// currencies all four amounts are.
struct Side {
    QString code, desc, type, usd;
    std::array<double, 4> b{};
    bool present = false;
};
struct YtdTotalsLine {
    Side a, d;
};

// The left join keeps an employee who has totals but no master row, with an empty name and zero
// period counts. The order, pay point then number, is a rule for buildYtdTotalsDocument: it
// detects a new pay point by comparing neighbours, so unsorted rows would print the same pay
// point's section several times.
std::vector<YtdTotalsEmployee> ytdTotalsEmployees(Database& db, const QString& comp)
{
    std::vector<YtdTotalsEmployee> out;
    QSqlQuery q = db.exec(QStringLiteral("select distinct t.y10number, t.y10ppt, m.m1first, m.m1name, m.m1zperiods, m.m1uperiods "
                                         "from qvytdtotals t left join qvmaster m on m.m1comp = t.y10comp and "
                                         "m.m1number = t.y10number where t.y10comp = ? order by 2, 1"),
                          {comp});
    while (q.next()) {
        // Without a first name the surname stands alone, which avoids a leading blank.
        const QString first = trimmed(q.value(2)), surname = trimmed(q.value(3));
        out.push_back({trimmed(q.value(0)), trimmed(q.value(1)), first.isEmpty() ? surname : first + QLatin1Char(' ') + surname,
                       reportshared::numberKey(q.value(0)), reportshared::numberKey(q.value(1)), q.value(4).toInt(), q.value(5).toInt()});
    }
    return out;
}

// Expects the stored number (numberKey), not the printed one: a trimmed number would miss rows
// stored with leading blanks.
std::vector<YtdTotalsLine> lines(Database& db, const QString& comp, const QString& number)
{
    std::vector<YtdTotalsLine> out;
    QSqlQuery q = db.exec(QStringLiteral("select y10a1code, y10adesc, y10atype, y10anst, y10a1amt, y10amt2, y10amt3, y10amt4, "
                                         "y10d1code, y10ddesc, y10dtype, y10dnst, y10d1amt, y10amt5, y10amt6, y10amt7 "
                                         "from qvytdtotals where y10comp = ? and y10number = ? order by y10seq"),
                          {comp, number});
    while (q.next()) {
        YtdTotalsLine l;
        for (int side = 0; side < 2; ++side) {
            Side& s = side == 0 ? l.a : l.d;
            // The query returns eight columns per side in the same order, so one loop reads both.
            // For the deduction side `at` is 8, and its b[2] comes from column 8 + 4 + 2 = 14,
            // which is y10amt6. Changing the select list means changing this arithmetic.
            const int at = side * 8;
            // Only a null code means there is nothing on this side; a blank code still counts as
            // present and its amounts are printed.
            s.present = !q.value(at).isNull();
            s.code = trimmed(q.value(at));
            s.desc = trimmed(q.value(at + 1));
            s.type = trimmed(q.value(at + 2));
            s.usd = trimmed(q.value(at + 3));
            for (int i = 0; i < 4; ++i)
                s.b[size_t(i)] = q.value(at + 4 + i).toDouble();
        }
        out.push_back(l);
    }
    return out;
}

// The default value, with present false, serves as the filler for a side that has no partner.
struct Total {
    int code = 0;
    QString desc;
    std::array<double, 4> b{};
    int qty = 0;
    bool present = false;
};
// A printed totals line: an allowance total beside a deduction total.
struct TotalLine {
    Total a, d;
};

// One amount other than zero is enough, so {0, 0, 5, 0} counts, and so does a negative amount.
// Amounts that cancel each other are still kept, because nothing is added up.
bool ytdTotalsNonZero(const std::array<double, 4>& b) { return b != std::array<double, 4>{}; }

// The allowance and deduction totals of a pay point (or "999" the company). In one-currency
// periods a QVALLP row holds both sides of its code, printed on one line; otherwise the
// allowances (QVALLP) and the deductions (QVDEDP) are two lists side by side.
std::vector<TotalLine> totals(Database& db, const QString& comp, const QString& ppt, bool oneCurrency)
{
    std::vector<TotalLine> out;
    std::vector<Total> allows, dedns;
    QSqlQuery a = db.exec(QStringLiteral("select a3allow, a3desc, a3amt, a3amt2, a3amt3, a3amt4, a3aqty, a3dedndesc, a3qty, "
                                         "a3damt2, a3damt3, a3damt4, a3dqty from qvallp where a3comp = ? and a3ppt = ? and "
                                         "a3number = ? order by a3allow"),
                          {comp, ppt, kTotalsEmployee});
    while (a.next()) {
        Total t{a.value(0).toInt(), trimmed(a.value(1)),
                {a.value(2).toDouble(), a.value(3).toDouble(), a.value(4).toDouble(), a.value(5).toDouble()},
                a.value(6).toInt(), true};
        // Replaces the true given above: a side is shown only when it holds money.
        t.present = ytdTotalsNonZero(t.b);
        // With two currencies only the allowance half of the row is used, since the deductions
        // come from qvdedp further down.
        if (!oneCurrency) {
            if (t.present)
                allows.push_back(t);
            continue;
        }
        // Both sides carry the code of the one row, which is what keeps an allowance and its
        // deduction on the same line.
        Total d{t.code, trimmed(a.value(7)),
                {a.value(8).toDouble(), a.value(9).toDouble(), a.value(10).toDouble(), a.value(11).toDouble()},
                a.value(12).toInt(), true};
        d.present = ytdTotalsNonZero(d.b);
        // A row with money on one side only is kept whole; the other side has present false and
        // prints blank.
        if (t.present || d.present)
            out.push_back({t, d});
    }
    if (oneCurrency)
        return out;
    QSqlQuery d = db.exec(QStringLiteral("select d4dedn, d4desc, d4amt, d4damt2, d4damt3, d4damt4, d4dqty from qvdedp where "
                                         "d4comp = ? and d4ppt = ? and d4number = ? order by d4dedn"),
                          {comp, ppt, kTotalsEmployee});
    while (d.next()) {
        Total t{d.value(0).toInt(), trimmed(d.value(1)),
                {d.value(2).toDouble(), d.value(3).toDouble(), d.value(4).toDouble(), d.value(5).toDouble()},
                d.value(6).toInt(), true};
        if (ytdTotalsNonZero(t.b))
            dedns.push_back(t);
    }
    // Pairs the lists by position, not by code. Three allowances and five deductions give five
    // lines, the last two with an empty Total on the left.
    for (size_t i = 0; i < std::max(allows.size(), dedns.size()); ++i)
        out.push_back({i < allows.size() ? allows[i] : Total{}, i < dedns.size() ? dedns[i] : Total{}});
    return out;
}

// The company has a fixed caption, so "999" is answered without a query. Other pay points are
// looked up by their stored key.
QString pptDesc(Database& db, const QString& comp, const QString& ppt)
{
    if (ppt == kCompanyPpt)
        return QStringLiteral("Company Totals");
    return trimmed(db.scalar(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {comp, ppt}));
}

} // namespace

QString ytdSemesterCaption(int viewYear, bool semesterFilter, int semester)
{
    if (viewYear != 2021 && semesterFilter)
        return QStringLiteral("Semester ") + QString::number(semester);
    return QStringLiteral("All Semesters");
}

// Walks the employees once and carries the current pay point in local variables that the lambdas
// share by reference. Each change of pay point closes the old section before opening the next, and
// the last section is closed after the loop.
Document buildYtdTotalsDocument(Database& db, const YtdTotalsLayoutOptions& o)
{
    Document doc;
    doc.title = QStringLiteral("YTD Totals");
    const bool one = ytdTotalsSingle(o);
    // The page shape has to be settled before the margin is read and before the first page copies
    // these settings.
    if (!one)
        doc.page.landscape();
    const double L = doc.page.leftMargin;
    YtdTotalsWriter w(doc,
             {o.companyName + QStringLiteral("   Year to Date Totals   Screen Year ") + QString::number(o.viewYear),
              o.rangeCaption + QStringLiteral("   ") + o.semesterCaption,
              QStringLiteral("Pay Updates ") + o.updates + QStringLiteral("   Version ") + o.version
                  + QStringLiteral("   Run on ") + o.runDate});
    const QString currency = o.periodMode == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    // In the order of the amounts in b, because titles() and sideCells() place both by the same
    // index.
    const QStringList buckets{QStringLiteral("Just ZWG"), QStringLiteral("ZWG Both"), QStringLiteral("Converted"),
                              QStringLiteral("Just US$")};

    // Column positions: one currency code, description, type, US$ flag and amount on each side;
    // two currencies code, description, the four buckets and (in the totals) the staff count.
    auto sideCells = [&](double x, const QString& code, const QString& desc, const QString& type, const QString& usd,
                         const std::array<double, 4>& b, bool present, std::vector<Cell>& cells, int staff = -1) {
        // Leaves this half empty without moving the other, because each half is placed from its
        // own x.
        if (!present)
            return;
        cells.push_back({x, 30, code, 1});
        if (one) {
            cells.push_back({x + 34, 90, desc});
            cells.push_back({x + 126, 14, type});
            cells.push_back({x + 142, 14, usd});
            cells.push_back({x + 158, 80, ytdTotalsMoney(b[0]), 1});
        } else {
            cells.push_back({x + 34, 70, desc});
            for (int i = 0; i < 4; ++i)
                cells.push_back({x + 106 + i * 62, 60, ytdTotalsMoney(b[size_t(i)]), 1});
            // Employee lines leave staff at -1 and get no count. A total passes its quantity, and
            // a zero is printed as "0".
            if (staff >= 0)
                cells.push_back({x + 354, 34, QString::number(staff), 1});
        }
    };
    // Must clear the widest left half. With one currency that ends at 158 + 80 = 238, and with two
    // at 354 + 34 = 388, so the right half starts at 270 and 392.
    const double right = one ? L + 270 : L + 392;
    auto titles = [&](bool withStaff) {
        std::vector<Cell> cells{{L, 30, QStringLiteral("Code"), 1}, {L + 34, 70, QStringLiteral("Allowance")},
                                {right, 30, QStringLiteral("Code"), 1}, {right + 34, 70, QStringLiteral("Deduction")}};
        for (double x : {L, right}) {
            if (one) {
                cells.push_back({x + 158, 80, currency, 1});
            } else {
                for (int i = 0; i < 4; ++i)
                    cells.push_back({x + 106 + i * 62, 60, buckets[i], 1});
                if (withStaff)
                    cells.push_back({x + 354, 34, QStringLiteral("No of Staff"), 1});
            }
        }
        w.row(cells, true);
    };
    // `key` the pay point as stored, `shown` as printed.
    auto totalsSection = [&](const QString& key, const QString& shown) {
        w.gap();
        w.row({{L, 400, key == kCompanyPpt ? QStringLiteral("Company Totals")
                                           : QStringLiteral("Pay Point Totals ") + shown + QLatin1Char(' ') + pptDesc(db, o.comp, key)}},
              true);
        titles(true);
        for (const TotalLine& t : totals(db, o.comp, key, one)) {
            std::vector<Cell> cells;
            sideCells(L, QString::number(t.a.code), t.a.desc, QString(), QString(), t.a.b, t.a.present, cells, t.a.qty);
            sideCells(right, QString::number(t.d.code), t.d.desc, QString(), QString(), t.d.b, t.d.present, cells, t.d.qty);
            w.row(cells);
        }
    };

    const std::vector<YtdTotalsEmployee> emps = ytdTotalsEmployees(db, o.comp);
    QString ppt, pptKey;   // the pay point printed and its stored key
    // False until the first employee, which keeps pptFooter() and the page change from acting
    // before there is a pay point to close.
    bool anyPpt = false;
    int staff = 0, justZwl = 0, both = 0;
    // Reads the pay point and counters as they stand, so it must run before the loop overwrites
    // them for the next pay point.
    auto pptFooter = [&]() {
        if (!anyPpt)
            return;
        totalsSection(pptKey, ppt);
        std::vector<Cell> f{{L, 200, QStringLiteral("Employees ") + QString::number(staff)}};
        if (!one) {
            f.push_back({L + 200, 150, QStringLiteral("Just ZWL ") + QString::number(justZwl)});
            f.push_back({L + 350, 200, QStringLiteral("Paid Both Currencies ") + QString::number(both)});
        }
        w.row(f, true);
    };
    for (const YtdTotalsEmployee& e : emps) {
        // Compares stored keys, so two pay points that look alike once trimmed remain separate
        // sections.
        if (!anyPpt || e.pptKey != pptKey) {
            pptFooter();
            // Breaks only between pay points; the first one starts on the page that row() opens.
            if (anyPpt && o.newPagePerPayPoint)
                w.newPage();
            anyPpt = true;
            ppt = e.ppt;
            pptKey = e.pptKey;
            staff = justZwl = both = 0;
            w.gap();
            w.row({{L, 400, QStringLiteral("Pay Point ") + ppt + QLatin1Char(' ') + pptDesc(db, o.comp, pptKey)}}, true);
            titles(false);
        }
        ++staff;
        // Each employee falls into exactly one of the two counts, so they add up to staff. The US$
        // periods alone decide: 12 ZWG and 3 US$ periods count as both, 12 and 0 as just ZWL.
        if (e.uperiods > 0)
            ++both;
        else
            ++justZwl;
        std::vector<Cell> head{{L, 50, QStringLiteral("Employee")}, {L + 50, 40, e.number}, {L + 92, 180, e.name}};
        if (!one) {
            head.push_back({L + 280, 20, QStringLiteral("Ppt")});
            head.push_back({L + 302, 30, e.ppt});
            head.push_back({L + 340, 70, QStringLiteral("ZWG Periods")});
            head.push_back({L + 410, 20, QString::number(e.zperiods), 1});
            head.push_back({L + 440, 70, QStringLiteral("US$ Periods")});
            head.push_back({L + 510, 20, QString::number(e.uperiods), 1});
        }
        w.row(head, true);
        for (const YtdTotalsLine& l : lines(db, o.comp, e.numberKey)) {
            std::vector<Cell> cells;
            sideCells(L, l.a.code, l.a.desc, l.a.type, l.a.usd, l.a.b, l.a.present, cells);
            sideCells(right, l.d.code, l.d.desc, l.d.type, l.d.usd, l.d.b, l.d.present, cells);
            w.row(cells);
        }
    }
    // The loop closes a section only when another begins, so the last one is closed here. With no
    // employees it returns at once.
    pptFooter();
    // Gives the company totals a page of their own. With no employees nothing precedes them, and
    // row() opens the first page by itself.
    if (o.newPagePerPayPoint && !emps.empty())
        w.newPage();
    totalsSection(kCompanyPpt, kCompanyPpt);
    return doc;
}

// Uses the same queries as the printed form but only the first amount of each side, whatever the
// mode. A line with nothing to show on either side is still written, with empty cells.
QByteArray ytdTotalsLayoutCsv(Database& db, const YtdTotalsLayoutOptions& o)
{
    auto row = [](const QStringList& cells) {
        QByteArray out;
        for (int i = 0; i < cells.size(); ++i) {
            if (i)
                out += ',';
            QString c = cells[i];
            // Quotes a cell only when it holds a comma or a quote, and doubles the quotes inside:
            // Smith, "Jo" becomes "Smith, ""Jo""".
            if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')))
                c = QLatin1Char('"') + c.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            out += toCp1252(c);
        }
        return out + "\r\n";
    };
    // Leaves out the thousands commas of the printed form, so an amount does not have to be
    // quoted.
    auto amount = [](double v) { return formatFloat(v, QStringLiteral("##0.00")); };
    QByteArray out = row({QStringLiteral("Toskane"), QStringLiteral("Year to Date Totals"), o.companyName,
                          QStringLiteral("Employee Range"), o.rangeCaption,
                          QStringLiteral("Screen Year ") + QString::number(o.viewYear), o.version, o.runDate});
    out += row({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                QStringLiteral("Allowance"), QStringLiteral("Descr"), QStringLiteral("Amount"), QStringLiteral("Deduction"),
                QStringLiteral("Descr"), QStringLiteral("Amount")});
    for (const YtdTotalsEmployee& e : ytdTotalsEmployees(db, o.comp)) {
        const QString desc = pptDesc(db, o.comp, e.pptKey);
        for (const YtdTotalsLine& l : lines(db, o.comp, e.numberKey)) {
            QStringList cells{e.ppt, desc, e.number, e.name};
            for (const Side* s : {&l.a, &l.d}) {
                if (s->present && s->b[0] != 0)
                    cells << s->code << s->desc << amount(s->b[0]);
                else
                    cells << QString() << QString() << QString();
            }
            out += row(cells);
        }
    }
    out += row({QStringLiteral("Company Totals")});
    for (const TotalLine& t : totals(db, o.comp, kCompanyPpt, ytdTotalsSingle(o))) {
        // The three blanks stand for description, number and name, which lines the totals up with
        // the employee rows above.
        QStringList cells{kCompanyPpt, QString(), QString(), QString()};
        for (const Total* side : {&t.a, &t.d}) {
            if (side->present && side->b[0] != 0)
                cells << QString::number(side->code) << side->desc << amount(side->b[0]);
            else
                cells << QString() << QString() << QString();
        }
        out += row(cells);
    }
    return out;
}

} // namespace qv::rep
