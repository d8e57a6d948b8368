/*
 * Prints the medical aid contribution reports, on paper or as a spreadsheet, and supplies two
 * rules for the common report run. A print function picks the currency and filter, builds a form
 * holding a printed and a sheet layout, reads its rows into memory, sets the captions, selects one
 * layout and hands over to n114pdatehds. The rows are positional, so a field list, the select that
 * feeds it and the append that fills it must change together. Where a report selects by the print
 * marks on societies and schemes, markmedaids has to run before its rows are read. The form lives
 * in the session during the run and is released afterwards.
 */
#include "reports/period/medaidreports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "reports/common/commonqueries.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"
#include "reports/common/commonprep.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;

// The order is a contract with medAidCurrentReadRows: twelve text values copied straight from the
// query, then the total, employee, dependant and company amounts. The columns and bands find their
// values by these names.
const QStringList kMedAidCurrentFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"),  QStringLiteral("sex"),     QStringLiteral("dob"),    QStringLiteral("medaid"),
                          QStringLiteral("medno"),  QStringLiteral("idno"),    QStringLiteral("cost"),   QStringLiteral("costdesc"),
                          QStringLiteral("total"),  QStringLiteral("emp"),     QStringLiteral("dep"),    QStringLiteral("comp")};

using reportshared::numberKey;
using reportshared::cents;

// Builds the columns for both layouts from one list. The sheet has no group bands here to show the
// pay point, so it carries code and description as leading columns; the printed layout leaves them
// to its pay point band.
LayoutColumns medAidCurrentColumns(bool sheet)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    auto money = [](const char* name, const char* head, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), kColumnMoney, true, 60};
    };
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    // The thirteen columns from here on are shared by both layouts. Their widths add up to 670
    // (four money columns of 60 plus 430 for the text), so widening one means taking the room from
    // another or checking that the page still holds them.
    c.push_back(text("number", "Number", "number", 34));
    c.push_back(text("name", "Surname", "name", 70));
    c.push_back(text("first", "First Name", "first", 60));
    c.push_back(text("sex", "Sex", "sex", 16));
    c.push_back(text("dob", "Birth Date", "dob", 48));
    c.push_back(text("medaid", "Med Aid", "medaid", 34));
    c.push_back(text("medno", "Member No", "medno", 60));
    c.push_back(text("idno", "ID Number", "idno", 68));
    c.push_back(money("total", "Total", "total"));
    c.push_back(money("emp", "Employee", "emp"));
    c.push_back(money("dep", "Dependants", "dep"));
    c.push_back(money("comp", "Company", "comp"));
    c.push_back(text("cost", "Cost Centre", "cost", 40));
    return c;
}

// The members, pay point (and cost centre) then number, with their month-to-date amounts.
std::unique_ptr<rep::MemoryRows> medAidCurrentReadRows(bool usd, bool byCost)
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    // The three placeholders match the three binds by position: company, then the first and last
    // pay point, both ends included. Conditions added below must append their bind in the same
    // order.
    QString where = QStringLiteral("where p.p5comp = ? and p.p5ppt >= ? and p.p5ppt <= ? and p.p5fmedical = 'Y'");
    QVariantList binds{c.c2comp, c.fromppt, c.toppt};
    // The condition and its bind are added together; one without the other would leave the
    // statement with a wrong number of parameters.
    if (run.boxes.boxes.cmbnec == QLatin1String("Yes")) {
        where += QStringLiteral(" and p.p5empmedaid = ?");
        binds << run.chosenmedaid;
    }
    // The cost-centre order: this company's cost centres marked for printing, never the total line.
    if (byCost)
        where += QStringLiteral(" and k.c1print = 'Y' and k.c1cost <> 'zzzzzz'");
    // Both variants give employee, dependants, company in that order, so the loop below reads
    // positions 12 to 14 whichever currency was chosen.
    const QString amounts = usd ? QStringLiteral("m.m3nstmedaide, m.m3umedaiddep, m.m3nstmedaidc") : QStringLiteral("m.m3medaide, m.m3medaiddep, m.m3medaidc");
    // The left joins keep an employee who has no master, dates or month-to-date row; his missing
    // texts come out blank and his amounts as zero. By cost centre it is different: the conditions
    // on k fail on a null, so an employee without a matching cost centre row drops out. The order
    // by must follow the group bands, pay point and then cost centre, or a group would break more
    // than once.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1sex, d.d3birth, e.m1medaid, e.m1medaidno, e.m1idno, "
                       "p.p5cost, k.c1desc, ")
            + amounts
            + QStringLiteral(" from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                             "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                             "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                             "left join qvcost k on k.c1comp = p.p5comp and k.c1cost = p.p5cost "
                             "left join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number ")
            + where + (byCost ? QStringLiteral(" order by p.p5ppt, p.p5cost, p.p5number") : QStringLiteral(" order by p.p5ppt, p.p5number")),
        binds);
    auto rows = std::make_unique<rep::MemoryRows>(kMedAidCurrentFields);
    while (q.next()) {
        QVariantList row;
        // Positions 0 to 11 of the select are the first twelve fields, in the same order. Trimming
        // removes the padding of fixed-width columns.
        for (int i = 0; i < 12; ++i)
            row << q.value(i).toString().trimmed();
        const double e = q.value(12).toDouble(), d = q.value(13).toDouble(), k = q.value(14).toDouble();
        // The total is worked out here and goes in front of its three parts, as the field list has
        // it. With 40 for the employee, 25 for dependants and 65 from the company the row ends
        // 130, 40, 25, 65.
        row << cents((long double)e + d + k) << e << d << k;
        rows->append(row);
    }
    return rows;
}

