/*
 * Prints the current NEC report and the current union report, and holds the period rules by which
 * the Common Reports run gathers their amounts. The rules add a period's amounts to the employee's
 * work row and select him. An opener then turns the option boxes into flags, derives the columns
 * from them and builds a form whose printed and spreadsheet layouts share one set of rows read
 * into memory. Captions are set on the finished layouts, after which the form sends one of them
 * out and is dropped. The form sits in the session meanwhile, because it owns the rows the layouts
 * point to.
 */
#include "reports/statutory/necunionreports.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// The names go by position: necUnionReadRows appends eight texts, then salary, emp, comp and
// total, the same four in US$, and the two second-union amounts. A new field needs its value at
// the same place in that row.
const QStringList kNecUnionFields{QStringLiteral("ppt"),    QStringLiteral("pptdesc"), QStringLiteral("number"),  QStringLiteral("name"),
                          QStringLiteral("first"),  QStringLiteral("grade"),   QStringLiteral("necno"),   QStringLiteral("idno"),
                          QStringLiteral("salary"), QStringLiteral("emp"),     QStringLiteral("comp"),    QStringLiteral("total"),
                          QStringLiteral("usalary"), QStringLiteral("uemp"),   QStringLiteral("ucomp"),   QStringLiteral("utotal"),
                          QStringLiteral("union2"), QStringLiteral("uunion2")};

using reportshared::cents;

// Text columns have no upper heading and no number format, and stay left-aligned. The field must
// be one of kNecUnionFields, since that is the list the rows are built with.
LayoutColumn necUnionText(const QString& name, const QString& head2, const QString& field, double width)
{
    return {name, {}, head2, field, {}, false, width};
}
// Money columns carry the money format and right alignment. The upper heading holds the currency
// in the two-currency layout and is left empty elsewhere.
LayoutColumn necUnionMoney(const QString& name, const QString& head1, const QString& head2, const QString& field, double width = 56)
{
    return {name, head1, head2, field, kColumnMoney, true, width};
}

// Both reports start with these columns. Only the spreadsheet repeats the pay point on every line,
// since the printed form groups by the "dtbppt" band instead. With `first` false the first name is
// left out and the grade follows the name directly.
LayoutColumns necUnionPersonColumns(bool sheet, bool first)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back(necUnionText(QStringLiteral("ppt"), QStringLiteral("Pay Point"), QStringLiteral("ppt"), 0));
        c.push_back(necUnionText(QStringLiteral("desc"), QStringLiteral("Desc"), QStringLiteral("pptdesc"), 0));
    }
    c.push_back(necUnionText(QStringLiteral("number"), QStringLiteral("Number"), QStringLiteral("number"), 34));
    c.push_back(necUnionText(QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("name"), 70));
    if (first)
        c.push_back(necUnionText(QStringLiteral("first"), sheet ? QStringLiteral("First") : QStringLiteral("First Name"), QStringLiteral("first"), 60));
    c.push_back(necUnionText(QStringLiteral("grade"), QStringLiteral("Grade"), QStringLiteral("grade"), 30));
    c.push_back(necUnionText(QStringLiteral("necno"), QStringLiteral("NEC No"), QStringLiteral("necno"), 56));
    c.push_back(necUnionText(QStringLiteral("idno"), QStringLiteral("ID Number"), QStringLiteral("idno"), 64));
    return c;
}

