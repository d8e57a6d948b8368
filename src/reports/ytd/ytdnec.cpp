/*
 * Sums the NEC history of a period range per employee in one grouped query, lists the employees
 * with a second, and joins the two in memory by employee number. Both print functions build a form
 * whose constructor reads the rows at once, so the run's marks, ranges and chosen council must be
 * set before it is made. They then fill the captions, send the form out and release it. Meanwhile
 * the form sits in the session and owns the rows its layouts point to.
 */
#include "reports/ytd/ytdnec.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/statutory/necconstruction.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// Rows are filled by position: the first nine names take the columns of the employee query in the
// same order, and the eight amounts follow from "emp" to "usalary". Moving a name here means
// changing the select and the append in ytdNecReadRows with it.
const QStringList kYtdNecFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("grade"),   QStringLiteral("necno"),  QStringLiteral("idno"),
                          QStringLiteral("dob"),   QStringLiteral("emp"),     QStringLiteral("comp"),   QStringLiteral("total"),
                          QStringLiteral("uemp"),  QStringLiteral("ucomp"),   QStringLiteral("utotal"), QStringLiteral("salary"),
                          QStringLiteral("usalary")};

using reportshared::numberKey;
using reportshared::cents;
using reportshared::text;
LayoutColumn ytdNecMoney(const char* name, const char* head1, const char* head2, const char* field)
{
    return {QString::fromLatin1(name), QString::fromLatin1(head1), QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true, 60};
}

// The NEC history of the range per employee, and the employees to list.
std::unique_ptr<rep::MemoryRows> ytdNecReadRows(bool marked)
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    Database& db = dm().ibquorin;
    QHash<QString, std::array<double, 6>> sums;
    // The local amounts in ZWG where 2024 periods were paid in ZWL.
    const std::vector<int> zwl = zwlPeriods2024(c.fromperiod, c.toperiod);
    const auto local = [&zwl](const char* col) { return QStringLiteral("sum(") + zwgTerm(QLatin1String(col), zwl) + QLatin1Char(')'); };
    // The filter keeps history rows with at least one non-zero NEC amount, and that limits the
    // salaries too: with three periods in the range and NEC in two of them, the salary sums cover
    // those two. An employee whose rows all hold null or zero NEC gets no entry.
    QSqlQuery t = db.exec(QStringLiteral("select t1number, ") + local("t1nece") + QStringLiteral(", ") + local("t1necc")
                              + QStringLiteral(", sum(coalesce(t1usdnece, 0)), sum(coalesce(t1usdnecc, 0)), ") + local("t1salary")
                              + QStringLiteral(", sum(coalesce(t1nstsalary, 0)) from qvtran "
                                         "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? and (t1nece <> 0 or t1necc <> 0 "
                                         "or t1usdnece <> 0 or t1usdnecc <> 0) group by t1number"),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    // Both queries pass the employee number through numberKey; the lookup further down depends on
    // the two sides using the same key.
    while (t.next())
        sums.insert(numberKey(t.value(0)), {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble(),
                                                      t.value(5).toDouble(), t.value(6).toDouble()});
    t.finish();
    QString where = QStringLiteral("where p.p5comp = ?");
    QVariantList binds{c.c2comp};
    // With marks, p5fmedaid = 'Y' alone picks the company's employees. Without them the pay-point
    // range and the p5fnec flag do, narrowed to the chosen council if one was asked for. Binds
    // must be added in the order their placeholders join the text.
    if (marked) {
        where += QStringLiteral(" and p.p5fmedaid = 'Y'");
    } else {
        where += QStringLiteral(" and p.p5ppt >= ? and p.p5ppt <= ? and p.p5fnec = 'Y'");
        binds << c.fromppt << c.toppt;
        if (run.boxes.boxes.cmbnec == QLatin1String("Yes")) {
            where += QStringLiteral(" and p.p5empnec = ?");
            binds << run.chosennec;
        }
    }
    // The left joins keep an employee who has no pay point, master or dates row; the missing
    // columns come out as empty text.
    QSqlQuery m = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1necno, e.m1idno, d.d3birth "
                                         "from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "left join qvdates d on d.d3comp = p.p5comp and d.d3number = p.p5number ")
                              + where + QStringLiteral(" order by p.p5ppt, p.p5number"),
                          binds);
    auto rows = std::make_unique<rep::MemoryRows>(kYtdNecFields);
    while (m.next()) {
        QVariantList row;
        for (int i = 0; i < 9; ++i)
            row << m.value(i).toString().trimmed();
        const auto it = sums.constFind(numberKey(m.value(2)));
        // A marked employee without NEC in the range still gets a line, filled with zeros; in a
        // run without marks such an employee is left out.
        if (it == sums.cend() && !marked)
            continue;   // no NEC in the range
        const std::array<double, 6> v = it == sums.cend() ? std::array<double, 6>{} : it.value();
        const double e = cents(v[0]), k = cents(v[1]), ue = cents(v[2]), uk = cents(v[3]);
        // The totals add the amounts after cents has been applied, so a line's total agrees with
        // the two amounts beside it.
        row << e << k << cents((long double)e + k) << ue << uk << cents((long double)ue + uk) << cents(v[4]) << cents(v[5]);
        rows->append(row);
    }
    return rows;
}