// Holds the printed and the sheet layout of the current contributions report, both reading the
// same rows. The rows must come from medAidCurrentReadRows with the same byCost value, because the
// cost centre group relies on its sort order.
class CurrentMedAidForm : public LayoutForm {
public:
    CurrentMedAidForm(const QString& className, bool byCost) : LayoutForm(className)
    {
        const QString title = QStringLiteral("Current Medical Aid Contributions ");
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, medAidCurrentColumns(false));
        if (byCost) {
            // A group per cost centre inside the pay point, with its totals.
            rep::Layout& l = *QuickRep1;
            // The group breaks on the cost field, which the rows carry for both orders; the band
            // is added only when the rows are also sorted by it.
            rep::Band& gh = l.addBand(QStringLiteral("dtbcost"), rep::BandKind::GroupHeader, 14);
            gh.groupField = QStringLiteral("cost");
            gh.add(rep::Element::label(QStringLiteral("qrlcost"), 10, 1, QStringLiteral("Cost Centre"), 56)).bold();
            gh.add(rep::Element::text(QStringLiteral("qrdcost"), 68, 1, QStringLiteral("cost"), 40)).bold();
            gh.add(rep::Element::text(QStringLiteral("qrdcostdesc"), 110, 1, QStringLiteral("costdesc"), 200)).bold();
            // footerOf ties the footer to its header by name, so the two strings must stay the
            // same.
            rep::Band& gf = l.addBand(QStringLiteral("dtbcostfooter"), rep::BandKind::GroupFooter, 16);
            gf.footerOf = QStringLiteral("dtbcost");
            const rep::Band& pf = l.band(QStringLiteral("dtbpptfooter"));
            // The cost centre footer repeats the elements of the pay point footer, so its totals
            // stand under the same columns. Each copy gets the suffix "cost" to keep names
            // distinct: "qrlppttotals" becomes "qrlppttotalscost", which is the name looked up
            // just below to change the caption.
            for (const rep::Element& e : pf.elements)
                gf.add(e).name = e.name + QStringLiteral("cost");
            gf.element(QStringLiteral("qrlppttotalscost")).caption = QStringLiteral("Cost Centre Totals");
        }
        // The sheet gets no cost centre band, even by cost centre; there the cost column and the
        // row order show the grouping.
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, medAidCurrentColumns(true));
        // The company logo at the top right of the printed report.
        rep::Element logo;
        logo.name = QStringLiteral("qrilogo");
        logo.kind = rep::ElementKind::Image;
        logo.width = 80;
        logo.height = 40;
        // The right edge of the logo falls on the page width less both margins. With a page of 800
        // and margins of 20 each, left is 800 - 20 - 20 - 80 = 680.
        logo.left = QuickRep1->page.width - QuickRep1->page.leftMargin - QuickRep1->page.rightMargin - logo.width;
        QuickRep1->band(QStringLiteral("phb")).add(logo);
    }
    // Takes ownership of the rows and points both layouts at them. It has to be called before a
    // layout is run.
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        // Clearing destroys the former rows while the layouts still point at them, so nothing may
        // read a layout until the pointers are set again below.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        // The layouts borrow a plain pointer; cursors_ stays the owner, so the rows live until the
        // next setRows or the end of the form.
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

// Keeps the form of the running report. Assigning a new form destroys one left behind by a run
// that ended early.
struct CurrentMedAidForms {
    std::unique_ptr<CurrentMedAidForm> form;
};
// The holder comes from the current session, so sessions do not share a form.
CurrentMedAidForms& medaidforms() { return currentSession().kept<CurrentMedAidForms>(); }

// ---- report 32 ----

const QStringList kMedAidCurrentMasterFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("scheme"), QStringLiteral("schemedesc"),
                                QStringLiteral("number"), QStringLiteral("name"),    QStringLiteral("first"),  QStringLiteral("medno"),
                                QStringLiteral("empdep"), QStringLiteral("idno"),    QStringLiteral("total"),  QStringLiteral("dob"),
                                QStringLiteral("comp")};

