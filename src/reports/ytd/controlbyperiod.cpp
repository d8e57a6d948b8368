/*
 * Sums the control lines of a period range into allowance or deduction listing rows and previews
 * them grouped by pay point. controlByPeriodPreview runs the steps in order: runControlByPeriod
 * rewrites the listing table and the print marks in one transaction, controlByPeriodRows reads
 * both back, controlByPeriodLayout places the rows in bands, and n120pfore is called last. The
 * results pass from the run to the rows through the database, so the rows show what the latest run
 * stored, and the same options must go to each step. The form kept in the session owns the rows
 * and the layout that points at them.
 */
#include "reports/ytd/controlbyperiod.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QMap>
#include <cmath>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;

// Owns the preview rows, to which its layout holds just a bare pointer.
struct ControlForm : LayoutForm {
    ControlForm() : LayoutForm(QStringLiteral("Tqvqgcontrol")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
// Session holder, so that the form outlasts the call that builds it.
struct ControlForms {
    std::unique_ptr<ControlForm> form;
};

} // namespace

// The pay-point range in the options is not applied here: the run covers all pay points of the
// company except '999', and fromppt and toppt narrow only what controlByPeriodRows reads. When no
// control line falls in the period range, the old listing rows are still removed, nothing is
// written and the result is true.
bool runControlByPeriod(const ControlByPeriodOptions& o, ControlByPeriodResult& out, Progress* progress)
{
    // Clears counts left from an earlier call, so the caller sees figures of this run only.
    out = {};
    const QString comp = ctx().c2comp;
    try {
        // Opened before the first delete, so a failure further down cannot leave the company with
        // an emptied or half-filled listing; commit is reached only when every statement has
        // succeeded.
        RunTransaction run;
        // Only the table of the requested kind is emptied. Without this step a second run would
        // add its rows to those of the first.
        if (o.deductions)
            db().exec(QStringLiteral("delete from qvdedp where d4comp = ?"), {comp});
        else
            db().exec(QStringLiteral("delete from qvallp where a3comp = ?"), {comp});
        // Marks are reset for the whole company first; otherwise a pay point marked by an earlier
        // range would still be listed for this one.
        db().exec(QStringLiteral("update qvppt set p1print = 'N' where p1comp = ? and p1ppt <> '999'"), {comp});
        // This count includes the '999' lines and lines with a zero amount, both of which the
        // grouped read below leaves out, so it can be higher than the number of lines summed.
        out.read = db().scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = ? and c6taxyear = ? and c6period >= ? and c6period <= ?"),
                               {comp, o.year, o.fromperiod, o.toperiod})
                       .toInt();
        // Every pay point met in the lines is marked printed.
        db().exec(QStringLiteral("update qvppt p set p1print = 'Y' where p.p1comp = ? and p.p1ppt <> '999' and exists (select 1 from qvcontrol k "
                                 "where k.c6comp = p.p1comp and k.c6ppt = p.p1ppt and k.c6taxyear = ? and k.c6period >= ? and k.c6period <= ?)"),
                  {comp, o.year, o.fromperiod, o.toperiod});
        // A column name cannot be a bound value, so one of these two fixed names is spliced into
        // the SQL.
        const QString amt = o.deductions ? QStringLiteral("c6damt") : QStringLiteral("c6aamt");
        // Lines with a null or zero amount are dropped before the summing, and their quantity goes
        // with them: a line of amount 0 and quantity 5 beside one of amount 20 and quantity 2
        // gives amount 20 and quantity 2.
        QSqlQuery q = db().exec(QStringLiteral("select c6ppt, c6seq, sum(coalesce(") + amt + QStringLiteral(", 0)), sum(coalesce(c6aqty, 0)) from qvcontrol "
                                                                                           "where c6comp = ? and c6taxyear = ? and c6period >= ? and c6period <= ? and c6ppt <> '999' "
                                                                                           "and coalesce(") +
                                    amt + QStringLiteral(", 0) <> 0 group by c6ppt, c6seq order by c6ppt, c6seq"),
                                {comp, o.year, o.fromperiod, o.toperiod});
        // The groups are read out in full before any insert, which also gives the total that the
        // progress display needs at its start.
        std::vector<QVariantList> sums;
        while (q.next())
            sums.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
        // progress may be null, so each use of it is guarded.
        if (progress)
            progress->start(qint64(sums.size()));
        // Number '99999' and sequence 1 are the same on every row; rows differ by pay point and
        // code, which the grouping makes unique. The placeholders are company, pay point twice,
        // code, then the amount, with the quantity before the amount for allowances. The bound
        // lists in the loop must keep that order.
        const QString insert = o.deductions
                                   ? QStringLiteral("insert into qvdedp (d4comp, d4number, d4ppt, d4appt, d4dedn, d4seq, d4amt) values (?, '99999', ?, ?, ?, 1, ?)")
                                   : QStringLiteral("insert into qvallp (a3comp, a3number, a3ppt, a3appt, a3allow, a3seq, a3qty, a3amt) "
                                                    "values (?, '99999', ?, ?, ?, 1, ?, ?)");
        for (const QVariantList& s : sums) {
            if (progress)
                progress->breathe(s[0].toString().trimmed() + QLatin1Char(' ') + s[1].toString());
            // Stored as currency values with four decimals.
            const double amount = std::round(s[2].toDouble() * 10000) / 10000;
            // Scaling by 10000, rounding and scaling back turns 12.34567 into 123457 and then
            // 12.3457.
            const double qty = std::round(s[3].toDouble() * 10000) / 10000;
            // Lines that cancel out, such as 50 and -50, or a sum below half of the fourth
            // decimal, leave no listing row and are not counted as written. The pay point keeps
            // its print mark.
            if (amount == 0)
                continue;
            if (o.deductions)
                db().exec(insert, {comp, s[0], s[0], s[1], amount});
            else
                db().exec(insert, {comp, s[0], s[0], s[1], qty, amount});
            ++out.written;
        }
        run.commit();
    } catch (const DbError& err) {
        if (progress)
            progress->finish();
        // Nothing was committed, so the counts gathered so far must not reach the caller.
        out = {};
        dialogs().error(kWorkRowsFailed + failureCause(err));
        return false;
    }
    if (progress)
        progress->finish();
    return true;
}

