/*
 * Produces two pension reports over a period range, each matching a grouped sum of the history in
 * memory to the employees marked with p5fmedaid. For the general report, ytdPensionFields chooses
 * the history columns by report number, and that choice also governs whether US$ columns appear.
 * printytdpension takes its options from a screen run handed over beforehand, used once, or else
 * from the Common Reports run. printytdpensionconv prints the amounts already converted in the
 * history, and pension2024Check records in the run whether report 4 of 2024 meets the condition
 * for it.
 */
#include "reports/ytd/ytdpension.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;

// This is the order in which ytdPensionReadRows appends, with the US$ salary last. The columns go
// by name and place that salary beside the local one.
const QStringList kYtdPensionFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("idno"),    QStringLiteral("penno"),  QStringLiteral("salary"),
                          QStringLiteral("emp"),   QStringLiteral("comp"),    QStringLiteral("total"),  QStringLiteral("uemp"),
                          QStringLiteral("ucomp"), QStringLiteral("utotal"), QStringLiteral("usalary")};

using reportshared::numberKey;
using reportshared::cents;

// Report 64 is excluded because its US$ amounts already fill the ordinary columns, and report 10
// because it has no US$ fields. Report 4 gets the extra columns with a mark of "N" or a US$
// period; with "Z" and no such period it does not.
bool showsUsd(int reportno, const QString& rangemark, bool usdPeriod)
{
    const YtdPensionFields f = ytdPensionFields(reportno);
    return (rangemark == QLatin1String("N") || usdPeriod) && reportno != 64 && !f.usdEmp.isEmpty();
}

// held tells a run handed over by the screen from a default one, whose fields alone could not show
// the difference.
struct YtdPensionScreenHeld {
    bool held = false;
    YtdPensionScreenRun run;
};
YtdPensionScreenHeld& heldscreenrun() { return currentSession().kept<YtdPensionScreenHeld>(); }

class YtdPensionForm : public LayoutForm {
public:
    YtdPensionForm(int reportno, const QString& mark, bool salary, bool usdPeriod) : LayoutForm(QStringLiteral("Tqvqdypension"))
    {
        const QString title = ytdPensionTitle(reportno);
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, ytdPensionColumns(reportno, mark, salary, false, usdPeriod));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, ytdPensionColumns(reportno, mark, salary, true, usdPeriod));
        // The COMPEF line under the company totals.
        rep::Band& sb = QuickRep1->band(QStringLiteral("sb"));
        sb.add(rep::Element::label(QStringLiteral("qrlcompef"), 0, 14, QString(), 400)).bold();
        // The line starts hidden and empty; printytdpension shows and fills it when the run asks
        // for COMPEF.
        QuickRep1->show(QStringLiteral("qrlcompef"), false);
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct YtdPensionForms {
    std::unique_ptr<YtdPensionForm> form;
};
YtdPensionForms& ytdpensionforms() { return currentSession().kept<YtdPensionForms>(); }

// Reads one line per marked employee, with the sums of either the stored fund fields or, when
// converted is set, the fields the conversion left in the history.
std::unique_ptr<rep::MemoryRows> ytdPensionReadRows(int reportno, bool converted)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    const YtdPensionFields f = converted ? ytdPensionConvertedFields(reportno) : ytdPensionFields(reportno);
    // An empty field name becomes the constant 0, so the select keeps the same number of columns
    // for all reports. For report 10 both US$ sums are therefore 0.
    auto sumOf = [](const QString& field) { return field.isEmpty() ? QStringLiteral("0") : QStringLiteral("sum(coalesce(%1, 0))").arg(field); };
    QHash<QString, std::array<double, 5>> sums;
    QHash<QString, double> usdSalaries;
    // The markers are out of numeric order on purpose of position: %5, the salary, is selected
    // first, then employee, company, US$ employee, US$ company and, as %6, the US$ salary. The
    // reads by index below rely on this order. When converted, the salary comes from t1amt3 and
    // the US$ salary is 0.
    QSqlQuery t = db.exec(QStringLiteral("select t1number, %5, %1, %2, %3, %4, %6 from qvtran where t1comp = ? and t1year = ? "
                                         "and t1period >= ? and t1period <= ? group by t1number")
                              .arg(sumOf(f.emp), sumOf(f.comp), sumOf(f.usdEmp), sumOf(f.usdComp),
                                   sumOf(converted ? QStringLiteral("t1amt3") : QStringLiteral("t1salary")),
                                   sumOf(converted ? QString() : QStringLiteral("t1nstsalary"))),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (t.next()) {
        // The array holds the salary at 0, the local pair at 1 and 2 and the US$ pair at 3 and 4;
        // the US$ salary goes into a hash of its own under the same key.
        sums.insert(numberKey(t.value(0)),
                    {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble(), t.value(5).toDouble()});
        usdSalaries.insert(numberKey(t.value(0)), t.value(6).toDouble());
    }
    t.finish();
    // The history sums do not affect who is listed: the p5fmedaid flag decides. Missing pay point
    // or master rows leave empty text.
    QSqlQuery m = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1idno, e.m1pensionno from qvpmaster p "
                                         "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "where p.p5comp = ? and p.p5fmedaid = ? order by p.p5ppt, p.p5number"),
                          {c.c2comp, Y});
    auto rows = std::make_unique<rep::MemoryRows>(kYtdPensionFields);
    while (m.next()) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << m.value(i).toString().trimmed();
        // An employee without history in the range gets zeros and keeps his line.
        const auto v = sums.value(numberKey(m.value(2)), {0, 0, 0, 0, 0});
        // Each total adds the two amounts after cents has been applied to them, so that it agrees
        // with the figures on the line.
        row << cents(v[0]) << cents(v[1]) << cents(v[2]) << cents((long double)cents(v[1]) + cents(v[2])) << cents(v[3]) << cents(v[4])
            << cents((long double)cents(v[3]) + cents(v[4])) << cents(usdSalaries.value(numberKey(m.value(2)), 0));
        rows->append(row);
    }
    return rows;
}