// Columns of report 32. The medical aid code travels in the field named ppt, and its name in
// pptdesc, so that the ready-made pay point group of the printed layout can group by medical aid.
// That is why the "Med Aid" column reads ppt.
LayoutColumns masterColumns(bool sheet)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    auto money = [](const char* name, const char* head, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), kColumnMoney, true, 66};
    };
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("medaid", "Med Aid", "ppt", 0));
        c.push_back(text("scheme", "Scheme", "scheme", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Surname", "name", 90));
    c.push_back(text("first", "First Name", "first", 80));
    c.push_back(text("medno", "Member No", "medno", 70));
    c.push_back(money("empdep", "Emp + Deps", "empdep"));
    c.push_back(text("idno", "ID Number", "idno", 76));
    c.push_back(money("total", "Total", "total"));
    c.push_back(text("dob", "Birth Date", "dob", 56));
    c.push_back(money("comp", "Company", "comp"));
    return c;
}

// Report 32's pair of layouts: the pay point group is turned into a medical aid group, and a
// scheme group is added inside it. The rows must therefore arrive sorted by medical aid and then
// scheme, as both masterRows and ytdMasterRows deliver them.
class MedMasterForm : public LayoutForm {
public:
    MedMasterForm() : LayoutForm(QStringLiteral("Tqvqdmedmaster"))
    {
        const QString title = QStringLiteral("Employee Contributions by Medical Aid");
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, masterColumns(false));
        rep::Layout& l = *QuickRep1;
        // The longer caption needs a wider label, so the code and the name beside it move right:
        // the label is 64 wide, the code starts at 68 and the name at 106.
        l.element(QStringLiteral("qrlppt")).caption = QStringLiteral("Medical Aid");
        l.element(QStringLiteral("qrlppt")).width = 64;
        l.element(QStringLiteral("qrdppt")).left = 68;
        l.element(QStringLiteral("qrdpptdesc")).left = 106;
        l.element(QStringLiteral("qrlppttotals")).caption = QStringLiteral("Medical Aid Totals");
        rep::Band& gh = l.addBand(QStringLiteral("dtbscheme"), rep::BandKind::GroupHeader, 14);
        gh.groupField = QStringLiteral("scheme");
        gh.add(rep::Element::label(QStringLiteral("qrlscheme"), 10, 1, QStringLiteral("Scheme"), 40)).bold();
        gh.add(rep::Element::text(QStringLiteral("qrdscheme"), 52, 1, QStringLiteral("scheme"), 20)).bold();
        gh.add(rep::Element::text(QStringLiteral("qrdschemedesc"), 74, 1, QStringLiteral("schemedesc"), 200)).bold();
        rep::Band& gf = l.addBand(QStringLiteral("dtbschemefooter"), rep::BandKind::GroupFooter, 16);
        gf.footerOf = QStringLiteral("dtbscheme");
        // Copies the medical aid footer, so scheme totals line up with the medical aid totals. The
        // suffix turns "qrlppttotals" into "qrlppttotalsscheme". The copy also brings along the
        // caption set above, which is why it is replaced afterwards.
        for (const rep::Element& e : l.band(QStringLiteral("dtbpptfooter")).elements)
            gf.add(e).name = e.name + QStringLiteral("scheme");
        gf.element(QStringLiteral("qrlppttotalsscheme")).caption = QStringLiteral("Scheme Totals");
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, masterColumns(true));
    }
    // Same ownership as in the form above: cursors_ owns the rows, and both layouts borrow them
    // until the next call.
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct MedMasterForms {
    std::unique_ptr<MedMasterForm> form;
};
MedMasterForms& medmasterforms() { return currentSession().kept<MedMasterForms>(); }

// Reads report 32 for the current period from qvmedmaster. It picks rows by the print marks on
// society and scheme, so markmedaids must have committed the marks of this run first.
std::unique_ptr<rep::MemoryRows> masterRows(bool usd)
{
    const Context& c = ctx();
    const QString amounts = usd ? QStringLiteral("m.m3nstmedaide, m.m3umedaiddep, m.m3nstmedaidc") : QStringLiteral("m.m3medaide, m.m3medaiddep, m.m3medaidc");
    // The inner joins to society and scheme drop a member whose codes are not found or not marked.
    // The left joins keep one without master, dates or month-to-date data, with blanks and zeros.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select r.m7medaid, a.m4name, r.m7mscheme, s.m6desc, r.m7number, e.m1name, e.m1first, m.m3medaidno, e.m1idno, d.d3birth, ")
            + amounts
            + QStringLiteral(" from qvmedmaster r join qvmedaid a on a.m4comp = r.m7comp and a.m4medaid = r.m7medaid "
                             "join qvmscheme s on s.m6comp = r.m7comp and s.m6medaid = r.m7medaid and s.m6scheme = r.m7mscheme "
                             "left join qvmaster e on e.m1comp = r.m7comp and e.m1number = r.m7number "
                             "left join qvdates d on d.d3comp = r.m7comp and d.d3number = r.m7number "
                             "left join qvmtd m on m.m3comp = r.m7comp and m.m3number = r.m7number "
                             "where r.m7comp = ? and a.m4print = 'Y' and s.m6print = 'Y' order by r.m7medaid, r.m7mscheme, r.m7number"),
        {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kMedAidCurrentMasterFields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << q.value(i).toString().trimmed();
        const double e = q.value(10).toDouble(), d = q.value(11).toDouble(), k = q.value(12).toDouble();
        // The select lists member number, ID number and birth date together, while the field list
        // mixes them with the amounts, hence the jumps from 7 to 8 to 9. With 40 for the employee,
        // 25 for dependants and 65 from the company, empdep is 65, total 130 and comp 65.
        row << q.value(7).toString().trimmed() << cents((long double)e + d) << q.value(8).toString().trimmed() << cents((long double)e + d + k)
            << q.value(9).toString().trimmed() << k;
        rows->append(row);
    }
    return rows;
}

