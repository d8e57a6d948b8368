/*
 * Prints per-employee contribution and short-time amounts, either for the current period from the
 * month-to-date rows or over a range from summed history. printfuneral chooses between the two by
 * the call mode, builds a form from matching printed and spreadsheet columns, fills it with rows,
 * sets the captions and sends it out. All variants share one row shape, in which a1, a2 and a3 are
 * slots whose meaning depends on the report number. The functions choosing the history fields and
 * those choosing the columns must therefore agree on the slots.
 */
#include "reports/period/funeralreports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <array>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using reportshared::numberKey;
using reportshared::cents;

// Rows are filled by position: the first eleven names follow the select list of kPersonSelect,
// then come the salary, the three amount slots and the total. Both row builders rely on this
// order.
const QStringList kFuneralFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"),  QStringLiteral("grade"),   QStringLiteral("idno"),   QStringLiteral("policy"),
                          QStringLiteral("medaid"), QStringLiteral("medno"),   QStringLiteral("dob"),    QStringLiteral("salary"),
                          QStringLiteral("a1"),     QStringLiteral("a2"),      QStringLiteral("a3"),     QStringLiteral("total")};

using reportshared::text;
// A money column 64 wide. The two heads are the two heading lines; the callers here leave the
// first one blank.
LayoutColumn funeralMoney(const char* name, const char* head1, const char* head2, const char* field)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head1), QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true, 64};
}

// The spreadsheet repeats the pay point on each row, so only it gets those two columns. For
// medical aid the scheme, its number and the birth date take the place of grade and ID number.
LayoutColumns personColumns(bool sheet, bool medaid)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Surname", "name", 80));
    c.push_back(text("first", "First Name", "first", 70));
    if (medaid) {
        c.push_back(text("medaid", "Med Aid", "medaid", 40));
        c.push_back(text("medno", "Med Aid No", "medno", 64));
        c.push_back(text("dob", "Birth Date", "dob", 56));
    } else {
        c.push_back(text("grade", "Grade", "grade", 34));
        c.push_back(text("idno", "ID Number", "idno", 70));
    }
    return c;
}

// Here a1 is the employee's part and a2 the company's; a3 stays 0 in the current rows and has no
// column. Unlike in the range report, the total stands before its parts.
LayoutColumns currentColumns(bool salary, bool sheet)
{
    LayoutColumns c = personColumns(sheet, false);
    c.push_back(text("policy", "Policy No", "policy", 64));
    if (salary)
        c.push_back(funeralMoney("salary", "", "Salary", "salary"));
    c.push_back(funeralMoney("total", "", "Total", "total"));
    c.push_back(funeralMoney("a1", "", "Employee", "a1"));
    c.push_back(funeralMoney("a2", "", "Company", "a2"));
    return c;
}

// The history fields summed into the salary, a1, a2 and a3 by report ("" none). Over 2024 the
// run has converted the history into its work amounts (the ZWL periods into ZWG) and the report
// prints those: funeral t1amt1 salary, t1amt2 employee, t1amt3 company; short time t1amt2 local,
// t1amt3 US$; medical aid t1amt1 employee, t1amt3 dependants, t1amt2 company. Summing the stored
// ZWL and ZWG amounts of that year together would add two currencies.
std::array<const char*, 4> ytdFields(int reportno)
{
    // Position 0 is the salary and positions 1 to 3 fill a1 to a3, matching the headings of
    // ytdFuneralColumns. Medical aid shows dependants before company, hence t1amt3 ahead of t1amt2
    // in 2024. Reports 93 and 96 keep t1salary even then, but neither has a salary column. Any
    // other report number is treated as funeral insurance.
    const bool y2024 = ctx().viewyear == 2024;
    if (reportno == 93)
        return y2024 ? std::array<const char*, 4>{"t1salary", "t1amt1", "t1amt3", "t1amt2"}
                     : std::array<const char*, 4>{"t1salary", "t1medaide", "t1medaiddep", "t1medaidc"};
    if (reportno == 96)
        return y2024 ? std::array<const char*, 4>{"t1salary", "t1amt2", "t1amt3", ""} : std::array<const char*, 4>{"t1salary", "t1stamt", "t1nststamt", ""};
    return y2024 ? std::array<const char*, 4>{"t1amt1", "t1amt2", "t1amt3", ""} : std::array<const char*, 4>{"t1salary", "t1fune", "t1func", ""};
}

