/*
 * Sums the union dues of a range of periods per employee and sends them out as a letter, a plain
 * sheet or a two-currency list. The range mark in commonrun().usdused picks the form: "N" takes
 * the two-currency one, any other mark the letter and its sheet. Both get their rows from
 * ytdUnionReadRows, which joins grouped history sums to the marked pay-master rows in memory, and
 * each column set picks the fields it needs. The marks, the range and the company texts must be in
 * place before printytdunion14 is called, because the forms read them while being built.
 */
#include "reports/ytd/ytdunion.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/common/commonqueries.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::N;

// Rows are filled by position: the first seven fields are the texts of the pay-master select in
// its order, the last five the count and sums from the history. A field moved here must move in
// ytdUnionReadRows too.
const QStringList kYtdUnionFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("grade"),   QStringLiteral("idno"),   QStringLiteral("periods"),
                          QStringLiteral("local"), QStringLiteral("usd"),     QStringLiteral("zsalary"), QStringLiteral("usalary")};

using reportshared::numberKey;
using reportshared::cents;

class YtdUnionForm : public LayoutForm {
public:
    // The two column sets differ only by the pay-point columns of the sheet. The letter's heading
    // is taken from ctx() here, so later changes to the company's texts do not reach it.
    YtdUnionForm(const LayoutColumns& printed, const LayoutColumns& sheet) : LayoutForm(QStringLiteral("Tqvqdynewunion"))
    {
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), QStringLiteral("YTD Union Report"), sheet);
        QuickRep3 = letterLayout(printed);
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        // The old rows are freed first, which leaves both layouts with stale pointers until the
        // last line of this method sets them again.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep2->rows = QuickRep3->rows = cursors_.back().get();
    }

private:
    // The letter: the addressee and the company above the list, the count and the total employer
    // contribution, the declaration, the signature lines and the closing note below it.
    static rep::LayoutPtr letterLayout(const LayoutColumns& cols)
    {
        const Context& c = ctx();
        // The list itself is an ordinary column layout; the letter is made by adding a title band
        // to it and reworking its summary band.
        rep::LayoutPtr l = columnPrintedLayout(QStringLiteral("QuickRep3"), QStringLiteral("Monthly Analysis of Union  Payments"), cols);
        rep::Band& t = l->addBand(QStringLiteral("tb"), rep::BandKind::Title, 112);
        // An empty company heading falls back to the company name, and simplified() closes the
        // gaps that blank address lines would leave. The month is the pay date without its first
        // three characters, so a text such as 31/03/2025 would give 03/2025.
        const QStringList head{QStringLiteral("The General Secretary"),
                               c.p7unionname.trimmed(),
                               c.compheading.isEmpty() ? c.c2name : c.compheading,
                               QStringLiteral("NEC Number ") + c.c2necno.trimmed(),
                               (c.c2addr1.trimmed() + QLatin1Char(' ') + c.c2addr2.trimmed() + QLatin1Char(' ') + c.c2addr3.trimmed()).simplified(),
                               QStringLiteral("Tel ") + c.c2phone.trimmed() + QStringLiteral("  Cell ") + c.c2cell.trimmed() + QStringLiteral("  E-mail ")
                                   + c.c2email.trimmed(),
                               QStringLiteral("Contribution Month ") + c.c2paydate.mid(3)};
        // Seven lines at a pitch of 14 start at 0 to 84 and so fit the band height of 112; a
        // longer heading needs a higher band.
        for (int i = 0; i < head.size(); ++i)
            t.add(rep::Element::label(QStringLiteral("qrlletter%1").arg(i), 0, i * 14.0, head[i], 500));
        // The column layout has already made this band with its total caption and end line. It is
        // heightened to 150 and the end line moved to 132, which leaves room for the declaration
        // between the totals and the closing note.
        rep::Band& s = l->band(QStringLiteral("sb"));
        s.height = 150;
        s.element(QStringLiteral("qrlcotot")).caption = QStringLiteral("Total Employer Contribution");
        s.element(QStringLiteral("qrlend")).top = 132;
        const char* const lines[] = {
            "I declare that the above information is a true reflection of the contribution due in respect of all employees this month ",
            "Signature .........................   Date ..................   Name .........................",
            "Amount Paid .......................   Position ..............   Date Sent ...................   Payment Method ..............",
            "This form must be submitted by the 3rd Working day of the following month"};
        // The four lines start at 30, 52, 74 and 96, above the end line at 132. The count is
        // written out, so a line added to the array also needs a new limit here.
        for (int i = 0; i < 4; ++i)
            s.add(rep::Element::label(QStringLiteral("qrldeclare%1").arg(i), 0, 30 + i * 22.0, QString::fromLatin1(lines[i]), 700));
        return l;
    }
};