// The rows of this company the run selected, with the employee's numbers, in one statement.
// The union report prints the amounts the run worked out (the work row: salary p6btotal1, union
// p6total1, US$ union p6total2) beside the month-to-date second-union amounts. The NEC report
// prints the month-to-date NEC amounts and salary; in a range without both currencies the run
// marks nobody (it does not accumulate), and its members are those of the pay-master filter: the
// employees paying NEC, of the chosen council when one was chosen.
std::unique_ptr<rep::MemoryRows> necUnionReadRows(bool nec)
{
    // In the end only the entries after the first of `binds` are used: the company is bound again
    // with the pay-point range, and whatever the filter added follows it.
    const Context& c = ctx();
    const CommonRun& run = commonrun();
    QVariantList binds{c.c2comp};
    QString where = QStringLiteral("p.p5fmedaid = 'Y'");
    // This branch swaps the filter on selected employees for the one on NEC payers. It is for the
    // NEC report alone; the union report keeps the selection filter whatever usdused holds.
    if (nec && (run.usdused == Y || run.usdused == QLatin1String("Z"))) {
        where = QStringLiteral("p.p5fnec = 'Y'");
        // The council's placeholder stands last in the where clause, so its value must also be
        // bound last. With a council chosen the order is company, from pay point, to pay point,
        // council.
        if (run.boxes.boxes.cmbnec == QLatin1String("Yes")) {
            where += QStringLiteral(" and p.p5empnec = ?");
            binds << run.chosennec;
        }
    }
    // The same test stands in necrule and necAmounts. The three must change together, or the
    // report would print a different salary from the one the rule added up.
    const bool netsalary = c.p7flag41 == Y || c.c2nec.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0;
    // Both variants must yield eight amounts in the same order, because the loop reads columns 8
    // to 15 by position. For the union report the "emp" place carries the union and the "comp"
    // place the US$ union; the constant zeros fill places that report has no use for.
    const QString amounts = nec ? QStringLiteral("%1, m.m3nece, m.m3necc, m.m3nstsal, m.m3usdnece, m.m3usdnecc, 0, 0")
                                      .arg(netsalary ? QStringLiteral("m.m3netsal") : QStringLiteral("m.m3salary"))
                                : QStringLiteral("p.p6btotal1, p.p6total1, p.p6total2, m.m3nstsal, 0, 0, m.m3zunionb, m.m3uunionb");
    // The joins are left joins, so an employee without a pay point, master or month-to-date row
    // still gets his line, with empty texts and zero amounts. The order by pay point keeps each
    // group together for the pay-point band.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1necno, e.m1idno, ") + amounts
            + QStringLiteral(" from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                             "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                             "left join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number "
                             "where p.p5comp = ? and p.p5ppt >= ? and p.p5ppt <= ? and ")
            + where + QStringLiteral(" order by p.p5ppt, p.p5number"),
        QVariantList{c.c2comp, c.fromppt, c.toppt} + binds.mid(1));
    auto rows = std::make_unique<rep::MemoryRows>(kNecUnionFields);
    while (q.next()) {
        QVariantList row;
        // Columns 0 to 7 are the texts from the pay point to the ID number; the amounts start at
        // 8.
        for (int i = 0; i < 8; ++i)
            row << q.value(i).toString().trimmed();
        const double salary = q.value(8).toDouble(), emp = q.value(9).toDouble(), comp = q.value(10).toDouble();
        const double usalary = q.value(11).toDouble(), uemp = q.value(12).toDouble(), ucomp = q.value(13).toDouble();
        // The totals are worked out here from the two parts, in long double before cents is
        // applied. With emp 12.50 and comp 12.50 the total is 25.00. In the union report this sum
        // mixes two currencies, and unionColumns offers no column for it.
        row << salary << emp << comp << cents((long double)emp + comp) << usalary << uemp << ucomp << cents((long double)uemp + ucomp)
            << q.value(14).toDouble() << q.value(15).toDouble();
        rows->append(row);
    }
    return rows;
}

// Council names are kept by council code alone, without a company, so no company is bound.
QString necName(const QString& code)
{
    return dm().ibquorin.scalar(QStringLiteral("select n2name from qvnec where n2nec = ?"), {code}).toString().trimmed();
}