std::unique_ptr<rep::MemoryRows> controlByPeriodRows(const ControlByPeriodOptions& o)
{
    auto rows = std::make_unique<rep::MemoryRows>(QStringList{QStringLiteral("p1ppt"), QStringLiteral("p1desc"), QStringLiteral("line"),
                                                              QStringLiteral("code"), QStringLiteral("codedesc"), QStringLiteral("qty"),
                                                              QStringLiteral("amt")});
    const QString comp = ctx().c2comp;
    // The pay points of the range: those marked printed and those only the listing rows name.
    const QString listing =
        o.deductions ? QStringLiteral("select d.d4ppt, d.d4dedn, coalesce(c.d1desc, ''), 0, d.d4amt from qvdedp d left join qvdedn c on c.d1comp = d.d4comp and c.d1dedn = d.d4dedn "
                                      "where d.d4comp = ? and d.d4amt <> 0 and d.d4ppt >= ? and d.d4ppt <= ? order by d.d4ppt, d.d4dedn, d.d4number, d.d4seq")
                     : QStringLiteral("select a.a3ppt, a.a3allow, coalesce(c.a1desc, ''), a.a3qty, a.a3amt from qvallp a left join qvallow c on c.a1comp = a.a3comp and c.a1allow = a.a3allow "
                                      "where a.a3comp = ? and a.a3amt <> 0 and a.a3ppt >= ? and a.a3ppt <= ? order by a.a3ppt, a.a3allow, a.a3number, a.a3seq");
    // QMap iterates in key order, and this gives the pay-point order that the grouping in the
    // layout depends on. Keys stay untrimmed in both maps so that they match each other; trimming
    // is done only when a row is appended.
    QMap<QString, QString> ppts;   // code -> description
    QSqlQuery p = db().exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ? and p1print = 'Y' and p1ppt <> '999' and p1ppt >= ? and p1ppt <= ?"),
                            {comp, o.fromppt, o.toppt});
    while (p.next())
        ppts.insert(p.value(0).toString(), p.value(1).toString().trimmed());
    QMap<QString, std::vector<QVariantList>> lines;
    QSqlQuery q = db().exec(listing, {comp, o.fromppt, o.toppt});
    while (q.next()) {
        const QString ppt = q.value(0).toString();
        // A listing row can name a pay point that the first read did not return; it is added with
        // an empty description so that its amounts are not lost.
        if (!ppts.contains(ppt))
            ppts.insert(ppt, QString());
        lines[ppt].push_back({q.value(1), q.value(2).toString().trimmed(), q.value(3).toDouble(), q.value(4).toDouble()});
    }
    for (auto it = ppts.cbegin(); it != ppts.cend(); ++it) {
        const auto found = lines.constFind(it.key());
        if (found == lines.cend() || found->empty()) {
            rows->append({it.key().trimmed(), it.value(), 0, QVariant(), QString(), 0.0, 0.0});
            continue;
        }
        for (const QVariantList& l : *found)
            rows->append({it.key().trimmed(), it.value(), 1, l[0], l[1], l[2], l[3]});
    }
    return rows;
}

