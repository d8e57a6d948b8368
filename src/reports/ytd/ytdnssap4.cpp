/*
 * Turns the company's rows of the work table into NSSA P4 lines, adding pay point, master and date
 * details by joins. The same pass over the query counts the contributing employees, sums the WCIF
 * and collects the distinct councils, so the rows must be read before the captions that show those
 * totals are set. One row set serves both the printed and the spreadsheet layout. The form is held
 * in the session until the report has gone out.
 */
#include "reports/ytd/ytdnssap4.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <cmath>
#include <set>

namespace qv {

namespace {

// The sixteen values appended in p4WorkRows follow this order exactly; the columns look them up by
// name.
const QStringList kP4Fields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"),   QStringLiteral("ssr"),      QStringLiteral("number"),
                          QStringLiteral("ssn"),    QStringLiteral("idno"),      QStringLiteral("period"),   QStringLiteral("birth"),
                          QStringLiteral("name"),   QStringLiteral("first"),     QStringLiteral("start"),    QStringLiteral("end"),
                          QStringLiteral("insurable"), QStringLiteral("nssa"),   QStringLiteral("wcif"),     QStringLiteral("earnings")};

using reportshared::text;
LayoutColumn p4Money(const char* name, const char* head1, const char* head2, const char* field, bool sheet)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head1), QString::fromLatin1(head2), QString::fromLatin1(field),
            sheet ? kColumnSheetMoney : kColumnMoney, true, 62};
}

// The two layouts differ in order and headings as well as width: the spreadsheet opens with the
// SSR number and adds the period, neither of which has a printed column.
LayoutColumns p4Columns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ssr", "SSR Number", "ssr", 0));
        c.push_back(text("number", "Work's Number", "number", 0));
        c.push_back(text("ssn", "SSN No", "ssn", 0));
        c.push_back(text("idno", "National ID", "idno", 0));
        c.push_back(text("period", "Period", "period", 0));
        c.push_back(text("birth", "Birthdate", "birth", 0));
        c.push_back(text("name", "Surname", "name", 0));
        c.push_back(text("first", "First Name", "first", 0));
        c.push_back(text("start", "Start Date", "start", 0));
        c.push_back(text("end", "End Date", "end", 0));
        c.push_back(p4Money("insurable", "", "NPS Insurable", "insurable", true));
        c.push_back(p4Money("nssa", "", "NPS Contribution", "nssa", true));
        c.push_back(p4Money("wcif", "", "Basic WCIF", "wcif", true));
        c.push_back(p4Money("earnings", "", "Actual Insurable", "earnings", true));
        return c;
    }
    c.push_back(text("number", "Number", "number", 34));
    c.push_back(text("name", "Surname", "name", 80));
    c.push_back(text("first", "First Name", "first", 64));
    c.push_back(text("ssn", "SSN No", "ssn", 56));
    c.push_back(text("idno", "National ID", "idno", 64));
    c.push_back(text("birth", "Birthdate", "birth", 48));
    c.push_back(text("start", "Start Date", "start", 48));
    c.push_back(text("end", "End Date", "end", 48));
    c.push_back(p4Money("insurable", "ZWG$", "NPS Insurable", "insurable", false));
    c.push_back(p4Money("nssa", "", "NPS Contribution", "nssa", false));
    c.push_back(p4Money("wcif", "ZWG$", "Basic WCIF", "wcif", false));
    c.push_back(p4Money("earnings", "ZWG$", "Actual Insurable", "earnings", false));
    return c;
}

class NssaForm : public LayoutForm {
public:
    NssaForm() : LayoutForm(QStringLiteral("Tqvqdynssae"))
    {
        QuickRep4 = columnPrintedLayout(QStringLiteral("QuickRep4"), QStringLiteral("YTD NSSA P4"), p4Columns(false));
        QuickRep3 = columnSheetLayout(QStringLiteral("QuickRep3"), QStringLiteral("YTD NSSA P4"), p4Columns(true));
    }
    // Frees the previous rows and points both layouts at the new ones. The layouts hold plain
    // pointers, so cursors_ must keep the rows until printing ends.
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep3->rows = QuickRep4->rows = cursors_.back().get();
    }
};

struct NssaForms {
    std::unique_ptr<NssaForm> form;
};
NssaForms& nssaforms() { return currentSession().kept<NssaForms>(); }

// Filled by p4WorkRows. wcif stays unrounded while it adds up, and councils ends up sorted and
// without duplicates.
struct Totals {
    int nssaEmployees = 0;
    long double wcif = 0;
    QStringList councils;
};

