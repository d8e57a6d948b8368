/*
 * Sums salary, short time, net salary and days per employee over the period range in one grouped
 * query, then lists the marked employees by pay point with those sums, for print or spreadsheet.
 * printytdnetsal puts a new form into the session; prepytdnetsal sets its captions, has it read
 * the rows, sends it out and drops it. The second therefore works once for each form the first
 * creates.
 */
#include "reports/ytd/ytdnetsal.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

// Filled by position in open(): five text columns from the employee query, then the four sums in
// the order of the history query.
const QStringList kYtdNetSalFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("salary"),  QStringLiteral("stamt"),  QStringLiteral("netsal"),
                          QStringLiteral("days")};

// Only the spreadsheet carries pay point and description as columns of their own; the other
// columns are common to both layouts.
LayoutColumns ytdNetSalColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    }
    c.push_back({QStringLiteral("number"), {}, QStringLiteral("Number"), QStringLiteral("number"), {}, false, 40});
    c.push_back({QStringLiteral("name"), {}, QStringLiteral("Name"), QStringLiteral("name"), {}, false, 110});
    c.push_back({QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, 100});
    c.push_back({QStringLiteral("salary"), {}, QStringLiteral("Salary"), QStringLiteral("salary"), kColumnMoney, true, 80});
    c.push_back({QStringLiteral("stamt"), QStringLiteral("Short Time"), QStringLiteral("Amount"), QStringLiteral("stamt"), kColumnMoney, true, 80});
    c.push_back({QStringLiteral("netsal"), QStringLiteral("Net"), QStringLiteral("Salary"), QStringLiteral("netsal"), kColumnMoney, true, 80});
    c.push_back({QStringLiteral("days"), {}, QStringLiteral("Days"), QStringLiteral("days"), QStringLiteral("##,##0.00"), true, 60});
    return c;
}

// Construction builds just the layouts. They have no rows until open() runs, so open() must come
// before the report is sent out.
class NetSalForm : public LayoutForm {
public:
    NetSalForm() : LayoutForm(QStringLiteral("Tqvqdynetsal"))
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), QStringLiteral("YTD Basic Salary"), ytdNetSalColumns(false));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), QStringLiteral("YTD Basic Salary"), ytdNetSalColumns(true));
    }
    void open()
    {
        const Context& c = ctx();
        Database& db = dm().ibquorin;
        QHash<QString, std::array<double, 4>> sums;
        // The money in ZWG where 2024 periods were paid in ZWL; the days as worked.
        const std::vector<int> zwl = zwlPeriods2024(c.fromperiod, c.toperiod);
        const auto sum = [&zwl](const char* col) { return QStringLiteral("sum(") + zwgTerm(QLatin1String(col), zwl) + QLatin1Char(')'); };
        // All history rows of the range count here, with no test on the amounts. The three money
        // columns go through zwgTerm, while t1days is summed as stored.
        QSqlQuery t = db.exec(QStringLiteral("select t1number, ") + sum("t1salary") + QStringLiteral(", ") + sum("t1stamt")
                                  + QStringLiteral(", ") + sum("t1netsal")
                                  + QStringLiteral(", sum(t1days) from qvtran where t1comp = ? and t1year = ? and t1period >= ? and "
                                                   "t1period <= ? group by t1number"),
                              {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
        while (t.next())
            sums.insert(reportshared::numberKey(t.value(0)),
                        {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble()});
        t.finish();
        auto rows = std::make_unique<rep::MemoryRows>(kYtdNetSalFields);
        // The employees are those flagged p5fmedaid = 'Y', which the run must have set beforehand.
        // The left join keeps one whose pay point has no row.
        QSqlQuery m = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname from qvpmaster p "
                                             "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                             "where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number"),
                              {c.c2comp});
        while (m.next()) {
            QVariantList row;
            for (int i = 0; i < 5; ++i)
                row << m.value(i).toString().trimmed();
            // A marked employee with no history in the range is still listed, with four zeros.
            const std::array<double, 4> v = sums.value(reportshared::numberKey(m.value(2)), {0, 0, 0, 0});
            // Rounds to two decimals, halves away from zero: 0.125 becomes 12.5, then 13, then
            // 0.13. The days are rounded in the same way as the money.
            for (double x : v)
                row << double(std::llround(x * 100.0)) / 100.0;
            rows->append(row);
        }
        // Clearing frees any earlier rows while the layouts may still point at them, so both
        // pointers must be set again before the layouts are used.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct NetSalForms {
    std::unique_ptr<NetSalForm> qvqdynetsal;
};
NetSalForms& netsalforms() { return currentSession().kept<NetSalForms>(); }

} // namespace

bool prepytdnetsal()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    NetSalForms& forms = netsalforms();
    NetSalForm* form = forms.qvqdynetsal.get();
    // Without a form in the session there is nothing to print, and the report counts as not sent.
    if (!form)
        return false;
    prepconvcaption();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    // The employee counts with "Pay Period Range" "Yes".
    const bool counts = commonrun().boxes.boxes.cmbrange == QLatin1String("Yes");
    for (const char* name : {"qrlpptcount", "qrcpptcount", "qrlempcount", "qrcempcount"})
        form->QuickRep1->show(QLatin1String(name), counts);
    r.headingmode = QStringLiteral("N");
    form->open();
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // form points to the object freed here, so nothing may use it afterwards; the result is taken
    // first.
    forms.qvqdynetsal.reset();
    return out;
}

bool printytdnetsal()
{
    netsalforms().qvqdynetsal = std::make_unique<NetSalForm>();
    return prepytdnetsal();
}

} // namespace qv