// ---- report 4 over 2024 ---------------------------------------------------------------------

const QStringList kFields2024{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                              QStringLiteral("first"),  QStringLiteral("idno"),    QStringLiteral("penno"),  QStringLiteral("penstart"),
                              QStringLiteral("birth"),  QStringLiteral("salary"),  QStringLiteral("grade"),  QStringLiteral("emp"),
                              QStringLiteral("comp"),   QStringLiteral("total")};

// The form for the converted report, with the class name Tqvqdyfuneral and its own QuickRep6
// (printed) and QuickRep7 (spreadsheet). Both read the rows kept in cursors_, so setRows must run
// before the report goes out.
class YtdPension2024Form : public LayoutForm {
public:
    explicit YtdPension2024Form(bool salary) : LayoutForm(QStringLiteral("Tqvqdyfuneral"))
    {
        const QString title = QStringLiteral("YTD Pension Report");
        QuickRep6 = columnPrintedLayout(QStringLiteral("QuickRep6"), title, ytdPension2024Columns(salary, false));
        QuickRep7 = columnSheetLayout(QStringLiteral("QuickRep7"), title, ytdPension2024Columns(salary, true));
    }
    rep::LayoutPtr QuickRep6, QuickRep7;
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep6->rows = QuickRep7->rows = cursors_.back().get();
    }
};

struct YtdPension2024Forms {
    std::unique_ptr<YtdPension2024Form> form;
};
// A slot apart from that of the general report, so making one form does not destroy the other.
YtdPension2024Forms& ytdpension2024forms() { return currentSession().kept<YtdPension2024Forms>(); }

// The employees the run selected, with the salary it stored in their rows, and the converted
// contributions of the range summed per employee by one grouped statement.
std::unique_ptr<rep::MemoryRows> readRows2024()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    QHash<QString, std::array<double, 2>> sums;
    QSqlQuery t = db.exec(QStringLiteral("select t1number, sum(coalesce(t1amt1, 0)), sum(coalesce(t1amt2, 0)) from qvtran where t1comp = ? "
                                         "and t1year = ? and t1period >= ? and t1period <= ? group by t1number"),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (t.next())
        sums.insert(numberKey(t.value(0)), {t.value(1).toDouble(), t.value(2).toDouble()});
    t.finish();
    // The salary comes from p5amt3 on the employee's row, not from the history, so it is the same
    // whatever the range sums to. Salary and grade are selected last, at 9 and 10, because the
    // text loop below stops after 8.
    QSqlQuery m = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1idno, e.m1pensionno, "
                                         "d.d3startpension, d.d3birth, coalesce(p.p5amt3, 0), e.m1grade from qvpmaster p "
                                         "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number "
                                         "where p.p5comp = ? and p.p5fmedaid = ? order by p.p5ppt, p.p5number"),
                          {c.c2comp, Y});
    auto rows = std::make_unique<rep::MemoryRows>(kFields2024);
    while (m.next()) {
        QVariantList row;
        for (int i = 0; i < 9; ++i)
            row << m.value(i).toString().trimmed();
        const auto v = sums.value(numberKey(m.value(2)), {0, 0});
        const double emp = cents(v[0]), comp = cents(v[1]);
        // Salary precedes grade because kFields2024 has them in that order.
        row << cents(m.value(9).toDouble()) << m.value(10).toString().trimmed() << emp << comp << cents((long double)emp + comp);
        rows->append(row);
    }
    return rows;
}

} // namespace