// A range paid in both currencies: the year's list in the layout of the US$ PAYE report, its
// union dues in the two currencies beside the salaries in each.
class YtdUnionBothForm : public LayoutForm {
public:
    YtdUnionBothForm(const QString& c2paid) : LayoutForm(QStringLiteral("Tqvqdynstpaye"))
    {
        QuickRep4 = columnPrintedLayout(QStringLiteral("QuickRep4"), QStringLiteral("YTD Union Report"), ytdUnionBothColumns(c2paid, false));
        QuickRep5 = columnSheetLayout(QStringLiteral("QuickRep5"), QStringLiteral("YTD Union Report"), ytdUnionBothColumns(c2paid, true));
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep4->rows = QuickRep5->rows = cursors_.back().get();
    }
    // Declared here for the sheet, while QuickRep4 comes from LayoutForm.
    rep::LayoutPtr QuickRep5;
};

// A run fills just one of the two and empties it again before it returns.
struct YtdUnionForms {
    std::unique_ptr<YtdUnionForm> form;
    std::unique_ptr<YtdUnionBothForm> both;
};
YtdUnionForms& ytdunionforms() { return currentSession().kept<YtdUnionForms>(); }

// Builds one row per marked employee in pay point and number order. The history is read once,
// grouped by employee, and looked up by key, which spares a query for each employee.
std::unique_ptr<rep::MemoryRows> ytdUnionReadRows()
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    QHash<QString, std::array<double, 5>> sums;
    // The local amounts in ZWG where 2024 periods were paid in ZWL.
    const std::vector<int> zwl = zwlPeriods2024(c.fromperiod, c.toperiod);
    // Only history rows with a nonzero due are counted and summed, salaries included. With dues in
    // periods 1 and 3 of the range 1 to 3, the count is 2 and the salaries of period 2 stay out. A
    // null due fails the <> 0 test, so it does not bring a row in. The coalesce on each US$ due
    // keeps one null from voiding the other in the addition.
    QSqlQuery t = db.exec(QStringLiteral("select t1number, count(*), sum(") + zwgTerm(QStringLiteral("t1union"), zwl) + QStringLiteral(" + ")
                              + zwgTerm(QStringLiteral("t1zunionb"), zwl)
                              + QStringLiteral("), sum(coalesce(t1usdunion, 0) + coalesce(t1uunionb, 0)), sum(")
                              + zwgTerm(QStringLiteral("t1rtsalary"), zwl)
                              + QStringLiteral("), sum(coalesce(t1nstsalary, 0)) from qvtran where t1comp = ? and t1year = ? "
                                         "and t1period >= ? and t1period <= ? and (t1union <> 0 or t1zunionb <> 0 or t1usdunion <> 0 or "
                                         "t1uunionb <> 0) group by t1number"),
                          {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    // The array holds the count, local dues, US$ dues, local salary and US$ salary, in that order.
    // The key passes through numberKey here and at the lookup below, so both tables' numbers are
    // compared in one form.
    while (t.next())
        sums.insert(numberKey(t.value(0)), {t.value(1).toDouble(), t.value(2).toDouble(), t.value(3).toDouble(), t.value(4).toDouble(),
                                            t.value(5).toDouble()});
    t.finish();
    // The left joins keep a marked employee who has no pay-point or master row; the description,
    // grade or ID number is then empty.
    QSqlQuery m = db.exec(QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5name, p.p5firstname, e.m1grade, e.m1idno from qvpmaster p "
                                         "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                                         "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                                         "where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number"),
                          {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kYtdUnionFields);
    while (m.next()) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << m.value(i).toString().trimmed();
        // A marked employee without dues in the range still gets a line, with a count of 0 and
        // zero amounts. Sums of employees who are not marked are never looked up.
        const auto v = sums.value(numberKey(m.value(2)), {0, 0, 0, 0, 0});
        row << int(v[0]) << cents(v[1]) << cents(v[2]) << cents(v[3]) << cents(v[4]);
        rows->append(row);
    }
    return rows;
}

} // namespace

// The match is exact: an empty or lower-case letter also gives the weeks heading.
QString unionWorkedCaption(const QString& c2paid)
{
    // A monthly company counts months; every other frequency weeks.
    return c2paid == QLatin1String("M") ? QStringLiteral("Months Worked") : QStringLiteral("Weeks Worked");
}