// Gives the US$ flag of one deduction code of the current company. An empty flag is not "N", so in
// mode "E" it counts as a US$ deduction both in necTakesTwoCurrencies and in the heading choice of
// unionColumns.
QString necUnionUsdFlagOf(int code)
{
    const Context& c = ctx();
    return dm().ibquorin.scalar(QStringLiteral("select d1nstflag from qvdedn where d1comp = ? and d1dedn = ?"), {c.c2comp, code})
        .toString()
        .trimmed();
}

// Turns the run's boxes into the "Y"/"N" flags that the column and caption functions compare with.
// Anything but "Yes" becomes "N". It has to run before an opener reads repvars(), or flags left by
// an earlier report would shape the layout.
void readBoxes()
{
    ReportVars& r = repvars();
    const CommonRunBoxes& b = commonrun().boxes;
    r.printstaffnopaye = b.boxes.cmball == QLatin1String("Yes") ? Y : N;
    r.printsalary = b.boxes.cmbsalary == QLatin1String("Yes") ? Y : N;
}

// A layout form of this file: the printed and spreadsheet objects and their rows.
class NecUnionForm : public LayoutForm {
public:
    // The rows are read once, while the form is being built, and both layouts point to them.
    // cursors_ owns them and the layouts hold plain pointers, so the rows must live as long as
    // either layout is in use.
    NecUnionForm(const QString& className, const QString& title, const LayoutColumns& printed, const LayoutColumns& sheet, bool nec)
        : LayoutForm(className)
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, printed);
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, sheet);
        cursors_.push_back(necUnionReadRows(nec));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
    // Picks the spreadsheet for print mode "E" and the printed layout otherwise, then starts the
    // output. The heading mode is set to "N" first, so that a value from an earlier report does
    // not carry over. The result is that of n114pdatehds, which the openers hand back unchanged.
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

// Keeps the open form in the session rather than in a global, so two sessions printing at the same
// time do not replace each other's form.
struct NecUnionForms {
    std::unique_ptr<NecUnionForm> form;
};
NecUnionForms& necunionforms() { return currentSession().kept<NecUnionForms>(); }

// Builds the money columns of the NEC report. With one currency the salary comes last; with two it
// leads each currency's group. With two currencies and the salary, eight money columns follow the
// personal ones, and without the salary six.
LayoutColumns necUnionNecColumns(bool two, bool salary, bool sheet)
{
    LayoutColumns c = necUnionPersonColumns(sheet, true);
    if (two) {
        // The first pass gives the ZWG columns and the second the US$ ones. The prefix "u" makes
        // both the column name and the field, so "emp" becomes "uemp"; the US$ fields must keep
        // that naming.
        for (const bool usd : {false, true}) {
            const QString p = usd ? QStringLiteral("u") : QString();
            const QString head = usd ? QStringLiteral("US$") : QStringLiteral("ZWG");
            if (salary)
                c.push_back(necUnionMoney(p + QStringLiteral("sal"), head, QStringLiteral("Salary"), p + QStringLiteral("salary")));
            c.push_back(necUnionMoney(p + QStringLiteral("emp"), head, QStringLiteral("NEC Emp"), p + QStringLiteral("emp")));
            c.push_back(necUnionMoney(p + QStringLiteral("comp"), head, QStringLiteral("NEC Comp"), p + QStringLiteral("comp")));
            c.push_back(necUnionMoney(p + QStringLiteral("total"), head, QStringLiteral("Total"), p + QStringLiteral("total")));
        }
    } else {
        c.push_back(necUnionMoney(QStringLiteral("emp"), {}, QStringLiteral("NEC Emp"), QStringLiteral("emp")));
        c.push_back(necUnionMoney(QStringLiteral("comp"), {}, QStringLiteral("NEC Comp"), QStringLiteral("comp")));
        c.push_back(necUnionMoney(QStringLiteral("total"), {}, QStringLiteral("Total"), QStringLiteral("total")));
        if (salary)
            c.push_back(necUnionMoney(QStringLiteral("sal"), {}, QStringLiteral("Salary"), QStringLiteral("salary")));
    }
    return c;
}

} // namespace