// Holds the printed layout (QuickRep1) and the spreadsheet layout (QuickRep2) over one set of
// rows. The layouts get plain pointers, so the rows must stay in cursors_ until the report has
// gone out.
class YtdNecForm : public LayoutForm {
public:
    YtdNecForm(const QString& className, const QString& title, const LayoutColumns& printed, const LayoutColumns& sheet, bool marked)
        : LayoutForm(className)
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, printed);
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, sheet);
        cursors_.push_back(ytdNecReadRows(marked));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
    bool out()
    {
        repvars().headingmode = N;
        if (ctx().printmode == QLatin1String("E"))
            selectSpreadsheet(QuickRep2);
        else
            selectPrinted(QuickRep1, QStringLiteral("dtbppt"));
        return n114pdatehds();
    }
};

struct YtdNecForms {
    std::unique_ptr<YtdNecForm> form;
};
YtdNecForms& ytdnecforms() { return currentSession().kept<YtdNecForms>(); }


// The run marked its employees unless it did not accumulate (report 9 in a one-currency range).
bool runMarked()
{
    const CommonRun& run = commonrun();
    // For report 9 a usdused of Y or "Z" gives false, and the employees are then chosen by the
    // ranges; report 9 with another value, or another report number, gives true.
    return !(ctx().reportno == 9 && (run.usdused == Y || run.usdused == QLatin1String("Z")));
}

} // namespace

// Period modes "B", "C" and "E" add a currency to the title. There a choice of Y gives ZWG and any
// other value, an empty one included, gives US$.
QString ytdNecTitle(const QString& periodmode, const QString& currencychoice)
{
    if (periodmode == QLatin1String("B") || periodmode == QLatin1String("C") || periodmode == QLatin1String("E"))
        return currencychoice == Y ? QStringLiteral("YTD NEC Report - ZWG") : QStringLiteral("YTD NEC Report - US$");
    return QStringLiteral("YTD NEC Report");
}

// Either side can switch the columns off: a period mode of N or "A", or a company mode of "A". So
// "B" with company "B" shows them, while "B" with company "A" does not.
bool ytdNecShowsUsd(const QString& periodmode, const QString& companymode)
{
    return !(periodmode == N || periodmode == QLatin1String("A") || companymode == QLatin1String("A"));
}

// Columns find their values by field name, so their order need not follow the row order. The three
// switches are independent: US$ salaries can appear without the US$ NEC columns.
LayoutColumns ytdNecColumns(bool usd, bool salary, bool usdSalary)
{
    LayoutColumns c{text("number", "Number", "number", 36), text("name", "Name", "name", 90), text("first", "First Name", "first", 80),
                    text("grade", "Grade", "grade", 36), text("idno", "ID Number", "idno", 76)};
    c.push_back(ytdNecMoney("emp", "ZWG", "Emp NEC", "emp"));
    c.push_back(ytdNecMoney("comp", "ZWG", "Comp NEC", "comp"));
    c.push_back(ytdNecMoney("total", "ZWG", "Total NEC", "total"));
    if (usd) {
        c.push_back(ytdNecMoney("uemp", "US$", "Emp NEC", "uemp"));
        c.push_back(ytdNecMoney("ucomp", "US$", "Comp NEC", "ucomp"));
        c.push_back(ytdNecMoney("utotal", "US$", "Total NEC", "utotal"));
    }
    if (salary)
        c.push_back(ytdNecMoney("salary", "ZWG", "Salary", "salary"));
    if (usdSalary)
        c.push_back(ytdNecMoney("usalary", "US$", "Salary", "usalary"));
    return c;
}