// The work rows with the employee's surname (the work row holds the name as the payslip shows it,
// first name and surname; an employee no longer on file keeps that): by pay point and surname, or
// by surname alone for the spreadsheet that is not the CSV variant (the upload file).
std::unique_ptr<rep::MemoryRows> p4WorkRows(Totals& t)
{
    const Context& c = ctx();
    const bool bySurname = c.printmode == QLatin1String("E") && c.p7flag109 != QLatin1String("Y");
    // "7" in the order clause means the seventh selected column, the surname, so adding a column
    // before it would change the sort. The amounts are selected as a7amt2, a7amt3, a7amt4, a7amt1
    // and read below by index 10 to 13; the council follows at 14.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select a.a7ppt, p.p1desc, a.a7number, e.m1nssano, e.m1idno, d.d3birth, coalesce(e.m1name, a.a7name) as surname, "
                       "a.a7first, d.d3start, d.d3end, coalesce(a.a7amt2, 0), coalesce(a.a7amt3, 0), coalesce(a.a7amt4, 0), "
                       "coalesce(a.a7amt1, 0), e.m1nec "
                       "from qvastd a left join qvppt p on p.p1comp = a.a7comp and p.p1ppt = a.a7ppt "
                       "left join qvmaster e on e.m1comp = a.a7comp and e.m1number = a.a7number "
                       "left join qvdates d on d.d3comp = a.a7comp and d.d3number = a.a7number where a.a7comp = ? order by ")
            + (bySurname ? QStringLiteral("7, a.a7number") : QStringLiteral("a.a7ppt, 7, a.a7number")),
        {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kP4Fields);
    std::set<QString> councils;
    // Each line shows the last period of the range, even when the amounts cover several.
    const QString period = QString::number(c.toperiod);
    while (q.next()) {
        auto s = [&q](int i) { return q.value(i).toString().trimmed(); };
        const double nssa = q.value(11).toDouble(), wcif = q.value(12).toDouble();
        // Any non-zero contribution counts, a negative one included.
        if (nssa != 0)
            ++t.nssaEmployees;
        t.wcif += wcif;
        if (!s(14).isEmpty())
            councils.insert(s(14));
        // An employee without an end date is given 31/12/9999. The company's SSR number is
        // repeated on each line.
        rows->append({s(0), s(1), c.c2nssano.trimmed(), s(2), s(3), s(4), period, s(5), s(6), s(7), s(8),
                      s(9).isEmpty() ? QStringLiteral("31/12/9999") : s(9), q.value(10).toDouble(), nssa, wcif, q.value(13).toDouble()});
    }
    // The set yields its codes in sorted order, so employees in councils B, A and B give A, B.
    for (const QString& n : councils)
        t.councils << n;
    return rows;
}

} // namespace

// With payall other than "N", empty included, the percentage form is used: 1.25, "07" and "Abc"
// give "WCIF 1.25% 07 Abc". The codes are joined on after arg() has run, so a percent sign in one
// is not taken for a placeholder.
QString ytdNssaCouncilLine(const QString& payall, const QStringList& councils, const QString& code, const QString& name, double wcif)
{
    if (payall.trimmed() == QLatin1String("N")) {
        if (councils.size() >= 2)
            return QStringLiteral("There are %1 NECs - ").arg(councils.size()) + councils.join(QStringLiteral(" and "));
        return QStringLiteral("All NECs Printed");
    }
    return QStringLiteral("WCIF %1% ").arg(QString::number(wcif, 'f', 2)) + code.trimmed() + QLatin1Char(' ') + name.trimmed();
}

bool printytdnssa()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    NssaForms& forms = nssaforms();
    forms.form = std::make_unique<NssaForm>();
    NssaForm* form = forms.form.get();
    Totals t;
    form->setRows(p4WorkRows(t));
    QString payall, necname;
    double necwcif = 0;
    {
        // If the company's council has no row, payall and the name stay empty and the percentage
        // 0, which leads to the percentage form of the council line.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2allcompany, n2name, n2wcif from qvnec where n2nec = ?"), {c.c2nec});
        if (q.next()) {
            payall = q.value(0).toString();
            necname = q.value(1).toString();
            necwcif = q.value(2).toDouble();
        }
    }
    // Rounded once, after adding: three lines of 0.004 make 0.012 and show as 0.01, where rounding
    // each line first would show 0.00.
    const double wcif = double(std::llround(t.wcif * 100.0L)) / 100.0;
    prepconvcaption();
    // qrlusd carries the company's SSR number here, not the conversion caption that the basic
    // salary and pension reports put in it.
    form->QuickRep4->element(QStringLiteral("qrlusd")).caption = QStringLiteral("Company SSR Number ") + c.c2nssano.trimmed();
    form->QuickRep4->element(QStringLiteral("qrlnote")).caption =
        QStringLiteral("NSSA Employees %1   WCIF Total %2").arg(t.nssaEmployees).arg(QString::number(wcif, 'f', 2));
    form->QuickRep4->element(QStringLiteral("qrlcurrency")).caption = ytdNssaCouncilLine(payall, t.councils, c.c2nec, necname, necwcif);
    form->QuickRep3->element(QStringLiteral("qretitle")).caption = QStringLiteral("YTD NSSA P4 ") + c.c2nssano.trimmed();
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep3);
    else
        form->selectPrinted(form->QuickRep4, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    // Drops the form together with its rows, so form must not be used after this.
    forms.form.reset();
    return out;
}

} // namespace qv