// All three conditions must hold: report 4, year 2024 and a trimmed flag of "N". An empty flag, as
// from a deduction without one, gives false.
bool ytdPension2024(int reportno, int viewyear, const QString& flag90)
{
    return reportno == 4 && viewyear == 2024 && flag90.trimmed() == QLatin1String("N");
}

// The salary column is optional but its value is in the rows either way. The spreadsheet alone has
// pay point and description columns.
LayoutColumns ytdPension2024Columns(bool salary, bool sheet)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    auto money = [](const char* name, const char* head, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), kColumnMoney, true, 66};
    };
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Surname", "name", 80));
    c.push_back(text("first", "First Name", "first", 70));
    c.push_back(text("idno", "ID Number", "idno", 70));
    c.push_back(text("penno", "Pension No", "penno", 56));
    c.push_back(text("penstart", "Pen Date", "penstart", 50));
    c.push_back(text("birth", "DOBirth", "birth", 50));
    if (salary)
        c.push_back(money("salary", "Salary", "salary"));
    c.push_back(text("grade", "Grade", "grade", 34));
    c.push_back(money("emp", "Employee", "emp"));
    c.push_back(money("comp", "Company", "comp"));
    c.push_back(money("total", "Total", "total"));
    return c;
}

// Rows are read while the form is being set up, so the conversion must have been written to the
// history before this call. The form is released once the result is known.
bool printytdpensionconv()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const bool salary = commonrun().boxes.boxes.cmbsalary == QLatin1String("Yes");
    YtdPension2024Forms& forms = ytdpension2024forms();
    forms.form = std::make_unique<YtdPension2024Form>(salary);
    YtdPension2024Form* form = forms.form.get();
    form->setRows(readRows2024());
    prepconvcaption();
    form->QuickRep6->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep7);
    else
        form->selectPrinted(form->QuickRep6, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

QString ytdPensionTitle(int reportno)
{
    const QString kind = reportno == 64 ? QStringLiteral("US$ Pension") : reportno == 10 ? QStringLiteral("Second Pension") : QStringLiteral("Pension");
    return kind + QStringLiteral(" Report by Period");
}

// Report 64 returns its US$ fields in the ordinary employee and company slots and leaves the US$
// slots empty. Its amounts thus print once, in the main columns.
YtdPensionFields ytdPensionFields(int reportno)
{
    if (reportno == 10)
        return {QStringLiteral("t1pension2e"), QStringLiteral("t1pension2c"), {}, {}};
    if (reportno == 64)
        return {QStringLiteral("t1penue"), QStringLiteral("t1penuc"), {}, {}};
    return {QStringLiteral("t1pensione"), QStringLiteral("t1pensionc"), QStringLiteral("t1penue"), QStringLiteral("t1penuc")};
}

// The US$ slots stay empty for any report number, since converted amounts are in one currency.
YtdPensionFields ytdPensionConvertedFields(int reportno)
{
    // The run's conversion leaves the fund's employee and company amounts in t1amt1 and t1amt2
    // (the second fund's in t1amt4 and t1amt5) and the salary in t1amt3, in the new currency.
    if (reportno == 10)
        return {QStringLiteral("t1amt4"), QStringLiteral("t1amt5"), {}, {}};
    return {QStringLiteral("t1amt1"), QStringLiteral("t1amt2"), {}, {}};
}

// A flag of "N" settles it at once. Otherwise the period counts when it pays in two currencies or
// when its mode differs from the company's: "A" viewed in a company now on "B" gives true.
bool ytdPensionUsdPeriod(const QString& flag90, const QString& viewmode, const QString& companymode)
{
    if (flag90.trimmed() == QLatin1String("N"))
        return false;
    return reportshared::twoCurrencies(viewmode) || viewmode.trimmed() != companymode.trimmed();
}

// Keeps a copy for the next printytdpension, which uses it in place of the Common Reports run. A
// second call before that replaces the first.
void setYtdPensionScreenRun(const YtdPensionScreenRun& run)
{
    heldscreenrun().held = true;
    heldscreenrun().run = run;
}

// Resets the flag and the stored options together, so the next report falls back to the Common
// Reports run.
void clearYtdPensionScreenRun() { heldscreenrun() = {}; }

LayoutColumns ytdPensionColumns(int reportno, const QString& rangemark, bool salary, bool sheet, bool usdPeriod)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    const bool usd = showsUsd(reportno, rangemark, usdPeriod);
    // Both currencies with the salaries: narrower columns, so that all of them fit the page.
    const bool narrow = usd && salary && !sheet;
    // With both salaries, the narrow widths add up to 280 for the text and 8 x 52 = 416 for the
    // money, 696 in all; the normal ones would need 342 + 528 = 870.
    auto money = [narrow](const char* name, const QString& head1, const char* head2, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), head1, QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true,
                            narrow ? 52.0 : 66.0};
    };
    // With a single currency on the report the heading reads "Amount", as the figures need not be
    // ZWG: report 64 shows US$ under it.
    const QString local = usd ? QStringLiteral("ZWG") : QStringLiteral("Amount");
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Surname", "name", narrow ? 70 : 90));
    c.push_back(text("first", "First Name", "first", narrow ? 60 : 80));
    c.push_back(text("idno", "ID Number", "idno", narrow ? 70 : 76));
    c.push_back(text("penno", "Pension No", "penno", narrow ? 44 : 60));
    if (salary)
        c.push_back(money("salary", {}, "Salary", "salary"));
    // The US$ salary beside it where the fund is kept in both currencies and the viewed period
    // pays both or another currency than the company's present one.
    if (salary && usdPeriod && rangemark != QLatin1String("Z"))
        c.push_back(money("usalary", QStringLiteral("US$"), "Salary", "usalary"));
    c.push_back(money("emp", local, "Employee", "emp"));
    c.push_back(money("comp", local, "Company", "comp"));
    c.push_back(money("total", local, "Total", "total"));
    if (usd) {
        c.push_back(money("uemp", QStringLiteral("US$"), "Employee", "uemp"));
        c.push_back(money("ucomp", QStringLiteral("US$"), "Company", "ucomp"));
        c.push_back(money("utotal", QStringLiteral("US$"), "Total", "utotal"));
    }
    return c;
}