// The mark affects only the local dues column. Mark "Y" gives 7 printed columns and 9 on the
// sheet; any other mark gives 8 and 10.
LayoutColumns ytdUnionColumns(const QString& rangemark, const QString& c2paid, bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    }
    c.push_back({QStringLiteral("periods"), {}, unionWorkedCaption(c2paid), QStringLiteral("periods"), {}, false, 56});
    c.push_back({QStringLiteral("idno"), {}, QStringLiteral("ID Number"), QStringLiteral("idno"), {}, false, 76});
    c.push_back({QStringLiteral("number"), QStringLiteral("Staff"), QStringLiteral("Number"), QStringLiteral("number"), {}, false, 40});
    c.push_back({QStringLiteral("name"), {}, QStringLiteral("Surname"), QStringLiteral("name"), {}, false, 90});
    c.push_back({QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, 80});
    c.push_back({QStringLiteral("grade"), {}, QStringLiteral("Grade"), QStringLiteral("grade"), {}, false, 40});
    if (rangemark != QLatin1String("Y"))
        c.push_back({QStringLiteral("local"), {}, QStringLiteral("ZWL Union"), QStringLiteral("local"), kColumnMoney, true, 70});
    c.push_back({QStringLiteral("usd"), {}, QStringLiteral("US$ Union"), QStringLiteral("usd"), kColumnMoney, true, 70});
    return c;
}

// The salaries shown beside the dues cover only the periods in which dues were paid, as the rows
// are read that way. The sheet uses all twelve row fields, the printed list all but the two for
// the pay point.
LayoutColumns ytdUnionBothColumns(const QString& c2paid, bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    }
    c.push_back({QStringLiteral("number"), {}, QStringLiteral("Number"), QStringLiteral("number"), {}, false, 40});
    c.push_back({QStringLiteral("name"), {}, QStringLiteral("Surname"), QStringLiteral("name"), {}, false, 90});
    c.push_back({QStringLiteral("first"), {}, QStringLiteral("First Name"), QStringLiteral("first"), {}, false, 80});
    c.push_back({QStringLiteral("grade"), {}, QStringLiteral("Grade"), QStringLiteral("grade"), {}, false, 40});
    c.push_back({QStringLiteral("idno"), {}, QStringLiteral("ID Number"), QStringLiteral("idno"), {}, false, 76});
    c.push_back({QStringLiteral("periods"), {}, unionWorkedCaption(c2paid), QStringLiteral("periods"), {}, false, 56});
    c.push_back({QStringLiteral("local"), {}, QStringLiteral("ZWG Union"), QStringLiteral("local"), kColumnMoney, true, 66});
    c.push_back({QStringLiteral("usd"), {}, QStringLiteral("US$ Union"), QStringLiteral("usd"), kColumnMoney, true, 66});
    c.push_back({QStringLiteral("zsalary"), {}, QStringLiteral("ZWG Salary"), QStringLiteral("zsalary"), kColumnMoney, true, 70});
    c.push_back({QStringLiteral("usalary"), {}, QStringLiteral("US$ Salary"), QStringLiteral("usalary"), kColumnMoney, true, 66});
    return c;
}

bool printytdunion14()
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // Read once, so that the choice of form and the columns built below rest on the same mark.
    const QString mark = commonrun().usdused;
    YtdUnionForms& forms = ytdunionforms();
    if (mark == N) {
        // The marked rows of the pay-master view, in the US$ PAYE report's layout.
        forms.both = std::make_unique<YtdUnionBothForm>(c.c2paid);
        YtdUnionBothForm* form = forms.both.get();
        // The rows have to be in place before the layout is selected and sent out below.
        form->setRows(ytdUnionReadRows());
        prepconvcaption();
        form->QuickRep4->element(QStringLiteral("qrlusd")).caption = r.convcaption;
        r.headingmode = N;
        if (c.printmode == QLatin1String("E"))
            form->selectSpreadsheet(form->QuickRep5);
        else
            form->selectPrinted(form->QuickRep4, QStringLiteral("dtbppt"));
        const bool out = n114pdatehds();
        forms.both.reset();
        return out;
    }
    // Reached with any mark but "N". Both layouts are built whatever the print mode, and the mode
    // then decides which one is selected.
    forms.form = std::make_unique<YtdUnionForm>(ytdUnionColumns(mark, c.c2paid, false), ytdUnionColumns(mark, c.c2paid, true));
    YtdUnionForm* form = forms.form.get();
    form->setRows(ytdUnionReadRows());
    prepconvcaption();
    form->QuickRep3->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    // The sheet has no letter heading, so the NEC number gets a title cell of its own, and none
    // when it is blank.
    if (!c.c2necno.trimmed().isEmpty())
        addSheetTitleCell(*form->QuickRep2, QStringLiteral("qrenecno"), QStringLiteral("Comp NEC No ") + c.c2necno.trimmed());
    r.headingmode = N;
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep3, QStringLiteral("dtbppt"));
    // The result is kept in a local so that the form can be released before the return; the
    // layouts and rows must live through this call.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