// Report 32 over a range: the members the run marked, by their society and scheme, with the
// range's history summed per employee in one grouped statement.
std::unique_ptr<rep::MemoryRows> ytdMasterRows(bool usd)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // Sums by employee: own part, dependants, company. Filled by the first statement and looked up
    // while reading the second.
    QHash<QString, std::array<double, 3>> sums;
    // The local amounts in ZWG where 2024 periods were paid in ZWL.
    const std::vector<int> zwl = zwlPeriods2024(c.fromperiod, c.toperiod);
    // Both forms return the number and three sums in the same order and take the same four binds.
    // The period range includes both ends and lies within the one viewed year. In the US$ form
    // coalesce makes an employee with nothing but nulls sum to 0.
    QSqlQuery t = db.exec(usd ? QStringLiteral("select t1number, sum(coalesce(t1nstmedaide, 0)), sum(coalesce(t1umedaiddep, 0)), "
                                               "sum(coalesce(t1nstmedaidc, 0)) from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                               "and t1period <= ? group by t1number")
                              : QString(QStringLiteral("select t1number, sum(") + zwgTerm(QStringLiteral("t1medaide"), zwl)
                                    + QStringLiteral("), sum(") + zwgTerm(QStringLiteral("t1medaiddep"), zwl) + QStringLiteral("), sum(")
                                    + zwgTerm(QStringLiteral("t1medaidc"), zwl)
                                    + QStringLiteral(") from qvtran where t1comp = ? and t1year = ? and t1period >= ? "
                                                     "and t1period <= ? group by t1number")),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (t.next())
        sums.insert(numberKey(t.value(0)), {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble()});
    // The history has been read in full, so this statement is closed before the next one opens on
    // the same database.
    t.finish();
    // Medical aid and scheme come from the employee's master record, not from the history. Someone
    // who changed scheme within the range therefore appears once, with the whole sum under the
    // scheme the master now holds.
    QSqlQuery q = db.exec(QStringLiteral("select e.m1medaid, a.m4name, e.m1mscheme, s.m6desc, p.p5number, e.m1name, e.m1first, e.m1medaidno, "
                                         "e.m1idno, d.d3birth from qvpmaster p "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "left join qvmedaid a on a.m4comp = e.m1comp and a.m4medaid = e.m1medaid "
                                         "left join qvmscheme s on s.m6comp = e.m1comp and s.m6medaid = e.m1medaid and s.m6scheme = e.m1mscheme "
                                         "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                                         "where p.p5comp = ? and p.p5fmedaid = 'Y' order by e.m1medaid, e.m1mscheme, p.p5number"),
                          {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kMedAidCurrentMasterFields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << q.value(i).toString().trimmed();
        // Both sides go through numberKey so that the same employee gives the same key. A marked
        // employee without history in the range still gets a line, with zeros.
        const auto v = sums.value(numberKey(q.value(4)), {0, 0, 0});
        // Here the parts go through cents before they are added, so empdep and total are built
        // from the same figures that the company column shows.
        const double e = cents(v[0]), d = cents(v[1]), k = cents(v[2]);
        row << q.value(7).toString().trimmed() << cents((long double)e + d) << q.value(8).toString().trimmed() << cents((long double)e + d + k)
            << q.value(9).toString().trimmed() << k;
        rows->append(row);
    }
    return rows;
}

// ---- reports 33, 40 and 43 ----

const QStringList kReconFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("medno"), QStringLiteral("title"),
                               QStringLiteral("number"), QStringLiteral("first"),  QStringLiteral("name"),  QStringLiteral("joined"),
                               QStringLiteral("left"),  QStringLiteral("scheme"),  QStringLiteral("schemedesc"), QStringLiteral("empdep"),
                               QStringLiteral("total"), QStringLiteral("comp"),  QStringLiteral("end"),   QStringLiteral("medcode"),
                               QStringLiteral("idno"),  QStringLiteral("grade"),  QStringLiteral("dob"),   QStringLiteral("sex")};

// Columns for reports 33, 40 and 43. As in report 32, the fields ppt and pptdesc carry the medical
// aid and its name.
LayoutColumns reconColumns(bool sheet)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    auto money = [](const char* name, const char* head, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), kColumnMoney, true, 62};
    };
    LayoutColumns c;
    // The sheet has its own column order and returns early, so a column added further down reaches
    // only the printed report. End date, medical code, ID number, grade, birth date and sex are
    // shown on the sheet alone.
    if (sheet) {
        // The spreadsheet's line: the society, the member, his dates, the scheme with its medical
        // code, the amounts and the master's details.
        c.push_back(text("medaid", "Med Aid", "ppt", 0));
        c.push_back(text("medname", "Med Aid Name", "pptdesc", 0));
        c.push_back(text("medno", "Member No", "medno", 0));
        c.push_back(text("title", "Title", "title", 0));
        c.push_back(text("number", "Number", "number", 0));
        c.push_back(text("first", "First Name", "first", 0));
        c.push_back(text("name", "Surname", "name", 0));
        c.push_back(text("joined", "Joined", "joined", 0));
        c.push_back(text("left", "Left", "left", 0));
        c.push_back(text("end", "End Date", "end", 0));
        c.push_back(text("scheme", "Scheme", "scheme", 0));
        c.push_back(text("medcode", "Med Code", "medcode", 0));
        c.push_back(text("schemedesc", "Description", "schemedesc", 0));
        c.push_back(money("empdep", "Emp + Deps", "empdep"));
        c.push_back(money("comp", "Company", "comp"));
        c.push_back(money("total", "Total", "total"));
        c.push_back(text("idno", "ID Number", "idno", 0));
        c.push_back(text("grade", "Grade", "grade", 0));
        c.push_back(text("dob", "Birth Date", "dob", 0));
        c.push_back(text("sex", "Sex", "sex", 0));
        return c;
    }
    // The printed widths add up to 680. The medical aid is missing from this list because the
    // group band shows it.
    c.push_back(text("medno", "Member No", "medno", 64));
    c.push_back(text("title", "Title", "title", 26));
    c.push_back(text("number", "Number", "number", 34));
    c.push_back(text("first", "First Name", "first", 70));
    c.push_back(text("name", "Surname", "name", 80));
    c.push_back(text("joined", "Joined", "joined", 50));
    c.push_back(text("left", "Left", "left", 50));
    c.push_back(money("empdep", "Emp + Deps", "empdep"));
    c.push_back(money("total", "Total", "total"));
    c.push_back(text("scheme", "Scheme", "scheme", 30));
    c.push_back(text("schemedesc", "Description", "schemedesc", 90));
    c.push_back(money("comp", "Company", "comp"));
    return c;
}