// Decides between the two NEC layouts. Mode "C" takes two currencies whatever the flags say. Mode
// "E" with flag "N" and the staff box "Yes" gives one currency; changing either of those gives
// two. Other modes give one.
bool necTakesTwoCurrencies(const QString& currencymode, const QString& usdflag, const QString& printstaffnopaye)
{
    if (currencymode == QLatin1String("C"))
        return true;
    return currencymode == QLatin1String("E") && (usdflag != N || printstaffnopaye == N);
}

// Works out which union columns the options leave, in the order they are printed. For mode "E",
// flag "N", two unions, choice "B", staff "Y" and salary "Y" the result is Salary, ZWG Union, US$
// Union, ZIG 2nd Union and US$ 2nd Union.
LayoutColumns unionColumns(const UnionOptions& o, bool sheet)
{
    // The first name goes on the printed report only; the spreadsheet has the pay point and its
    // description instead.
    LayoutColumns c = necUnionPersonColumns(sheet, !sheet);
    const bool two = o.twounions == Y;
    // Without two unions the choice is ignored and the first union is shown. With two, "1" leaves
    // out the second, "2" leaves out the first and another value such as "B" keeps both.
    const bool firstPair = !two || o.choice != QLatin1String("2");
    const bool secondPair = two && o.choice != QLatin1String("1");
    const bool modeA = o.currencymode == QLatin1String("A");
    // The staff flag decides between the US$ union and the US$ salary: the union needs it to be
    // other than "N", the salary needs "N". The two columns therefore never appear together.
    const bool usdUnion = o.printstaffnopaye != N && !modeA;
    const bool salary = o.printsalary == Y;
    const bool usdSalary = salary && o.printstaffnopaye == N;
    // The union heading names its currency only where ZWG is certain: in mode "C", or in mode "E"
    // when the deduction's flag is "N". Otherwise it reads just "Union".
    const bool zwg = o.currencymode == QLatin1String("C") || (o.currencymode == QLatin1String("E") && o.usdflag == N);
    const QString unionHead = zwg ? QStringLiteral("ZWG Union") : QStringLiteral("Union");
    if (salary)
        c.push_back(necUnionMoney(QStringLiteral("sal"), {}, QStringLiteral("Salary"), QStringLiteral("salary")));
    if (firstPair)
        c.push_back(necUnionMoney(QStringLiteral("union"), {}, unionHead, QStringLiteral("emp")));
    if (usdSalary)
        c.push_back(necUnionMoney(QStringLiteral("usal"), {}, QStringLiteral("US$ Salary"), QStringLiteral("usalary")));
    // The US$ union is read from the "comp" field, because necUnionReadRows stores p6total2 there
    // for this report.
    if (firstPair && usdUnion)
        c.push_back(necUnionMoney(QStringLiteral("uunion"), {}, QStringLiteral("US$ Union"), QStringLiteral("comp")));
    // The second union's amounts come from the month-to-date table and not from the work row. Mode
    // "A" shows only the US$ one of the two.
    if (secondPair) {
        if (!modeA)
            c.push_back(necUnionMoney(QStringLiteral("union2"), {}, QStringLiteral("ZIG 2nd Union"), QStringLiteral("union2")));
        c.push_back(necUnionMoney(QStringLiteral("uunion2"), {}, QStringLiteral("US$ 2nd Union"), QStringLiteral("uunion2")));
    }
    return c;
}

// Only mode "A" needs the line, since the columns of the other modes carry the currency in their
// headings. The staff flag picks the currency, so readBoxes must have run before the options are
// filled.
QString unionCurrencyCaption(const UnionOptions& o)
{
    if (o.currencymode != QLatin1String("A"))
        return {};
    return QStringLiteral("Union ") + (o.printstaffnopaye == N ? QStringLiteral("Amounts in US$") : QStringLiteral("Amounts in ZWG"));
}

