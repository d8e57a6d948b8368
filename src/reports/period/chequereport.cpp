/*
 * Lists the employees paid by cheque with their amounts and sets the company's stored cheque
 * totals below the list for comparison. printChequeReport() asks for the layout, which collects
 * the lines from chequeLines(), stores them in a form kept by the session and builds the bands
 * over them. The layout only points at the form's rows, so it is usable until the next call
 * replaces that form.
 */
#include "reports/period/chequereport.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/session.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using reportshared::db;
using reportshared::kMoney;

// Owns the rows behind the layout; they have to stay alive after chequeReportLayout() returns,
// since printing starts later.
struct ChequeForm : LayoutForm {
    ChequeForm() : LayoutForm(QStringLiteral("Tqvqchq")) {}
    std::unique_ptr<rep::MemoryRows> rows;
};
struct ChequeForms {
    std::unique_ptr<ChequeForm> form;
};

} // namespace

// Combines fixed cheque conditions with the employee selection held in the context, and returns
// the lines sorted by pay point and number. The three context settings are as before when it
// returns.
std::vector<ChequeLine> chequeLines()
{
    Context& c = ctx();
    // Copies are taken before the selection text is built and written back right after it, so this
    // report leaves the user's scope, absent mode and filter unchanged.
    const QString scope = c.staffscope, absent = c.absentmode, filter = c.filtertext;
    // The selection is built with absent mode "N" whatever the context held, so the mode has to be
    // set before the call below.
    c.absentmode = QStringLiteral("N");
    const QString current = currentPmasterCondition();
    c.staffscope = scope;
    c.absentmode = absent;
    c.filtertext = filter;
    const SqlCondition cond = parseFilterOn(db().meta(QStringLiteral("QVPMASTER")), current);
    // An amount of zero or null fails the test on p5mnet and gets no line, while a negative amount
    // passes. The row numbered 99999 is left out.
    QString sql = QStringLiteral("select p5ppt, p5number, p5name, p5mnet from qvpmaster where p5comp = ? and p5mnet <> 0 and p5pmethod = 'Q' "
                                 "and p5number <> '99999'");
    QVariantList binds{c.c2comp};
    // An empty selection must add nothing, as "and ()" is not valid SQL. The brackets keep an "or"
    // inside the selection from reaching past the company and cheque conditions, and its binds
    // follow the company's because its text comes later.
    if (!cond.sql.isEmpty()) {
        sql += QStringLiteral(" and (") + cond.sql + QLatin1Char(')');
        binds << cond.binds;
    }
    std::vector<ChequeLine> out;
    QSqlQuery q = db().exec(sql + QStringLiteral(" order by p5ppt, p5number"), binds);
    while (q.next())
        out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toDouble()});
    return out;
}

