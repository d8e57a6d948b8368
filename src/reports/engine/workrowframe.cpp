#include "reports/engine/workrowframe.h"

#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "employees/reportworkrows.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using flagtext::kY;
using flagtext::kN;

// The pay-master rows held by the work row writer for the pass of one run, let go however the run
// ends (a rolled-back run leaves nothing held that the database no longer stores).
struct HeldWorkRows {
    bool on = true;
    HeldWorkRows() { holdpmasterrows(true); }
    ~HeldWorkRows() { release(); }
    void release()
    {
        if (on)
            holdpmasterrows(false);
        on = false;
    }
    HeldWorkRows(const HeldWorkRows&) = delete;
    HeldWorkRows& operator=(const HeldWorkRows&) = delete;
};

// A work row the writer refused: it has said so already; the run is undone without a second word.
struct PostingRefused {};

// The current employees of the company in number order, with the absentee rule of `showabsent`.
std::vector<FrameEmployee> currentEmployees(const QString& showabsent, const QString& staffscope)
{
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    // Absentees are decided here, not by the filter (it knows only "leave them out").
    c.absentmode = kY;
    if (staffscope.trimmed() == QLatin1String("C")) {
        e28filtercurrentmaster();
    } else {
        c.staffscope = staffscope;
        e29filterytdmaster();
    }
    c.staffscope = scope;
    c.absentmode = absent;
    Table& t = dm().qvmastertbl;
    const SqlCondition cond = parseFilterOn(db().meta(QStringLiteral("QVMASTER")), t.filtered() ? t.filter() : QString());
    applyFilter(&t, QString());
    QString sql = QStringLiteral("select m1number, m1name, m1first, m1ppt from qvmaster where m1comp = ? and m1number <> '99999'");
    QVariantList binds{c.c2comp};
    if (!cond.sql.isEmpty()) {
        sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
        binds << cond.binds;
    }
    if (showabsent == QLatin1String("N"))
        sql += QStringLiteral(" and (m1absent is null or m1absent <> 'Y')");
    else if (showabsent == QLatin1String("X"))
        sql += QStringLiteral(" and m1absent = 'Y'");
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by m1number"), binds);
    std::vector<FrameEmployee> out;
    while (q.next()) {
        // The pay point as stored, blanks before the code kept ("  1"): the work row and the pay
        // point's totals go under the code the pay-point table holds.
        QString ppt = q.value(3).toString();
        while (ppt.endsWith(QLatin1Char(' ')))
            ppt.chop(1);
        out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), ppt,
                       reportshared::numberKey(q.value(0))});
    }
    return out;
}

} // namespace

void clearWorkRegisters()
{
    Context& c = ctx();
    SharedVars& v = vars();
    for (long double* a : {&v.repamt1,  &v.repamt2,  &v.repamt3,  &v.repamt4,  &v.repamt5,  &v.repamt6,  &v.repamt7,
                           &v.repamt8,  &v.repamt9,  &v.repamt10, &v.repamt11, &v.repamt12, &v.repamt13, &v.repamt14,
                           &v.repamt15, &v.repamt16, &v.repamt17, &v.repamt18, &v.repamt19, &v.repamt20})
        *a = 0;
    v.repsum0 = v.repsum1 = v.repsum3 = v.repsum4 = 0;
    sqlvars().repsum2 = 0;
    for (double* d : {&c.repbtotal1, &c.repbtotal2, &c.repalt12, &c.repcol1, &c.repcol2, &c.repcol3, &c.repcol4, &c.repcol5, &c.repcol6,
                      &c.repcol7, &c.repcol8, &c.repcol9, &c.repcol10, &c.repcol11, &c.repcol12})
        *d = 0;
    c.repvalues.clear();
    c.repvaluecount = 0;
    for (QString* t : {&c.reptext1, &c.reptext2, &c.reptext3, &c.reptext4, &c.reptext5})
        t->clear();
    c.willprint = kN;
    c.repcounted = kN;
}