// Settles the options first, then builds the form, reads the rows and sets the captions. The
// column choice and the rows must use the same report number and conversion state, or headings and
// figures would not match.
bool printytdpension()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    YtdPensionForms& forms = ytdpensionforms();
    // The screen's own run, or the Common Reports run's boxes and sums; the COMPEF switch is the
    // screen's box, else report 4 of a mining company.
    bool salary = false, converted = false;
    QString mark;
    YtdPensionScreenRun screen;
    // The held run is copied and then cleared before anything is printed, so it serves one report
    // even if that report does not go out. converted stays false on this path.
    if (heldscreenrun().held) {
        screen = heldscreenrun().run;
        heldscreenrun() = {};
        salary = screen.salary;
        mark = screen.rangemark;
    } else {
        // With rtgsconvert set, the sums come from the converted fields, and the mark "Z" keeps
        // the US$ columns away.
        salary = run.boxes.boxes.cmbsalary == QLatin1String("Yes");
        converted = run.rtgsconvert == Y;
        // The converted 2024 history is in one currency: no US$ pair beside it.
        mark = converted ? QStringLiteral("Z") : run.usdused;
        // On this path COMPEF applies to report 4 when the company's sector is "Min"; the amount
        // is the total the run accumulated.
        screen.compef = c.reportno == 4 && c.p7sector.trimmed() == QLatin1String("Min");
        screen.compefamount = double(run.compeftotal);
    }
    const QString flag90 = dm().ibquorin.scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = ? and d1dedn = 90"), {c.c2comp})
                               .toString();
    // A converted run is never a US$ period. Together with the mark "Z" this makes showsUsd false
    // and drops the US$ salary column as well.
    const bool usdPeriod = !converted && ytdPensionUsdPeriod(flag90, c.periodmode, c.p7flag122);
    forms.form = std::make_unique<YtdPensionForm>(c.reportno, mark, salary, usdPeriod);
    YtdPensionForm* form = forms.form.get();
    form->setRows(ytdPensionReadRows(c.reportno, converted));
    prepconvcaption();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    form->QuickRep1->show(QStringLiteral("qrlcompef"), screen.compef);
    // The company's amount mask formats the figure, with the standard money mask when that one is
    // blank. The caption is emptied when COMPEF does not apply.
    form->QuickRep1->element(QStringLiteral("qrlcompef")).caption =
        screen.compef ? QStringLiteral("COMPEF Payable by Company ")
                            + formatFloat(screen.compefamount, c.amtmask.trimmed().isEmpty() ? kColumnMoney : c.amtmask)
                      : QString();
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // form points to the object destroyed here, so it must not be used afterwards.
    forms.form.reset();
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using flagtext::N;
} // namespace

// Report 4 of 2024: whether the fund was a local-currency deduction (US$ flag of code 90 "N").
bool pension2024Check(const CommonRunBoxes&)
{
    const Context& c = ctx();
    // The flag is read and pension2024 set for 2024 only; for another year the run's value stays
    // as it was. The function returns true in both cases, so it records a choice and does not stop
    // the run.
    if (c.viewyear == 2024) {
        const QString flag90 =
            dm().ibquorin.scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = ? and d1dedn = 90"), {c.c2comp}).toString();
        commonrun().pension2024 = ytdPension2024(c.reportno, c.viewyear, flag90) ? Y : N;
    }
    return true;
}

} // namespace qv