// Holds a printed and a spreadsheet layout over one set of rows; the column lists may differ as
// long as their fields are in kFuneralFields.
class FuneralForm : public LayoutForm {
public:
    FuneralForm(const QString& className, const QString& title, const LayoutColumns& printed, const LayoutColumns& sheet)
        : LayoutForm(className)
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, printed);
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, sheet);
    }
    // Takes ownership of the rows. The layouts keep only plain pointers, renewed here right after
    // the previous rows are freed, so rows must be set before printing and the form must live
    // until it ends.
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

// A single slot kept with the session: a new run of printfuneral replaces whatever form is in it.
struct FuneralForms {
    std::unique_ptr<FuneralForm> form;
};
FuneralForms& funeralforms() { return currentSession().kept<FuneralForms>(); }

// Eleven columns, indexes 0 to 10, which both row builders copy as trimmed text in one loop.
// Amounts appended by a caller start at index 11, so a column added here shifts those indexes, the
// loop bounds and kFuneralFields together.
const char* kPersonSelect = "select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1idno, s.p6policy, e.m1medaid, "
                            "e.m1medaidno, d.d3birth ";
// Left joins keep an employee who has no master, personal or dates row; the fields concerned come
// out blank. The aliases are used by the conditions the callers append.
const char* kPersonJoins = " from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                           "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                           "left join qvpersonal s on s.p6comp = p.p5comp and s.p6number = p.p5number "
                           "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number ";

// The current period: the rows the run marked, with their month-to-date funeral amounts.
std::unique_ptr<rep::MemoryRows> currentRows()
{
    // The run must have set p5fmedaid to 'Y' on the chosen employees beforehand. A marked employee
    // without a month-to-date row still gets a line, with zero amounts, whereas the range report
    // leaves out anyone without matching history.
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QLatin1String(kPersonSelect) + QStringLiteral(", m.m3salary, m.m3fune, m.m3func")
                                         + QLatin1String(kPersonJoins)
                                         + QStringLiteral("left join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number "
                                                          "where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number"),
                                     {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kFuneralFields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 11; ++i)
            row << q.value(i).toString().trimmed();
        const double e = q.value(12).toDouble(), k = q.value(13).toDouble();
        row << q.value(11).toDouble() << e << k << 0.0 << cents((long double)e + k);
        rows->append(row);
    }
    return rows;
}