bool runWorkRows(const FrameOptions& o, const FrameSteps& steps, FrameCounts& out, Progress* progress)
{
    out = FrameCounts{};
    Context& c = ctx();
    const int heldReport = c.reportno;
    const QString heldCallmode = c.callmode;
    c.reportno = o.reportno;
    c.callmode = o.callmode;
    bool ok = false;
    try {
        RunTransaction run;
        // The pass writes its rows through the work row writer alone: a row that holds the values
        // of this run already (a report run again) is left as it is, and the marks of an earlier
        // run are cleared after the pass on the rows it did not write, not on every row first.
        HeldWorkRows held;
        db().exec(QStringLiteral("update qvppt set p1print = 'N', p1count1 = 0, p1count2 = 0, p1count3 = 0, p1total1 = 0, p1total2 = 0, "
                                 "p1btotal1 = 0, p1btotal2 = 0, p1amt1 = 0, p1amt2 = 0, p1amt3 = 0, p1amt4 = 0, p1amt5 = 0, p1amt6 = 0 "
                                 "where p1comp = ? and p1ppt <> '999'"),
                  {c.c2comp});
        if (dm().qvppttbl.isActive())
            dm().qvppttbl.close();
        applyFilter(&dm().qvppttbl.ensureOpen(), QString());
        if (!e00readppts())
            throw DbError(QStringLiteral("The pay points could not be loaded."));
        if (steps.start)
            steps.start();
        const std::vector<FrameEmployee> staff = currentEmployees(o.showabsent, o.staffscope);
        if (progress)
            progress->start(qint64(staff.size()));
        for (const FrameEmployee& e : staff) {
            ++out.read;
            if (progress)
                progress->breathe(e.number + QLatin1Char(' ') + e.name);
            clearWorkRegisters();
            c.repprint = o.rowkind;
            // The stored number: the master read and the work row written are his own ("9" and
            // "    9" are two employees).
            c.m1number = e.key;
            c.m1name = e.name;
            c.m1first = e.first;
            c.m1ppt = e.ppt;
            const bool printed = steps.employee ? steps.employee(e) : false;
            c.willprint = printed ? kY : kN;
            if (printed)
                ++out.marked;
            c.c7ppt = e.ppt;
            if (!e02fmedaid())
                throw PostingRefused{};
        }
        // Only what this run marks is printed.
        unmarkunwrittenrows();
        held.release();
        e04updateppt();
        if (steps.finish)
            steps.finish();
        run.commit();
        ok = true;
    } catch (const PostingRefused&) {
    } catch (const DbError& err) {
        dialogs().error(kWorkRowsFailed + failureCause(err));
    }
    if (progress)
        progress->finish();
    c.reportno = heldReport;
    c.callmode = heldCallmode;
    if (!ok) {
        out = FrameCounts{};
        // The tables show what is stored again.
        dm().qvppttbl.close();
        dm().qvpmastertbl.close();
        return false;
    }
    if (dm().qvpmastertbl.isActive())
        dm().qvpmastertbl.close();
    out.ran = true;
    return true;
}