// One form for three reports, which differ in class name, title and rows. It groups by medical aid
// only; the scheme stays an ordinary column, even when report 33 sorts by it.
class ReconForm : public LayoutForm {
public:
    ReconForm(const QString& className, const QString& title) : LayoutForm(className)
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, reconColumns(false));
        rep::Layout& l = *QuickRep1;
        l.element(QStringLiteral("qrlppt")).caption = QStringLiteral("Medical Aid");
        l.element(QStringLiteral("qrlppt")).width = 64;
        l.element(QStringLiteral("qrdppt")).left = 68;
        l.element(QStringLiteral("qrdpptdesc")).left = 106;
        l.element(QStringLiteral("qrlppttotals")).caption = QStringLiteral("Medical Aid Totals");
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, reconColumns(true));
    }
    // Hands the rows to cursors_ and lets both layouts read the same set, so the sheet and the
    // printed report cannot differ in content.
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct ReconForms {
    std::unique_ptr<ReconForm> form;
};
ReconForms& reconforms() { return currentSession().kept<ReconForms>(); }

// Two different sources feed one row format. Each select starts with four columns of its own
// (medical aid, its name, member number, scheme) and continues with the shared person list, so
// positions 4 to 19 mean the same in both.
std::unique_ptr<rep::MemoryRows> reconRows(int reportno, bool usd)
{
    const Context& c = ctx();
    const QString amounts = usd ? QStringLiteral("m.m3nstmedaide, m.m3umedaiddep, m.m3nstmedaidc") : QStringLiteral("m.m3medaide, m.m3medaiddep, m.m3medaidc");
    // Fixes positions 4 to 19: title, number and names at 4 to 7, the joining and stopping dates
    // at 8 and 9, the scheme description at 10, the amounts at 11 to 13 and the rest from 14.
    // Inserting a column here shifts the indexes used in the append below.
    const QString person = QStringLiteral("e.m1title, e.m1number, e.m1first, e.m1name, d.d3joinmed, d.d3stopmed, s.m6desc, ") + amounts
                           + QStringLiteral(", d.d3end, s.m6medcode, e.m1idno, e.m1grade, d.d3birth, e.m1sex");
    const QString joins = QStringLiteral("left join qvmaster e on e.m1comp = m.m3comp and e.m1number = m.m3number "
                                         "left join qvdates d on d.d3comp = m.m3comp and d.d3number = m.m3number ");
    QString sql;
    // This branch reads the society marks, so markmedaids must have run. The inner join to qvmtd
    // leaves out a member without a month-to-date row, and the scheme and amounts come from that
    // row.
    if (reportno == 43) {
        // The run's list by membership number, of the ticked societies and schemes.
        // The list keeps every member under scheme "A"; the line shows his own scheme.
        sql = QStringLiteral("select r.m8medaid, a.m4name, r.m8medaidno, m.m3scheme, ") + person
              + QStringLiteral(" from qvmsmmaster r join qvmedaid a on a.m4comp = r.m8comp and a.m4medaid = r.m8medaid "
                               "join qvmtd m on m.m3comp = r.m8comp and m.m3number = r.m8number "
                               "left join qvmscheme s on s.m6comp = m.m3comp and s.m6medaid = m.m3empmedaid and s.m6scheme = m.m3scheme ")
              + joins
              + QStringLiteral("where r.m8comp = ? and a.m4print = 'Y' order by r.m8medaid, r.m8medaidno");
    } else {
        // Here the employees are chosen by the mark on qvpmaster, and society and scheme are left
        // joined, so a code without a description still gives a line. Report 33 sorts by scheme
        // and then member number within the medical aid; report 40 sorts by member number straight
        // away.
        sql = QStringLiteral("select m.m3empmedaid, a.m4name, m.m3medaidno, m.m3scheme, ") + person
              + QStringLiteral(" from qvpmaster p join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number "
                               "left join qvmedaid a on a.m4comp = m.m3comp and a.m4medaid = m.m3empmedaid "
                               "left join qvmscheme s on s.m6comp = m.m3comp and s.m6medaid = m.m3empmedaid and s.m6scheme = m.m3scheme ")
              + joins
              + QStringLiteral("where p.p5comp = ? and p.p5fmedaid = 'Y' order by m.m3empmedaid, ")
              + (reportno == 33 ? QStringLiteral("m.m3scheme, m.m3medaidno") : QStringLiteral("m.m3medaidno"));
    }
    QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kReconFields);
    while (q.next()) {
        // Reads a column as trimmed text; a null becomes an empty string.
        const auto t = [&](int i) { return q.value(i).toString().trimmed(); };
        const double e = q.value(11).toDouble(), d = q.value(12).toDouble(), k = q.value(13).toDouble();
        // The values follow kReconFields, not the select: the scheme code at position 3 waits
        // until after the dates so that it stands next to its description at 10. The three amounts
        // become empdep, total and comp.
        rows->append({t(0), t(1), t(2), t(4), t(5), t(6), t(7), t(8), t(9), t(3), t(10), cents((long double)e + d), cents((long double)e + d + k), k,
                      t(14), t(15), t(16), t(17), t(18), t(19)});
    }
    return rows;
}

} // namespace