QString necOnlyCaption(bool specific, const QString& necname)
{
    return specific ? QStringLiteral("Just printed for ") + necname + QStringLiteral(" NEC") : QString();
}

// Opens report 9. The currency decision comes first because the form's name, both column sets and
// the currency line depend on it.
bool printcurrnec()
{
    Context& c = ctx();
    readBoxes();
    const ReportVars& r = repvars();
    // 92 is the deduction code whose US$ flag counts for the NEC report; the union report uses 94.
    const bool two = necTakesTwoCurrencies(c.p7flag122, necUnionUsdFlagOf(92), r.printstaffnopaye);
    const bool salary = r.printsalary == Y;
    NecUnionForms& forms = necunionforms();
    // The form reads its rows as it is built, so the run's selection and month-to-date amounts
    // must already stand. Assigning it also frees a form left from an earlier call.
    forms.form = std::make_unique<NecUnionForm>(two ? QStringLiteral("Tqvqdcnstnec") : QStringLiteral("Tqvqdnecstd"),
                                                QStringLiteral("Current NEC Report"), necUnionNecColumns(two, salary, false), necUnionNecColumns(two, salary, true), true);
    const rep::LayoutPtr& p = forms.form->QuickRep1;
    // The NEC heading: the chosen council's name, or all of them.
    const CommonRun& run = commonrun();
    // The heading follows the same box as the council filter in necUnionReadRows, so a report
    // limited to one council also names it.
    const bool specific = run.boxes.boxes.cmbnec == QLatin1String("Yes");
    p->element(QStringLiteral("qrlusd")).caption =
        specific ? (c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption) + QLatin1Char(' ') + necName(run.chosennec) : QStringLiteral("All NECs");
    // The company's NEC number, when it has one.
    const QString necno = c.c2necno.trimmed();
    p->element(QStringLiteral("qrlnote")).caption = necno.isEmpty() ? QString() : QStringLiteral("Company NEC Number ") + necno;
    // The printed layout gets an empty caption when there is no number, while the spreadsheet gets
    // no cell at all.
    if (!necno.isEmpty()) addSheetTitleCell(*forms.form->QuickRep2, QStringLiteral("qrenecno"), QStringLiteral("Company NEC Number ") + necno);
    if (!two)
        p->element(QStringLiteral("qrlcurrency")).caption = c.p7flag122 == QLatin1String("A") || r.printstaffnopaye == Y
                                                            ? (request().currencychoice == N ? QStringLiteral("All Amounts are in US$")
                                                                                             : QStringLiteral("All Amounts are in ZWG"))
                                                            : QStringLiteral("All Amounts are in ZWG");
    const bool out = forms.form->out();
    // Output has to be finished before the form goes, since the rows go with it. `p` refers to the
    // form's own layout pointer and must not be used after this.
    forms.form.reset();
    return out;
}

// Opens report 14 in the same order as the NEC report: boxes, options, form, captions, output,
// release. The options are gathered in one struct so that the printed and spreadsheet columns and
// the currency line rest on the same values.
bool printunion()
{
    Context& c = ctx();
    readBoxes();
    const ReportVars& r = repvars();
    // The values are matched to UnionOptions by position and all are strings, so two swapped ones
    // would still compile. The order is mode, two unions, choice, staff flag, salary flag, US$
    // flag.
    UnionOptions o{c.p7flag122, c.q1flag75, request().currencychoice, r.printstaffnopaye, r.printsalary, necUnionUsdFlagOf(94)};
    NecUnionForms& forms = necunionforms();
    forms.form = std::make_unique<NecUnionForm>(QStringLiteral("Tqvqdunion"), QStringLiteral("Current Union Report"), unionColumns(o, false),
                                                unionColumns(o, true), false);
    const rep::LayoutPtr& p = forms.form->QuickRep1;
    const CommonRun& run = commonrun();
    p->element(QStringLiteral("qrlusd")).caption = c.p7unionname.trimmed();
    p->element(QStringLiteral("qrlnote")).caption =
        necOnlyCaption(run.boxes.boxes.cmbnec == QLatin1String("Yes"), necName(run.chosennec));
    p->element(QStringLiteral("qrlcurrency")).caption = unionCurrencyCaption(o);
    if (!c.c2necno.trimmed().isEmpty())
        addSheetTitleCell(*forms.form->QuickRep2, QStringLiteral("qrenecno"), QStringLiteral("Comp NEC No ") + c.c2necno.trimmed());
    const bool out = forms.form->out();
    forms.form.reset();
    return out;
}