bool printytdnecstd()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const CommonRun& run = commonrun();
    const bool salary = run.boxes.boxes.cmbsalary == QLatin1String("Yes");
    const bool usd = ytdNecShowsUsd(c.periodmode, c.p7flag122);
    // US$ salaries need both the salary box and a usdused other than N, whatever was decided for
    // the NEC columns.
    const LayoutColumns cols = ytdNecColumns(usd, salary, salary && run.usdused != N);
    YtdNecForms& forms = ytdnecforms();
    forms.form = std::make_unique<YtdNecForm>(QStringLiteral("Tqvqdynecastd"), ytdNecTitle(c.periodmode, request().currencychoice), cols, cols,
                                              runMarked());
    rep::Layout& p = *forms.form->QuickRep1;
    prepconvcaption();
    p.element(QStringLiteral("qrlusd")).caption = r.convcaption;
    p.element(QStringLiteral("qrlnote")).caption =
        QStringLiteral("Company ") + (c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption) + QStringLiteral(" No ") + c.c2necno.trimmed();
    p.element(QStringLiteral("qrlcurrency")).caption = necHeading();
    if (!c.c2necno.trimmed().isEmpty())
        addSheetTitleCell(*forms.form->QuickRep2, QStringLiteral("qrenecno"), QStringLiteral("NEC Number ") + c.c2necno.trimmed());
    const bool out = forms.form->out();
    // p refers into this form, so it must not be used after the reset.
    forms.form.reset();
    return out;
}

// Passes true for marked, so the employees are those with p5fmedaid = 'Y' whatever the currencies,
// and those without NEC in the range appear with zeros.
bool printytdneccon()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    LayoutColumns printed{text("number", "Number", "number", 36), text("name", "Name", "name", 90),       text("first", "First Name", "first", 80),
                          text("grade", "Grade", "grade", 36),    text("necno", "NEC No", "necno", 56),   text("idno", "ID Number", "idno", 76),
                          text("dob", "Birthdate", "dob", 56),   ytdNecMoney("emp", "", "NEC Emp", "emp"),    ytdNecMoney("comp", "", "NEC Comp", "comp"),
                          ytdNecMoney("total", "", "Total", "total")};
    LayoutColumns sheet = printed;
    sheet.insert(sheet.begin(), {text("ppt", "Pay Point", "ppt", 0), text("desc", "Desc", "pptdesc", 0)});
    YtdNecForms& forms = ytdnecforms();
    forms.form = std::make_unique<YtdNecForm>(QStringLiteral("Tqvqdyneccon"), QStringLiteral("YTD NEC Construction Report"), printed, sheet, true);
    rep::Layout& p = *forms.form->QuickRep1;
    p.element(QStringLiteral("qrlhead")).caption = necHeading();
    prepconvcaption();
    p.element(QStringLiteral("qrlusd")).caption = r.convcaption;
    p.element(QStringLiteral("qrlnote")).caption =
        QStringLiteral("Company ") + (c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption) + QStringLiteral(" No ") + c.c2necno.trimmed();
    if (!c.c2necno.trimmed().isEmpty())
        addSheetTitleCell(*forms.form->QuickRep2, QStringLiteral("qrenecno"), QStringLiteral("Company NEC No ") + c.c2necno.trimmed());
    // The approval block by the print-signature setting, the end line below it or the totals.
    rep::Band& s = p.band(QStringLiteral("sb"));
    const char* const block[][2] = {{"qrlsigname", "Name ............................"}, {"qrlsigdate", "Date ............................"},
                                    {"qrlsigpos", "Position ........................"},   {"qrlsignature", "Signature ......................."},
                                    {"qrlchecked", "Checked By ......................"}, {"qrlapproved", "Approved By ....................."}};
    const bool shown = c.p7flag58 == Y;
    // Two columns of three labels: i % 2 picks left 0 or 300, i / 2 the row at 40, 80 or 120. So i
    // = 3, the signature, lands at 300, 80. The labels are added in either case and merely
    // disabled when the flag is not Y.
    for (int i = 0; i < 6; ++i)
        s.add(rep::Element::label(QLatin1String(block[i][0]), (i % 2) * 300.0, 40 + (i / 2) * 40.0, QLatin1String(block[i][1]), 280)).enabled = shown;
    s.element(QStringLiteral("qrlend")).top = necConstructionEndLine(c.p7flag58);
    s.height = necConstructionEndLine(c.p7flag58) + 20;
    // The employee counts with "Pay Period Range" "Yes".
    const bool counts = commonrun().boxes.boxes.cmbrange == QLatin1String("Yes");
    for (const char* name : {"qrlpptcount", "qrcpptcount", "qrlempcount", "qrcempcount"})
        p.show(QLatin1String(name), counts);
    const bool out = forms.form->out();
    forms.form.reset();
    return out;
}

// The council is looked up only when a specific NEC was asked for. With an empty neccaption and a
// council named "Textile" the heading is "NEC Textile".
QString necHeading()
{
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    if (run.boxes.boxes.cmbnec != QLatin1String("Yes"))
        return QStringLiteral("All NECs");
    const QString name = dm().ibquorin.scalar(QStringLiteral("select n2name from qvnec where n2nec = ?"), {run.chosennec}).toString().trimmed();
    return (c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption) + QLatin1Char(' ') + name;
}

} // namespace qv