// Each call makes a new form, which frees the rows of the layout returned before; an earlier
// layout must not be printed after that.
rep::LayoutPtr chequeReportLayout()
{
    Context& c = ctx();
    ChequeForms& forms = currentSession().kept<ChequeForms>();
    forms.form = std::make_unique<ChequeForm>();
    ChequeForm& f = *forms.form;
    // The names match the order of the four values appended for each line, and the detail and
    // summary elements look them up by these names.
    f.rows = std::make_unique<rep::MemoryRows>(
        QStringList{QStringLiteral("ppt"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("net")});
    for (const ChequeLine& l : chequeLines())
        f.rows->append({l.ppt, l.number, l.name, l.net});
    // The company's stored cheque totals of the period.
    double chq = 0, chqamt = 0;
    // These totals are read for the whole company and do not pass through the employee selection.
    // A narrowed selection can therefore list 3 cheques above a control count of 10. Without a
    // stored row both figures stay 0.
    QSqlQuery t = db().exec(QStringLiteral("select c7chq, c7chqamt from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and "
                                           "c7period = ?"),
                            {c.c2comp, c.c2taxyear, c.c2period});
    if (t.next()) {
        chq = t.value(0).toDouble();
        chqamt = t.value(1).toDouble();
    }
    b30caption();
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    f.QuickRep1 = l;
    l->title = kChequeReportTitle;
    l->page.width = 612;   // US Letter, portrait, half-inch margins
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 36;
    l->bands.reserve(4);
    // The printable width is 612 - 2 * 36 = 540; the right-hand header labels and the closing line
    // are placed by it.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 60);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, c.c2name, 250)).bold();
    rep::Element pn = Element::label(QStringLiteral("qrlpage"), width - 120, 0, QStringLiteral("Page Number "), 120);
    pn.kind = rep::ElementKind::PageNumber;
    h.add(pn).right();
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, kChequeReportTitle, 250)).bold();
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 160, 14, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 160)).right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 28, QStringLiteral("Pay Date ") + c.c2paydate, 120));
    h.add(Element::label(QStringLiteral("qrlfrom"), 130, 28, QStringLiteral("Pay Period ") + QString::number(c.c2period), 100));
    h.add(Element::label(QStringLiteral("qrlupdates"), 240, 28, QStringLiteral("Pay Updates ") + QString::number(c.yearupdates), 100));
    h.add(Element::label(QStringLiteral("qrlbill"), 350, 28, c.currcaption, 60));
    h.add(Element::label(QStringLiteral("qrlversion"), width - 160, 28, c.versioncaption, 160)).right();
    // Header, detail and summary share these left edges, so changing one moves a whole column. The
    // widths are repeated in each band and have to be kept within the next edge by hand.
    const double cols[] = {0, 60, 130, 330};
    h.add(Element::label(QStringLiteral("qrhppt"), cols[0], 44, QStringLiteral("Pay Point"), 56)).bold();
    h.add(Element::label(QStringLiteral("qrhnumber"), cols[1], 44, QStringLiteral("Employee Number"), 66)).bold();
    h.add(Element::label(QStringLiteral("qrhname"), cols[2], 44, QStringLiteral("Employee Name"), 190)).bold();
    h.add(Element::label(QStringLiteral("qrhnet"), cols[3], 44, QStringLiteral("Cheque Amount"), 100)).bold().right();
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    d.add(Element::text(QStringLiteral("qrdppt"), cols[0], 0, QStringLiteral("ppt"), 56));
    d.add(Element::text(QStringLiteral("qrdnumber"), cols[1], 0, QStringLiteral("number"), 66));
    d.add(Element::text(QStringLiteral("qrdname"), cols[2], 0, QStringLiteral("name"), 190));
    d.add(Element::number(QStringLiteral("qrdnet"), cols[3], 0, QStringLiteral("net"), kMoney, 100)).right();
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::count(QStringLiteral("qrscount"), 0, 2, 56)).mask = QStringLiteral("##,##0");
    s.add(Element::label(QStringLiteral("qrsprinted"), cols[1], 2, QStringLiteral("Employees Printed"), 100));
    s.add(Element::label(QStringLiteral("qrstotals"), 230, 2, QStringLiteral("Totals"), 60));
    // The sum is worked out from the rows when the report runs, and stands in the same column as
    // the stored amount one line below so that the two can be compared.
    s.add(Element::sum(QStringLiteral("qrsnet"), cols[3], 2, QStringLiteral("net"), kMoney, 100)).right();
    s.add(Element::label(QStringLiteral("qrscontrol"), 0, 16, QStringLiteral("Control Totals"), 80));
    s.add(Element::label(QStringLiteral("qrschq"), cols[1], 16, QStringLiteral("No of Cheques"), 80));
    // The control figures are turned into text here and do not change afterwards; both use the
    // money mask, the number of cheques too.
    s.add(Element::label(QStringLiteral("qrschqcount"), 150, 16, rep::displayText(chq, kMoney), 100)).right();
    s.add(Element::label(QStringLiteral("qrschqamt"), cols[3], 16, rep::displayText(chqamt, kMoney), 100)).right();
    s.add(Element::label(QStringLiteral("qrlend"), 0, 32, QString(61, QLatin1Char('*')) + kEndOfReport + QString(63, QLatin1Char('*')), width))
        .centre();
    // A plain pointer without ownership: the session's form holds the rows, and the shared layout
    // pointer does not keep them alive.
    l->rows = f.rows.get();
    return l;
}

// n120pfore() takes no arguments, so the layout must be set as the current report before the call.
// Its result is passed on unchanged.
bool printChequeReport()
{
    const rep::LayoutPtr l = chequeReportLayout();
    repvars().currep = l;
    return n120pfore();
}

} // namespace qv
