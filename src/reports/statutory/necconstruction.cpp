/*
 * Lists the pension and NEC amounts of employees marked for NEC in a range of pay points, on paper
 * or as a spreadsheet, and supplies the rule by which two Common Reports gather NEC amounts.
 * printcurrneccon creates a form whose constructor builds both layouts and reads the rows they
 * share; it then sets captions and the signature block, selects one layout by print mode and runs
 * the heading routine. The pay point range and the NEC choice must be in the context and the
 * common run before the form is created, since the rows are read at that moment.
 */
#include "reports/statutory/necconstruction.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;

// The names stand in the order in which constructionReadRows appends its values: ten texts, the
// total, four contributions, union and surcharge. A field added here needs its value at the same
// place there.
const QStringList kConstructionFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("grade"),   QStringLiteral("necno"),  QStringLiteral("idno"),
                          QStringLiteral("dob"),   QStringLiteral("nec"),     QStringLiteral("total"),  QStringLiteral("pene"),
                          QStringLiteral("penc"),  QStringLiteral("nece"),    QStringLiteral("necc"),   QStringLiteral("union"),
                          QStringLiteral("surcharge")};

using reportshared::numberKey;
using reportshared::cents;
using reportshared::text;
LayoutColumn constructionMoney(const char* name, const char* head1, const char* head2, const char* field)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head1), QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true, 58};
}

// Gives both layouts their columns from one list, so they keep the same order. The sheet has four
// more: pay point, NEC, union and surcharge.
LayoutColumns constructionColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet)
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
    c.push_back(text("number", "Number", "number", 34));
    c.push_back(text("name", "Surname", "name", 70));
    c.push_back(text("first", "First Name", "first", 60));
    c.push_back(text("grade", "Grade", "grade", 30));
    c.push_back(text("necno", "NEC No", "necno", 50));
    c.push_back(text("idno", "ID Number", "idno", 68));
    c.push_back(text("dob", "Birth Date", "dob", 48));
    if (sheet) {
        c.push_back(text("nec", "NEC", "nec", 0));
        c.push_back(constructionMoney("union", "", "Union", "union"));
        c.push_back(constructionMoney("surcharge", "", "Surcharge", "surcharge"));
    }
    c.push_back(constructionMoney("total", "", "Total", "total"));
    c.push_back(constructionMoney("pene", "Pension", "Employee", "pene"));
    c.push_back(constructionMoney("penc", "Pension", "Company", "penc"));
    c.push_back(constructionMoney("nece", "NEC", "Employee", "nece"));
    c.push_back(constructionMoney("necc", "NEC", "Company", "necc"));
    return c;
}

// The caller owns the result and must keep it alive as long as a layout points to it.
std::unique_ptr<rep::MemoryRows> constructionReadRows()
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    Database& db = dm().ibquorin;
    // The construction surcharge: the current lines of deduction 17, this company's.
    QHash<QString, double> surcharge;
    // Read once for the whole company and looked up per employee below, which saves a query for
    // each row. Several lines of one employee are summed.
    QSqlQuery l = db.exec(QStringLiteral("select l1number, sum(l1amt) from qvless where l1comp = ? and l1dedn = 17 group by l1number"), {c.c2comp});
    // The key goes through numberKey here and at the lookup; both must use it or the surcharges
    // would not be found.
    while (l.next())
        surcharge.insert(numberKey(l.value(0)), l.value(1).toDouble());
    l.finish();
    // Both ends of the pay point range are included.
    QString where = QStringLiteral("where p.p5comp = ? and p.p5ppt >= ? and p.p5ppt <= ? and p.p5fnec = 'Y'");
    QVariantList binds{c.c2comp, c.fromppt, c.toppt};
    // The added condition and its value go last in both the text and the bind list, because the
    // placeholders are filled by position.
    if (run.boxes.boxes.cmbnec == QLatin1String("Yes")) {
        where += QStringLiteral(" and p.p5empnec = ?");
        binds << run.chosennec;
    }
    // The left joins keep an employee who lacks a master, dates or month-to-date row; the texts
    // are then empty and the amounts 0.
    QSqlQuery q = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1necno, e.m1idno, "
                                         "d.d3birth, e.m1nec, m.m3pensione, m.m3pensionc, m.m3nece, m.m3necc, m.m3union "
                                         "from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                                         "left join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number ")
                              + where + QStringLiteral(" order by p.p5ppt, p.p5number"),
                          binds);
    auto rows = std::make_unique<rep::MemoryRows>(kConstructionFields);
    while (q.next()) {
        QVariantList row;
        // The first ten selected columns match the first ten field names, so they are copied by
        // position.
        for (int i = 0; i < 10; ++i)
            row << q.value(i).toString().trimmed();
        const double pe = q.value(10).toDouble(), pc = q.value(11).toDouble(), ne = q.value(12).toDouble(), nc = q.value(13).toDouble();
        // The total is the two pension and two NEC amounts; union and surcharge stay outside it.
        // With 10.00, 20.00, 5.00 and 5.00 it is 40.00, whatever the union amount. The cast makes
        // the whole sum run in long double before rounding.
        row << cents((long double)pe + pc + ne + nc) << pe << pc << ne << nc << q.value(14).toDouble()
            << surcharge.value(numberKey(q.value(2)), 0.0);
        rows->append(row);
    }
    return rows;
}

