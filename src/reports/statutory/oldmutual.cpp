/*
 * Builds a pension contribution list as a flat grid and sends it out as an Excel export. One
 * column table drives the headings, the detail cells, the totals and the reading of the query, so
 * the four stay aligned by position. Constructing the form does all the work: it lays out the
 * bands, runs the query for the company in the context and loads the rows into memory. The print
 * function then hands the finished layout to the output step through the session's report
 * variables, and drops the form afterwards.
 */
#include "reports/statutory/oldmutual.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using rep::BandKind;
using rep::Element;

struct OldMutualColumn {
    const char *head, *field;
    bool amount;
};
// The order here must match the select list in the form's constructor, since values are read by
// index. Salary is entry 7 and so takes p5amt8, and Total is entry 12, which the row loop
// overwrites by that number. Adding or moving a column means changing the query and that index
// too.
const OldMutualColumn kColumns[] = {{"Number", "number", false},          {"Pension No", "penno", false},       {"Name", "name", false},
                           {"Inits", "inits", false},             {"ID No", "idno", false},             {"Sex", "sex", false},
                           {"DOBirth", "dob", false},             {"Salary", "salary", true},           {"Curr Emp Pension", "curremp", true},
                           {"Curr Comp Pension", "currcomp", true}, {"Emp Pension", "emp", true},       {"Comp Pension", "comp", true},
                           {"Total", "total", true},              {"End Date", "end", false}};

const QString kOldMutualMoney = QStringLiteral("##0.00");

class OldMutualForm : public LayoutForm {
public:
    OldMutualForm() : LayoutForm(QStringLiteral("Tqvqfoldmutual"))
    {
        auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
        l->title = QStringLiteral("Old Mutual Excel File");
        // Room for the three bands is reserved first because h, d and s are references into this
        // container, and growth during a later addBand could leave the earlier ones dangling.
        l->bands.reserve(3);
        const double w = 50;
        rep::Band& h = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
        rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 14);
        rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 14);
        QStringList fields;
        int i = 0;
        for (const OldMutualColumn& c : kColumns) {
            const QString field = QString::fromLatin1(c.field);
            fields << field;
            // Each column is 50 wide and placed by its index, so Salary (7) starts at 350 in all
            // three bands.
            h.add(Element::label(QStringLiteral("qreh") + field, i * w, 0, QString::fromLatin1(c.head), w));
            if (c.amount) {
                d.add(Element::number(QStringLiteral("qred") + field, i * w, 0, field, kOldMutualMoney, w));
                s.add(Element::sum(QStringLiteral("qres") + field, i * w, 0, field, kOldMutualMoney, w));
            } else {
                d.add(Element::text(QStringLiteral("qred") + field, i * w, 0, field, w));
            }
            ++i;
        }
        // The caption, count and label take the first three columns, which are text and so have no
        // sum beneath them.
        s.add(Element::label(QStringLiteral("qrecotot"), 0, 0, QStringLiteral("Company Totals"), w));
        s.add(Element::count(QStringLiteral("qrecount"), w, 0, w)).mask = QStringLiteral("##,##0");
        s.add(Element::label(QStringLiteral("qreprinted"), 2 * w, 0, QStringLiteral("Employees Printed"), w));
        QuickRep1 = l;
        // One statement for the company: the rows the run selected with the employee's fields. The
        // current contributions are the month-to-date record's first fund (the master's spare
        // amounts hold what other runs leave there).
        const Context& ctxv = ctx();
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select p.p5number, e.m1pensionno, p.p5name, e.m1inits, e.m1idno, e.m1sex, d.d3birth, p.p5amt8, "
                           "coalesce(m.m3pensione, 0), coalesce(m.m3pensionc, 0), "
                           "p.p6total1, p.p6total2, p.p6btotal2, d.d3end from qvpmaster p "
                           "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                           "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                           "left join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number "
                           "where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number"),
            {ctxv.c2comp});
        auto rows = std::make_unique<rep::MemoryRows>(fields);
        while (q.next()) {
            QVariantList row;
            // The left joins keep a selected employee who has no matching record; his missing
            // amounts become 0 and his missing texts empty.
            for (int k = 0; k < int(std::size(kColumns)); ++k)
                row << (kColumns[k].amount ? QVariant(q.value(k).toDouble()) : QVariant(q.value(k).toString().trimmed()));
            // The total is the employee's and the company's contributions: the run leaves the
            // row's total at 0 for the current period.
            row[12] = double(std::llround((q.value(10).toDouble() + q.value(11).toDouble()) * 100.0)) / 100.0;
            // The total is rounded to cents: 12.344 and 7.5 give 1984.4, rounded to 1984, so
            // 19.84.
            rows->append(row);
        }
        // The form owns the rows and the layout holds a plain pointer to them, so the form must
        // outlive any use of the layout's rows.
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = cursors_.back().get();
    }
};

struct OldMutualForms {
    std::unique_ptr<OldMutualForm> form;
};
OldMutualForms& oldmutualforms() { return currentSession().kept<OldMutualForms>(); }

} // namespace

QStringList oldMutualHeadings()
{
    QStringList h;
    for (const OldMutualColumn& c : kColumns)
        h << QString::fromLatin1(c.head);
    return h;
}

bool printoldmutual()
{
    OldMutualForms& forms = oldmutualforms();
    // A new form is built for each run, so the query is read afresh.
    forms.form = std::make_unique<OldMutualForm>();
    // The file is the list alone: no heading labels, straight to the output.
    ReportVars& r = repvars();
    r.excelrep = forms.form->QuickRep1;
    const bool out = n120pfore();
    // Released after the output call has returned, because the layout reads the form's rows until
    // then.
    forms.form.reset();
    return out;
}

} // namespace qv