// The range: the history summed per employee, and the pay masters of the ranges with a sum.
std::unique_ptr<rep::MemoryRows> funeralYtdRows(int reportno)
{
    // Works in two steps: the history is summed per employee into a hash, then the pay masters are
    // read in print order and matched to it by number key. The pay point printed is therefore the
    // one on the pay master, not one taken from the history.
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    const auto f = ytdFields(reportno);
    QStringList sums, any;
    // An empty field name becomes a literal 0, so the query returns four sums for any report. The
    // salary, at position 0, is left out of the filter: a history row counts only if one of its
    // contribution amounts is non-zero. With funeral amounts of 5, 0 and 5 in three periods, the
    // salary total covers the first and third only.
    for (size_t i = 0; i < f.size(); ++i) {
        const char* field = f[i];
        sums << (*field ? QStringLiteral("sum(coalesce(%1, 0))").arg(QLatin1String(field)) : QStringLiteral("0"));
        if (*field && i > 0)
            any << QStringLiteral("%1 <> 0").arg(QLatin1String(field));
    }
    QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select t1number, ") + sums.join(QStringLiteral(", "))
                                         + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? and (")
                                         + any.join(QStringLiteral(" or ")) + QStringLiteral(") group by t1number"),
                                     {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    // The filter works on single history rows, not on the sums, so an employee whose amounts
    // cancel out, say 5 and -5, still has an entry and is printed with zeros.
    QHash<QString, std::array<double, 4>> amounts;
    while (t.next())
        amounts.insert(numberKey(t.value(0)), {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble()});
    t.finish();
    QString where = QStringLiteral("where p.p5comp = ? and p.p5ppt >= ? and p.p5ppt <= ?");
    QVariantList binds{c.c2comp, c.fromppt, c.toppt};
    const SharedVars& v = vars();
    // The employee limits apply only when a single pay point is chosen and both ends are given;
    // over several pay points they are ignored. Each condition appended must add its binds in the
    // same order, as the placeholders are positional.
    if (c.fromppt == c.toppt && !v.firstemp.isEmpty() && !v.lastemp.isEmpty()) {
        where += QStringLiteral(" and p.p5number >= ? and p.p5number <= ?");
        binds << v.firstemp << v.lastemp;
    }
    // Testing a column of the left-joined master also drops pay masters that have no master row,
    // since a null never equals the chosen code.
    if (reportno == 93 && run.boxes.boxes.cmbnec == QLatin1String("Yes")) {
        where += QStringLiteral(" and e.m1medaid = ?");
        binds << run.chosenmedaid;
    }
    QSqlQuery q = dm().ibquorin.exec(QLatin1String(kPersonSelect) + QLatin1String(kPersonJoins) + where
                                         + QStringLiteral(" order by p.p5ppt, p.p5number"),
                                     binds);
    auto rows = std::make_unique<rep::MemoryRows>(kFuneralFields);
    while (q.next()) {
        const auto it = amounts.constFind(numberKey(q.value(2)));
        if (it == amounts.cend())
            continue;
        QVariantList row;
        for (int i = 0; i < 11; ++i)
            row << q.value(i).toString().trimmed();
        const auto& a = it.value();
        // The total is taken from the raw sums, not from the three figures already passed through
        // cents. For short time it adds local and US$ amounts together, but ytdFuneralColumns
        // returns before adding a total column for that report.
        row << cents(a[0]) << cents(a[1]) << cents(a[2]) << cents(a[3]) << cents((long double)a[1] + a[2] + a[3]);
        rows->append(row);
    }
    return rows;
}

QString medAidName(const QString& code)
{
    return dm().ibquorin.scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"), {ctx().c2comp, code})
        .toString()
        .trimmed();
}

} // namespace

// Any number other than 93 and 96 gives the funeral title, the same fallback as in ytdFields.
QString ytdFuneralTitle(int reportno)
{
    const QString kind = reportno == 93 ? QStringLiteral("Medical Aid ") : reportno == 96 ? QStringLiteral("Short Time ") : QStringLiteral("Funeral Insurance ");
    return QStringLiteral("YTD ") + kind + QStringLiteral("Report");
}

// The headings put on a1 to a3 must follow the field order of ytdFields. The salary choice has no
// effect on medical aid or short time, and rangeusage matters for short time alone.
LayoutColumns ytdFuneralColumns(int reportno, bool salary, const QString& rangeusage, bool sheet)
{
    LayoutColumns c = personColumns(sheet, reportno == 93);
    if (reportno == 96) {
        // Short time: the local and US$ amounts, no total; a range paid in US$ only has one column.
        if (rangeusage == Y) {
            c.push_back(funeralMoney("a1", "", "US$ Amount", "a1"));
        } else {
            c.push_back(funeralMoney("a1", "", "ZWG Amount", "a1"));
            c.push_back(funeralMoney("a2", "", "US$ Amount", "a2"));
        }
        return c;
    }
    if (salary && reportno != 93)
        c.push_back(funeralMoney("salary", "", "Salary", "salary"));
    if (reportno == 93) {
        c.push_back(funeralMoney("a1", "", "Employee", "a1"));
        c.push_back(funeralMoney("a2", "", "Dependants", "a2"));
        c.push_back(funeralMoney("a3", "", "Company", "a3"));
    } else {
        c.push_back(funeralMoney("a1", "", "Employee", "a1"));
        c.push_back(funeralMoney("a2", "", "Company", "a2"));
    }
    c.push_back(funeralMoney("total", "", "Total", "total"));
    return c;
}

// Only mode "A" counts as US$; any other mode, a blank one included, is titled ZWG.
QString medAid2024Title(const QString& periodmode)
{
    return periodmode == QLatin1String("A") ? QStringLiteral("YTD US$ Medical Aid Contributions") : QStringLiteral("YTD ZWG Medical Aid Contributions");
}

// The conversion choice is looked at only outside mode "A": mode "N" with "Yes" gives " - RTGS
// Amts converted to ZWG", while mode "A" gives " in US$" whatever the box says.
QString medAid2024Suffix(const QString& periodmode, const QString& convertBox)
{
    if (periodmode == QLatin1String("A"))
        return QStringLiteral(" in US$");
    return convertBox == QLatin1String("Yes") ? QStringLiteral(" - RTGS Amts converted to ZWG") : QStringLiteral(" - RTGS Amts Left as is");
}

// With code "10" and name "Alpha" the specific form reads "Code 93 Only 10 Alpha"; otherwise code
// and name are ignored.
QString medAidCaption(bool specific, const QString& code, const QString& name)
{
    return QStringLiteral("Code 93 ") + (specific ? QStringLiteral("Only ") + code + QLatin1Char(' ') + name : QStringLiteral(" All Medical Aids"));
}

bool printfuneral()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    // The choice is also stored in the shared report variables, where it remains after this
    // report.
    r.printsalary = run.boxes.boxes.cmbsalary == QLatin1String("Yes") ? Y : N;
    const bool salary = r.printsalary == Y;
    FuneralForms& forms = funeralforms();
    const bool ytd = c.callmode == QLatin1String("P");
    // Must run before convcaption is copied into the qrlusd element further down.
    prepconvcaption();
    if (!ytd) {
        forms.form = std::make_unique<FuneralForm>(QStringLiteral("Tqvqdfun"), QStringLiteral("Current Funeral Insurance Report"),
                                                   currentColumns(salary, false), currentColumns(salary, true));
        forms.form->setRows(currentRows());
    } else {
        const QString usage = run.usdused;
        // Only medical aid over 2024 has a title that depends on the period's mode.
        const QString title = c.reportno == 93 && c.viewyear == 2024 ? medAid2024Title(c.periodmode) : ytdFuneralTitle(c.reportno);
        forms.form = std::make_unique<FuneralForm>(QStringLiteral("Tqvqdyfuneral"), title, ytdFuneralColumns(c.reportno, salary, usage, false),
                                                   ytdFuneralColumns(c.reportno, salary, usage, true));
        forms.form->setRows(funeralYtdRows(c.reportno));
        if (c.reportno == 93) {
            const bool specific = run.boxes.boxes.cmbnec == QLatin1String("Yes");
            // The name is looked up with the code as stored, while the caption shows it trimmed.
            // The query is skipped when all schemes are printed.
            QString caption = medAidCaption(specific, run.chosenmedaid.trimmed(), specific ? medAidName(run.chosenmedaid) : QString());
            if (c.viewyear == 2024)
                caption += medAid2024Suffix(c.periodmode, run.boxes.boxes.cmbusd);
            forms.form->QuickRep1->element(QStringLiteral("qrlnote")).caption = caption;
        }
        // The employee counts with "Pay Period Range" "Yes".
        const bool counts = run.boxes.boxes.cmbrange == QLatin1String("Yes");
        // Touches the printed layout only; the spreadsheet and the current-period report keep
        // their elements as built.
        for (const char* name : {"qrlpptcount", "qrcpptcount", "qrlempcount", "qrcempcount"})
            forms.form->QuickRep1->show(QLatin1String(name), counts);
    }
    FuneralForm* form = forms.form.get();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = N;
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    // The result is saved before the form is released, because the form owns the rows that the
    // selected layout reads while it is being sent out.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