// Holds the printed and the spreadsheet layout over one row set, so the data is read once
// whichever of them is used.
class NecConForm : public LayoutForm {
public:
    NecConForm() : LayoutForm(QStringLiteral("Tqvqdneccon"))
    {
        const QString title = QStringLiteral("Current NEC Construction");
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, constructionColumns(false));
        rep::Band& s = QuickRep1->band(QStringLiteral("sb"));
        // Room for the signature block added below; printcurrneccon sets the height again
        // according to the print-signature setting.
        s.height = 230;
        const char* const block[][2] = {{"qrlsigname", "Name ............................"},
                                        {"qrlsigdate", "Date ............................"},
                                        {"qrlsigpos", "Position ........................"},
                                        {"qrlsignature", "Signature ......................."},
                                        {"qrlchecked", "Checked By ......................"},
                                        {"qrlapproved", "Approved By ....................."}};
        // Two columns of three lines: even entries stand at the left, odd ones at 300. Entry 3,
        // "qrlsignature", comes to left 300 and top 80, and the last line has top 120.
        for (int i = 0; i < 6; ++i)
            s.add(rep::Element::label(QLatin1String(block[i][0]), (i % 2) * 300.0, 40 + (i / 2) * 40.0, QLatin1String(block[i][1]), 280));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, constructionColumns(true));
        // The form keeps the rows, and the layouts get a plain pointer to them on the next line.
        cursors_.push_back(constructionReadRows());
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct NecConForms {
    std::unique_ptr<NecConForm> form;
};
NecConForms& necconforms() { return currentSession().kept<NecConForms>(); }

} // namespace

// With the signature block the end line goes to 210, below its last line at 120; without it, to
// 45, close under the totals.
double necConstructionEndLine(const QString& p7flag58) { return p7flag58 == Y ? 210 : 45; }

bool printcurrneccon()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    NecConForms& forms = necconforms();
    forms.form = std::make_unique<NecConForm>();
    NecConForm* form = forms.form.get();
    // Called first, because the caption it prepares is read from the report variables just below.
    prepconvcaption();
    rep::Layout& p = *form->QuickRep1;
    p.element(QStringLiteral("qrlusd")).caption = r.convcaption;
    // The approval block with the print-signature setting; the end line below it, or below the totals.
    const bool block = c.p7flag58 == Y;
    // These names must match the labels the NecConForm constructor adds to the summary band.
    for (const char* name : {"qrlsigname", "qrlsigdate", "qrlsigpos", "qrlsignature", "qrlchecked", "qrlapproved"})
        p.show(QLatin1String(name), block);
    p.element(QStringLiteral("qrlend")).top = necConstructionEndLine(c.p7flag58);
    // The band ends 20 below the end line: 230 with the signature block, 65 without.
    p.band(QStringLiteral("sb")).height = necConstructionEndLine(c.p7flag58) + 20;
    loadlogo(form->QuickRep1);
    r.headingmode = QStringLiteral("N");
    // Print mode "E" takes the spreadsheet layout with its extra columns; the other modes take the
    // printed one.
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // Released only after the output is done, since the selected layout reads its rows from this
    // form.
    forms.form.reset();
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
} // namespace

// Reports 13 and 36: the NEC contributions; report 13 with the pension and union, report 36
// with the salary.
void necconstructionrule(bool construction)
{
    // One amount other than zero is enough, negative ones included. With both at zero the employee
    // adds nothing, not even salary or pension, and is not selected.
    if (amt(Amt::nece) != 0 || amt(Amt::necc) != 0) {
        // Slot 1 holds the employee's pension in one report and the salary in the other; slots 2
        // and 5 are filled only for construction.
        if (construction) {
            row(1) += amt(Amt::pensione);
            row(2) += amt(Amt::pensionc);
            row(5) += amt(Amt::union_);
        } else {
            row(1) += amt(Amt::salary);
        }
        row(3) += amt(Amt::nece);
        row(4) += amt(Amt::necc);
        select();
    }
}

// The amounts the construction form of the rule reads. One added to that branch belongs in this
// list too; salary, used by the other branch, is not in it.
std::vector<Amt> necConstructionAmounts() { return {Amt::nece, Amt::necc, Amt::pensione, Amt::pensionc, Amt::union_}; }

} // namespace qv
