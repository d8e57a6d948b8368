/*
 * Builds the pension report by period as a printed layout grouped by pay point and as a
 * spreadsheet, and sends out the one the print mode asks for. The report number picks the database
 * fields, the title and whether separate US$ columns may appear. printytdpension creates the form
 * with its columns, readRows sums the transactions per employee and matches them in memory to the
 * employee list, and both layouts then read the same rows. The form lives in the session only for
 * the length of one run.
 */
#include "reports/ytdpension.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/commonrun.h"
#include "reports/reportheads.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

const QString Y = QStringLiteral("Y");

// Rows are filled by position in this order: seven texts, the salary, three main amounts, three
// US$ amounts. The layout columns refer to these names, so a new field needs its place here and in
// readRows.
const QStringList kFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("idno"),    QStringLiteral("penno"),  QStringLiteral("salary"),
                          QStringLiteral("emp"),   QStringLiteral("comp"),    QStringLiteral("total"),  QStringLiteral("uemp"),
                          QStringLiteral("ucomp"), QStringLiteral("utotal")};

// Rounds to whole cents, halves away from zero: 10.126 becomes 1012.6, then 1013, then 10.13.
double cents(long double v) { return double(std::llround(v * 100.0L)) / 100.0; }

// Report 10 has no US$ field names and report 64 already carries US$ in its main columns, so
// neither gets the extra three columns whatever the mark.
bool showsUsd(int reportno, const QString& rangemark)
{
    const YtdPensionFields f = ytdPensionFields(reportno);
    return rangemark == QLatin1String("N") && reportno != 64 && !f.usdEmp.isEmpty();
}

class YtdPensionForm : public LayoutForm {
public:
    YtdPensionForm(int reportno, const QString& mark, bool salary) : LayoutForm(QStringLiteral("Tqvqdypension"))
    {
        const QString title = ytdPensionTitle(reportno);
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, ytdPensionColumns(reportno, mark, salary, false));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, ytdPensionColumns(reportno, mark, salary, true));
    }
    // The form owns the rows while both layouts hold plain pointers to them, so rows and pointers
    // have to be replaced together.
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

// Two statements are matched in memory: the sums per employee number first, then the employee
// list, which decides who gets a line. Sums of a number that is not in the list are dropped.
std::unique_ptr<rep::MemoryRows> readRows(int reportno)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    const bool converted = commonrun().rtgsconvert == Y;
    const YtdPensionFields f = converted ? ytdPensionConvertedFields(reportno) : ytdPensionFields(reportno);
    // An empty field name becomes the constant 0, so the statement returns five sums for each
    // report and the indexes below stay valid.
    auto sumOf = [](const QString& field) { return field.isEmpty() ? QStringLiteral("0") : QStringLiteral("sum(coalesce(%1, 0))").arg(field); };
    QHash<QString, std::array<double, 5>> sums;
    // The salary is the last argument (%5) but the first sum selected, so the array holds salary,
    // employee, company, US$ employee, US$ company.
    QSqlQuery t = db.exec(QStringLiteral("select t1number, %5, %1, %2, %3, %4 from qvtran where t1comp = ? and t1year = ? "
                                         "and t1period >= ? and t1period <= ? group by t1number")
                              .arg(sumOf(f.emp), sumOf(f.comp), sumOf(f.usdEmp), sumOf(f.usdComp),
                                   sumOf(converted ? QStringLiteral("t1amt3") : QStringLiteral("t1salary"))),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (t.next())
        sums.insert(t.value(0).toString().trimmed(),
                    {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble(), t.value(5).toDouble()});
    t.finish();
    // The left joins keep an employee whose pay point or master row is missing; those texts are
    // then blank. The order by pay point is what the printed grouping relies on.
    QSqlQuery m = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1idno, e.m1pensionno from qvpmaster p "
                                         "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "where p.p5comp = ? and p.p5fmedaid = ? order by p.p5ppt, p.p5number"),
                          {c.c2comp, Y});
    auto rows = std::make_unique<rep::MemoryRows>(kFields);
    while (m.next()) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << m.value(i).toString().trimmed();
        // Both sides trim the number, so column padding cannot break the match. An employee
        // without transactions in the range still gets a line, with zeros.
        const auto v = sums.value(row[2].toString(), {0, 0, 0, 0, 0});
        // Totals add the parts after rounding so that each line adds up: 10.004 and 10.004 show as
        // 10.00 and 10.00 with a total of 20.00, where the raw sum would give 20.01.
        row << cents(v[0]) << cents(v[1]) << cents(v[2]) << cents((long double)cents(v[1]) + cents(v[2])) << cents(v[3]) << cents(v[4])
            << cents((long double)cents(v[3]) + cents(v[4]));
        rows->append(row);
    }
    return rows;
}

} // namespace

QString ytdPensionTitle(int reportno)
{
    const QString kind = reportno == 64 ? QStringLiteral("US$ Pension") : reportno == 10 ? QStringLiteral("Second Pension") : QStringLiteral("Pension");
    return kind + QStringLiteral(" Report by Period");
}

YtdPensionFields ytdPensionFields(int reportno)
{
    // The empty US$ pair makes readRows return zeros for it and showsUsd leave its columns out.
    if (reportno == 10)
        return {QStringLiteral("t1pension2e"), QStringLiteral("t1pension2c"), {}, {}};
    if (reportno == 64)
        return {QStringLiteral("t1penue"), QStringLiteral("t1penuc"), {}, {}};
    return {QStringLiteral("t1pensione"), QStringLiteral("t1pensionc"), QStringLiteral("t1penue"), QStringLiteral("t1penuc")};
}

YtdPensionFields ytdPensionConvertedFields(int reportno)
{
    // The run's conversion leaves the fund's employee and company amounts in t1amt1 and t1amt2
    // (the second fund's in t1amt4 and t1amt5) and the salary in t1amt3, in the new currency.
    if (reportno == 10)
        return {QStringLiteral("t1amt4"), QStringLiteral("t1amt5"), {}, {}};
    return {QStringLiteral("t1amt1"), QStringLiteral("t1amt2"), {}, {}};
}

LayoutColumns ytdPensionColumns(int reportno, const QString& rangemark, bool salary, bool sheet)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    auto money = [](const char* name, const QString& head1, const char* head2, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), head1, QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true, 66};
    };
    const bool usd = showsUsd(reportno, rangemark);
    const QString local = usd ? QStringLiteral("ZWG") : QStringLiteral("Amount");
    LayoutColumns c;
    // Only the spreadsheet repeats the pay point on each row; the printed layout leaves it to the
    // dtbppt band.
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Surname", "name", 90));
    c.push_back(text("first", "First Name", "first", 80));
    c.push_back(text("idno", "ID Number", "idno", 76));
    c.push_back(text("penno", "Pension No", "penno", 60));
    // The salary is summed in any case; without this column it is simply not shown.
    if (salary)
        c.push_back(money("salary", {}, "Salary", "salary"));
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

bool printytdpension()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    const bool salary = run.boxes.boxes.cmbsalary == QLatin1String("Yes");
    YtdPensionForms& forms = ytdpensionforms();
    // The converted 2024 history is in one currency: no US$ pair beside it.
    const QString mark = run.rtgsconvert == Y ? QStringLiteral("Z") : run.usdused;
    forms.form = std::make_unique<YtdPensionForm>(c.reportno, mark, salary);
    // The selected layout and its rows belong to this form, so it must exist until n114pdatehds
    // has returned.
    YtdPensionForm* form = forms.form.get();
    form->setRows(readRows(c.reportno));
    prepconvcaption();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