std::unique_ptr<rep::MemoryRows> printedWorkRows(const FrameOptions& o)
{
    QStringList fields{QStringLiteral("p5ppt"),       QStringLiteral("p1desc"),     QStringLiteral("p5number"),  QStringLiteral("p5name"),
                       QStringLiteral("p5firstname"), QStringLiteral("p5fullname"), QStringLiteral("p6print"),   QStringLiteral("p6btotal1"),
                       QStringLiteral("p6btotal2"),   QStringLiteral("p6total1"),   QStringLiteral("p6total2")};
    for (int i = 1; i <= 20; ++i)
        fields << QStringLiteral("p5amt%1").arg(i);
    for (int i = 1; i <= 8; ++i)
        fields << QStringLiteral("p5field%1").arg(i);
    // The texts are kept trimmed, as printed; the stored number beside them is the key of the
    // employee's figures ("9" and "    9" are two employees).
    fields << QStringLiteral("numberkey");
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    const Context& c = ctx();
    QString sql = QStringLiteral("select w.p5ppt, p.p1desc, w.p5number, w.p5name, w.p5firstname, w.p5fullname, w.p6print, w.p6btotal1, "
                                 "w.p6btotal2, w.p6total1, w.p6total2");
    for (int i = 1; i <= 20; ++i)
        sql += QStringLiteral(", w.p5amt%1").arg(i);
    for (int i = 1; i <= 8; ++i)
        sql += QStringLiteral(", w.p5field%1").arg(i);
    sql += QStringLiteral(" from qvpmaster w join qvppt p on p.p1comp = w.p5comp and p.p1ppt = w.p5ppt "
                          "where w.p5comp = ? and w.p5fmedaid = 'Y' and w.p5number <> '99999' and p.p1print = 'Y'");
    QVariantList binds{c.c2comp};
    if (o.fromppt == o.toppt) {
        sql += QStringLiteral(" and w.p5ppt = ?");
        binds << o.fromppt;
        if (!o.firstemp.isEmpty() || !o.lastemp.isEmpty()) {
            sql += QStringLiteral(" and w.p5number >= ? and w.p5number <= ?");
            binds << o.firstemp << o.lastemp;
        }
    } else {
        sql += QStringLiteral(" and w.p5ppt >= ? and w.p5ppt <= ?");
        binds << o.fromppt << o.toppt;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by w.p5ppt, w.p5number"), binds);
    const int n = int(fields.size()) - 1;
    while (q.next()) {
        QVariantList row;
        row.reserve(n + 1);
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            if (v.typeId() == QMetaType::QString)
                row << v.toString().trimmed();
            else if (i >= 7 && i < 31)
                row << (v.isNull() ? 0.0 : v.toDouble());
            else
                row << v;
        }
        row << reportshared::numberKey(q.value(2));
        rows->append(row);
    }
    return rows;
}

void addPptBands(rep::Layout& l, const QString& pptBand, const QStringList& sumFields, const QList<double>& sumLefts, double amountWidth,
                 bool newPage, bool sheet)
{
    const QString money = QStringLiteral("##,###,###,##0.00");
    const QString count = QStringLiteral("##,##0");
    rep::Band& gh = l.addBand(pptBand, BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("p5ppt");
    gh.forceNewPage = newPage && !sheet;
    gh.enabled = !sheet;
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p5ppt"), 30)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc"), 84, 2, QStringLiteral("p1desc"), 200)).bold();
    rep::Band& gf = l.addBand(pptBand + QStringLiteral("footer"), BandKind::GroupFooter, 30);
    gf.footerOf = pptBand;
    gf.enabled = !sheet;
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 0, 2, QStringLiteral("Employees Printed"), 80));
    gf.add(Element::count(QStringLiteral("qrcpptcount"), 82, 2, 40)).mask = count;
    gf.add(Element::label(QStringLiteral("qrlppttotals"), 0, 16, QStringLiteral("Pay Point Totals"), 100)).bold();
    rep::Band& s = l.addBand(QStringLiteral("sb"), BandKind::Summary, sheet ? 16 : 48);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 100)).bold();
    for (int i = 0; i < sumFields.size(); ++i) {
        const double left = sumLefts.value(i);
        gf.add(Element::sum(QStringLiteral("qrg") + sumFields[i], left, 16, sumFields[i], money, amountWidth)).right();
        s.add(Element::sum(QStringLiteral("qrs") + sumFields[i], left, 2, sumFields[i], money, amountWidth)).right();
    }
    if (!sheet) {
        s.add(Element::label(QStringLiteral("qrlempcount"), 0, 16, QStringLiteral("Employees Printed"), 80));
        s.add(Element::count(QStringLiteral("qrcempcount"), 82, 16, 40)).mask = count;
        const double width = l.page.width - l.page.leftMargin - l.page.rightMargin;
        s.add(Element::label(QStringLiteral("qrlend"), 0, 32, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')),
                             width))
            .centre();
    }
}

} // namespace qv