// Gives "Medical Aid ABC Name" for one chosen medical aid, where code ABC is called Name, and a
// fixed text when there is no filter.
QString reconciliationCaption(bool specific, const QString& code, const QString& name)
{
    return specific ? QStringLiteral("Medical Aid ") + code + QLatin1Char(' ') + name : QStringLiteral("All Medical Aids");
}

// Prints reports 33, 40 and 43. Returns false when the marks cannot be written, after showing the
// error and before a form exists; otherwise it returns the result of n114pdatehds.
bool printmedrecon()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    // Of these three reports only 43 selects by the society marks; 33 and 40 go by the employees'
    // own mark and leave the society and scheme tables untouched.
    if (c.reportno == 43) {
        try {
            markmedaids();
        } catch (const DbError& err) {
            dialogs().error(kWorkRowsFailed + err.message());
            return false;
        }
    }
    const QString title = c.reportno == 43   ? QStringLiteral("Current Cimas Members Master Reconciliation")
                          : c.reportno == 33 ? QStringLiteral("Current Medical Aid by Scheme / Med Aid No")
                                             : QStringLiteral("Current Medical Aid by Med Aid No");
    const QString cls = c.reportno == 43 ? QStringLiteral("Tqvqdmcimas") : c.reportno == 33 ? QStringLiteral("Tqvqdmsmmaster") : QStringLiteral("Tqvqdcmednumber");
    ReconForms& forms = reconforms();
    // The session owns the form, and the plain pointer below is valid until the reset at the end
    // of this function.
    forms.form = std::make_unique<ReconForm>(cls, title);
    ReconForm* form = forms.form.get();
    const bool usd = request().currencychoice == Y;
    form->setRows(reconRows(c.reportno, usd));
    const bool specific = run.boxes.boxes.cmbnec == QLatin1String("Yes");
    // The name is looked up only for a chosen medical aid; without a filter it stays empty and the
    // caption ignores it.
    const QString name = specific ? dm().ibquorin
                                        .scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"),
                                                {c.c2comp, run.chosenmedaid})
                                        .toString()
                                        .trimmed()
                                  : QString();
    // The note and currency captions are set on the printed layout alone; the sheet layout is left
    // as built.
    form->QuickRep1->element(QStringLiteral("qrlnote")).caption = reconciliationCaption(specific, run.chosenmedaid.trimmed(), name);
    form->QuickRep1->element(QStringLiteral("qrlcurrency")).caption = usd ? QStringLiteral("US$ Amounts") : QString();
    r.headingmode = QStringLiteral("N");
    // Print mode "E" runs the sheet layout; other modes run the printed one, grouped on the
    // medical aid band that still bears the name dtbppt.
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    // The result is kept first because the form, with its layouts and rows, has to exist until the
    // run has finished and is released right after.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