rep::LayoutPtr controlByPeriodLayout(const ControlByPeriodOptions& o, rep::MemoryRows* rows)
{
    Context& c = ctx();
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->page.width = 612;
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 30;
    l->bands.reserve(6);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString kind = o.deductions ? QStringLiteral("Deductions") : QStringLiteral("Allowances");
    const QString title = QStringLiteral("Control Total ") + kind + QStringLiteral(" by Period");
    l->title = title;
    // The period captions of the range.
    const int heldFrom = c.fromperiod, heldTo = c.toperiod, heldYear = c.viewyear;
    // b40periodcaption takes no arguments, so the range and year are lent to it through the
    // context. The context's own values are put back right after the call, because other code
    // shares them; the caption is picked up from vars() further down.
    c.fromperiod = o.fromperiod;
    c.toperiod = o.toperiod;
    c.viewyear = o.year;
    b40periodcaption();
    c.fromperiod = heldFrom;
    c.toperiod = heldTo;
    c.viewyear = heldYear;
    // Condition for the detail cells, so the placeholder row of an empty pay point prints no zero
    // code or amount.
    const auto isLine = [](const rep::RowSource& r) { return r.value(QStringLiteral("line")).toInt() == 1; };
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 70);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Toskane"), 100)).size(7);
    h.add(Element::label(QStringLiteral("qrlcomp"), 110, 0, c.c2name, 250)).bold();
    rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page Number "), 100);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right().size(7);
    h.add(Element::label(QStringLiteral("qrlyear"), 0, 12, QStringLiteral("Tax Year ") + QString::number(o.year), 100)).size(7);
    h.add(Element::label(QStringLiteral("lblfrom"), 0, 24, vars().periodcaption, 200)).size(7);
    h.add(Element::label(QStringLiteral("qrltitle"), 210, 12, title, 220)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 12,
                         QStringLiteral("Run on ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") +
                             QTime::currentTime().toString(QStringLiteral("hh:mm")),
                         150))
        .right()
        .size(7);
    h.add(Element::label(QStringLiteral("qrldate"), 210, 24, vars().datecaption, 150)).size(7);
    h.add(Element::label(QStringLiteral("qrlupdate"), width - 150, 24, c.updatescaption, 150)).right().size(7);
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 36, c.versioncaption, 150)).right().size(7);
    if (o.deductions)
        h.add(Element::label(QStringLiteral("qrlbill"), 210, 36, c.currcaption, 100)).size(7);
    const QString one = o.deductions ? QStringLiteral("Deduction") : QStringLiteral("Allowance");
    h.add(Element::label(QStringLiteral("qrhcode1"), 0, 48, one, 60)).bold().size(7);
    h.add(Element::label(QStringLiteral("qrhcode2"), 0, 58, QStringLiteral("Code"), 60)).bold().size(7);
    if (!o.deductions) {
        h.add(Element::label(QStringLiteral("qrhqty1"), 260, 48, one, 80)).right().bold().size(7);
        h.add(Element::label(QStringLiteral("qrhqty2"), 260, 58, QStringLiteral("Quantity"), 80)).right().bold().size(7);
        h.add(Element::label(QStringLiteral("qrhamt1"), 350, 48, one, 80)).right().bold().size(7);
    }
    h.add(Element::label(QStringLiteral("qrhamt2"), 350, 58, QStringLiteral("Amount"), 80)).right().bold().size(7);

    // A group opens when p1ppt changes, so the rows must arrive with each pay point together; out
    // of order, one pay point would get several headings and partial counts.
    rep::Band& gh = l->addBand(QStringLiteral("dtbppt"), BandKind::GroupHeader, 16);
    gh.groupField = QStringLiteral("p1ppt");
    gh.forceNewPage = o.newPage;
    gh.add(Element::label(QStringLiteral("qrlppt"), 0, 2, QStringLiteral("Pay Point"), 50)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1ppt"), 52, 2, QStringLiteral("p1ppt"), 30)).bold();
    gh.add(Element::text(QStringLiteral("qrdp1desc"), 84, 2, QStringLiteral("p1desc"), 200)).bold();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::number(QStringLiteral("qrdcode"), 0, 0, QStringLiteral("code"), QStringLiteral("0"), 30)).when(isLine).right().size(7);
    d.add(Element::text(QStringLiteral("qrddesc"), 36, 0, QStringLiteral("codedesc"), 200)).when(isLine).size(7);
    // The quantity has its own condition: it stays blank for an allowance with an amount but no
    // quantity, and also for placeholder rows, whose quantity is 0.
    if (!o.deductions)
        d.add(Element::number(QStringLiteral("qrdqty"), 260, 0, QStringLiteral("qty"), QStringLiteral("##,###,###,##0.00"), 80))
            .when([](const rep::RowSource& r) { return r.value(QStringLiteral("qty")).toDouble() != 0; })
            .right()
            .size(7);
    d.add(Element::number(QStringLiteral("qrdamt"), 350, 0, QStringLiteral("amt"), QStringLiteral("##,###,###,##0.00"), 80)).when(isLine).right().size(7);
    rep::Band& gf = l->addBand(QStringLiteral("gfppt"), BandKind::GroupFooter, 16);
    // Ties the footer to the group header by name, so the two strings must be changed together.
    gf.footerOf = QStringLiteral("dtbppt");
    // Each listing row carries 1 in line and each placeholder 0, so the sum is a count: three
    // allowances give 3, an empty pay point gives 0.
    gf.add(Element::sum(QStringLiteral("qrcpptcount"), 0, 2, QStringLiteral("line"), QStringLiteral("##,##0"), 30)).right().size(7);
    gf.add(Element::label(QStringLiteral("qrlpptcount"), 36, 2, kind + QStringLiteral(" Printed for Pay Point"), 200)).size(7);
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 34);
    // The same count taken over the whole listing, not per pay point.
    s.add(Element::sum(QStringLiteral("qrccount"), 0, 2, QStringLiteral("line"), QStringLiteral("##,##0"), 30)).right().size(7);
    s.add(Element::label(QStringLiteral("qrlcount"), 36, 2, kind + QStringLiteral(" Printed for Company"), 200)).size(7);
    s.add(Element::label(QStringLiteral("qrlend"), 0, 18, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre()
        .size(7);
    // Stored as a bare pointer; the caller has to keep the rows as long as the layout.
    l->rows = rows;
    return l;
}

bool controlByPeriodPreview(const ControlByPeriodOptions& o, ControlByPeriodResult& out, Progress* progress)
{
    // A failed run returns before the session form, the print mode or the current report is
    // touched, so an earlier preview is left as it was.
    if (!runControlByPeriod(o, out, progress))
        return false;
    ControlForms& forms = currentSession().kept<ControlForms>();
    forms.form = std::make_unique<ControlForm>();
    ControlForm& f = *forms.form;
    f.rows = controlByPeriodRows(o);
    f.QuickRep1 = controlByPeriodLayout(o, f.rows.get());
    // The print mode is changed in the shared context and is not put back afterwards.
    ctx().printmode = QStringLiteral("P");
    repvars().currep = f.QuickRep1;
    return n120pfore();
}

} // namespace qv