// ---- the Common Reports run's rules of these reports ----------------------------------------------

namespace {
using reportshared::amt;
using reportshared::row;
using reportshared::select;
} // namespace

// Report 9: the NEC contributions and the salary they are worked on; a US$ company with "all"
// converts its amounts at the cross rate.
void necrule()
{
    const Context& c = ctx();
    // For this case the local amounts are multiplied by the cross rate before they are added. A
    // contribution of 10.00 at a rate of 25 puts 250.00 into row(3). Each product goes through
    // b10cents first, so the row sums amounts already treated period by period.
    if (c.p7flag122 == QLatin1String("A") && commonrun().allflag == Y) {
        row(1) += b10cents(amt(Amt::salary) * c.c3crossrate);
        row(3) += b10cents(amt(Amt::nece) * c.c3crossrate);
        row(4) += b10cents(amt(Amt::necc) * c.c3crossrate);
        select();
    } else if (amt(Amt::nece) != 0 || amt(Amt::necc) != 0 || amt(Amt::usdnece) != 0 || amt(Amt::usdnecc) != 0) {
        // The rows are added to and not set, so several periods build up one total. The net salary
        // replaces the gross one under the same test that makes necAmounts ask for it. The code is
        // trimmed and compared without regard to case, so "AGR " counts as "Agr".
        row(1) += (c.p7flag41 == Y || c.c2nec.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0) ? amt(Amt::netsal)
                                                                                                               : amt(Amt::salary);
        row(3) += amt(Amt::nece);
        row(4) += amt(Amt::necc);
        row(5) += amt(Amt::usdnece);
        row(6) += amt(Amt::usdnecc);
        select();
    }
}

// Report 14: the union subscriptions and the salary.
void unionrule()
{
    const Context& c = ctx();
    // One amount other than zero is enough, and a negative one counts too. The second-union
    // amounts only decide whether the employee is selected: they are not added to a row, because
    // the report reads them from the month-to-date table.
    if (amt(Amt::union_) != 0 || amt(Amt::usdunion) != 0 || amt(Amt::zunionb) != 0 || amt(Amt::uunionb) != 0) {
        // The conversion covers the salary and the union, and row(4) is left alone. Otherwise the
        // US$ union is kept apart in row(4), unconverted.
        if (c.p7flag122 == QLatin1String("A") && commonrun().allflag == Y) {
            row(1) += b10cents(amt(Amt::salary) * c.c3crossrate);
            row(3) += b10cents(amt(Amt::union_) * c.c3crossrate);
        } else {
            row(1) += amt(Amt::salary);
            row(3) += amt(Amt::union_);
            row(4) += amt(Amt::usdunion);
        }
        select();
    }
}

// The NEC rule reads the net salary only under the net-salary switch or for an agricultural council.
std::vector<Amt> necAmounts()
{
    const Context& c = ctx();
    std::vector<Amt> v{Amt::nece, Amt::necc, Amt::usdnece, Amt::usdnecc};
    // If this test were narrower than the one in necrule, the rule would read a net salary that
    // had not been asked for.
    if (c.p7flag41 == Y || c.c2nec.trimmed().compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0)
        v.push_back(Amt::netsal);
    return v;
}

} // namespace qv