// Writes the user's ticks into the society and scheme tables, where the selects of reports 32 and
// 43 test them. DbError is left to the callers, which show it and stop the report.
void markmedaids()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // The marks are written whole or not at all.
    RunTransaction tx;
    // Clearing the whole company first removes the marks of an earlier run; the loop below only
    // ever sets marks.
    db.exec(QStringLiteral("update qvmedaid set m4print = 'N' where m4comp = ?"), {c.c2comp});
    db.exec(QStringLiteral("update qvmscheme set m6print = 'N' where m6comp = ?"), {c.c2comp});
    for (const MedaidScheme& m : commonrun().medaidschemes) {
        // The pair is the society's code (three characters, as the server pads it) and the scheme's.
        const QString society = m.pair.left(3).trimmed(), scheme = m.pair.mid(3).trimmed();
        // The split is by position: "ABCS1" gives society "ABC" and scheme "S1", and "AB S1" gives
        // "AB" and "S1". A pair of three characters or fewer has no scheme and is skipped, as is
        // one that is not ticked.
        if (m.used != Y || society.isEmpty() || scheme.isEmpty())
            continue;
        // A society with several ticked schemes is marked once per scheme, which changes nothing
        // after the first time. The scheme update needs the society too, since a scheme is
        // identified by both codes.
        db.exec(QStringLiteral("update qvmedaid set m4print = 'Y' where m4comp = ? and m4medaid = ?"), {c.c2comp, society});
        db.exec(QStringLiteral("update qvmscheme set m6print = 'Y' where m6comp = ? and m6medaid = ? and m6scheme = ?"), {c.c2comp, society, scheme});
    }
    // An exception in one of the updates leaves before this line, so the marks are not committed
    // in part.
    tx.commit();
}

// Prints report 32, for the current period or over a range of periods. Returns false if marking
// fails, otherwise the result of n114pdatehds.
bool printmedmaster()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    // Call mode "P" is the range. Its rows are chosen by the employees' own mark, so the society
    // and scheme marks are written just for the current period.
    const bool ytd = c.callmode == QLatin1String("P");
    if (!ytd) {
        try {
            markmedaids();
        } catch (const DbError& err) {
            dialogs().error(kWorkRowsFailed + err.message());
            return false;
        }
    }
    MedMasterForms& forms = medmasterforms();
    forms.form = std::make_unique<MedMasterForm>();
    MedMasterForm* form = forms.form.get();
    const bool usd = request().currencychoice == Y;
    // Both readers fill the same field list in the same sort order, so the form does not need to
    // know which one was used.
    form->setRows(ytd ? ytdMasterRows(usd) : masterRows(usd));
    const bool specific = run.boxes.boxes.cmbnec == QLatin1String("Yes");
    const QString name = specific ? dm().ibquorin
                                        .scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"),
                                                {c.c2comp, run.chosenmedaid})
                                        .toString()
                                        .trimmed()
                                  : QString();
    form->QuickRep1->element(QStringLiteral("qrlnote")).caption = medAidSocietyCaption(specific, name);
    form->QuickRep1->element(QStringLiteral("qrlcurrency")).caption = usd ? QStringLiteral("US$ Amounts") : QString();
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // Frees the layouts and rows once the run is over, so the session does not hold them until the
    // next report.
    forms.form.reset();
    return out;
}

// Caption shared by report 32 and the current contributions. For a medical aid called Name it
// gives "Only Name"; the text for no filter begins with a space.
QString medAidSocietyCaption(bool specific, const QString& name)
{
    return specific ? QStringLiteral("Only ") + name : QStringLiteral(" All Medical Aids");
}

// Prints the current contributions, reports 17 and 65, and returns the result of n114pdatehds. No
// marks are written, because the rows are chosen by pay point range and the employees' medical
// flag.
bool printcurrmedaid()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    // Report 65 is in US$ whatever the currency choice says; report 17 follows the choice.
    const bool usd = c.reportno == 65 || (c.reportno == 17 && request().currencychoice == Y);
    // The cost centre order needs report 17, the chosen pay point order and the flag together. The
    // same value goes to the form and to the row reader, which keeps bands and sort order in step.
    const bool byCost = c.reportno == 17 && run.boxes.boxes.cmbpptorder == QLatin1String("Yes") && c.q1flag87 == Y;
    CurrentMedAidForms& forms = medaidforms();
    forms.form = std::make_unique<CurrentMedAidForm>(c.reportno == 17 ? QStringLiteral("Tqvqdmedaid") : QStringLiteral("Tqvqdnstmedaid"), byCost);
    CurrentMedAidForm* form = forms.form.get();
    form->setRows(medAidCurrentReadRows(usd, byCost));
    // The logo; a file that cannot be loaded is dropped for the rest of the run.
    r.logoflag = c.logofile.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    // The flag above must be set first. The logo goes to the printed layout, the one that was
    // given an image element.
    loadlogo(form->QuickRep1);
    // Must stay ahead of the caption lines below, which read r.convcaption.
    prepconvcaption();
    const bool specific = run.boxes.boxes.cmbnec == QLatin1String("Yes");
    const QString name = specific ? dm().ibquorin
                                        .scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"),
                                                {c.c2comp, run.chosenmedaid})
                                        .toString()
                                        .trimmed()
                                  : QString();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    form->QuickRep1->element(QStringLiteral("qrlnote")).caption = medAidSocietyCaption(specific, name);
    form->QuickRep1->element(QStringLiteral("qrlcurrency")).caption = usd ? QStringLiteral("US$ Amounts") : QString();
    if (c.reportno == 65) {
        // The US$ spreadsheet lists its employees only with "Output Pay Point Totals" "Yes".
        r.ppttotals = run.boxes.cmbppt == QLatin1String("Yes") ? QStringLiteral("Y") : QStringLiteral("N");
        // Switches off the detail band of the sheet alone; the printed layout keeps its lines
        // whatever the setting.
        form->QuickRep2->band(QStringLiteral("dtb")).enabled = r.ppttotals == QLatin1String("Y");
    }
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
using flagtext::N;
} // namespace

// The medical-aid reports: the contributions of the run's currency.
void medaidrule()
{
    // The US$ total is added up here, while the local branch uses the stored medaidtot. It serves
    // both as the test for a contribution and as the figure for row 5.
    const long double usdtotal = amt(Amt::nstmedaide) + amt(Amt::umedaiddep);
    const QString& choice = request().currencychoice;
    // An employee is selected only if the member total or the company part is not zero. The
    // amounts are added to the row, so repeated calls accumulate. Row 5 holds employee plus
    // dependants, and the company amount goes into both 4 and 6. A currency choice other than N or
    // Y adds nothing and selects nobody.
    if ((amt(Amt::medaidtot) != 0 || amt(Amt::medaidc) != 0) && choice == N) {
        row(1) += amt(Amt::medaide);
        row(3) += amt(Amt::medaiddep);
        row(4) += amt(Amt::medaidc);
        row(5) += amt(Amt::medaidtot);
        row(6) += amt(Amt::medaidc);
        select();
    } else if ((usdtotal != 0 || amt(Amt::nstmedaidc) != 0) && choice == Y) {
        // For example 30 for the employee, 20 for dependants and 50 from the company add 30 to row
        // 1, 20 to row 3, 50 to row 4, 50 to row 5 and 50 to row 6. Parts of 30 and -30 without a
        // company amount cancel out, and the employee is not selected.
        row(1) += amt(Amt::nstmedaide);
        row(3) += amt(Amt::umedaiddep);
        row(4) += amt(Amt::nstmedaidc);
        row(5) += usdtotal;
        row(6) += amt(Amt::nstmedaidc);
        select();
    }
}

// The medical-aid reports of the current period: the membership list instead of the walk.
bool medaidMembersWalk(const CommonRunBoxes& boxes)
{
    CommonRun& run = commonrun();
    // False tells the caller that this rule did not handle the run; it applies to call mode "C"
    // only.
    if (ctx().callmode != QLatin1String("C"))
        return false;
    // A failure is thrown, not returned, because false already means that the rule does not apply.
    if (!rebuildmedaidmaster(ctx().reportno, boxes.boxes.cmbnostra, run.chosenmedaid, run.medaidschemes))
        throw FailureShown{QStringLiteral("The medical aid list could not be written")};
    return true;
}

} // namespace qv
