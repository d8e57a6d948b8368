/*
 * Gathers a row per employee, from the history for report 94 and from the work rows for any other
 * number, and sends the list to the printer or the spreadsheet. printytdshorttime fills the rows
 * first, noting on the way whether local and US$ amounts occur, because that answer decides the
 * columns of the ShortTimeForm it then builds. The form takes over the rows and is held in the
 * session while n114pdatehds runs. The run must already have written its work rows or marks, since
 * nothing is computed again here.
 */
#include "reports/ytd/ytdshorttime.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/engine/reportheads.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::N;
using flagtext::Y;

// The order of the values in both append calls: eleven per row, in this order. Columns find their
// value by these names, so a value put in the wrong place shows under another heading without an
// error.
const QStringList kShortTimeFields{QStringLiteral("ppt"),  QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                                   QStringLiteral("first"), QStringLiteral("idno"),   QStringLiteral("qty"),    QStringLiteral("amount"),
                                   QStringLiteral("local"), QStringLiteral("usd"),     QStringLiteral("periods")};

// The spreadsheet gets the pay point and its description as columns of their own, since the
// printed layout carries them in its pay-point band instead.
LayoutColumns shortTimeColumns(bool union_, bool both, bool sheet)
{
    auto text = [](const char* name, const char* head, const char* field, double w) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
    };
    auto money = [](const char* name, const char* head, const char* field) {
        return LayoutColumn{QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), kColumnMoney, true, 70};
    };
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 40));
    c.push_back(text("name", "Surname", "name", 100));
    c.push_back(text("first", "First Name", "first", 90));
    c.push_back(text("idno", "ID Number", "idno", 80));
    // Short time counts its quantity; the union the periods of dues.
    if (union_)
        c.push_back(text("qty", "Periods", "periods", 40));
    else
        c.push_back(money("qty", "Quantity", "qty"));
    if (both) {
        c.push_back(money("local", "ZWG Amount", "local"));
        c.push_back(money("usd", "US$ Amount", "usd"));
    } else {
        c.push_back(money("amount", "Amount", "amount"));
    }
    return c;
}

class ShortTimeForm : public LayoutForm {
public:
    ShortTimeForm(bool union_, bool both, bool newPage) : LayoutForm(QStringLiteral("Tqvqdystd"))
    {
        const QString title = union_ ? QStringLiteral("YTD Union") : QStringLiteral("YTD Short Time");
        QuickRep3 = columnPrintedLayout(QStringLiteral("QuickRep5"), title, shortTimeColumns(union_, both, false));
        QuickRep3->band(QStringLiteral("dtbppt")).forceNewPage = newPage;
        QuickRep4 = columnSheetLayout(QStringLiteral("QuickRep6"), title, shortTimeColumns(union_, both, true));
    }
    // The form owns the rows, while the two layouts hold just a plain pointer to them. Replacing
    // the rows therefore has to reset both pointers, as is done here, or they would point at freed
    // rows.
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep3->rows = QuickRep4->rows = cursors_.back().get();
    }
};

struct ShortTimeForms {
    std::unique_ptr<ShortTimeForm> form;
};
ShortTimeForms& shorttimeforms() { return currentSession().kept<ShortTimeForms>(); }

// The surname of a work row's name, which may carry the first names before it.
QString shortTimeSurname(const QString& name, const QString& first)
{
    // "ANN MOYO" with the first name "ANN" gives "MOYO". The blank is part of the test, so "ANNA
    // MOYO" stays whole, as does a name without the first name before it.
    return !first.isEmpty() && name.startsWith(first + QLatin1Char(' ')) ? name.mid(first.size() + 1) : name;
}

// Union dues: the employees the run marked, with their history of the range (in either route the
// run marks them; over a range of both currencies it also posts their sums, which are these).
void unionRowsFromHistory(rep::MemoryRows& rows, bool& anyLocal, bool& anyUsd)
{
    // count(*) counts the history rows with dues, which is the number of periods printed. The left
    // joins keep an employee whose pay point or master record is missing; his texts are then
    // blank.
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, e.m1name, e.m1first, e.m1idno, count(*), "
                       "sum(coalesce(h.t1union, 0) + coalesce(h.t1zunionb, 0)), sum(coalesce(h.t1usdunion, 0) + coalesce(h.t1uunionb, 0)) "
                       "from qvpmaster p join qvtran h on h.t1comp = p.p5comp and h.t1number = p.p5number "
                       "left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                       "left join qvmaster e on e.m1comp = p.p5comp and e.m1number = p.p5number "
                       "where p.p5comp = ? and p.p5fmedaid = 'Y' and h.t1year = ? and h.t1period >= ? and h.t1period <= ? "
                       "and (h.t1union <> 0 or h.t1zunionb <> 0 or h.t1usdunion <> 0 or h.t1uunionb <> 0) "
                       "group by p.p5ppt, t.p1desc, p.p5number, e.m1name, e.m1first, e.m1idno order by p.p5ppt, p.p5number"),
        {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        const double local = q.value(7).toDouble(), usd = q.value(8).toDouble();
        anyLocal = anyLocal || local != 0;
        anyUsd = anyUsd || usd != 0;
        // The single amount is the local one, or the US$ one when local is zero: local 0 and US$ 5
        // print 5. The quantity stays 0 because report 94 shows the periods in that column.
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), 0.0,
                     local != 0 ? local : usd, local, usd, q.value(6).toInt()});
    }
}

} // namespace

// With one row of local 10 and another of US$ 5, a single column would add two currencies into one
// total, so the pair is used even when the range state is not "N".
bool ytdShortTimeBothColumns(const QString& rangecurrency, bool anyLocal, bool anyUsd) { return rangecurrency == N || (anyLocal && anyUsd); }

bool printytdshorttime(const QString& rangecurrency)
{
    Context& c = ctx();
    ReportVars& r = repvars();
    const bool union_ = c.reportno == 94;
    auto rows = std::make_unique<rep::MemoryRows>(kShortTimeFields);
    bool anyLocal = false, anyUsd = false;
    if (union_) {
        unionRowsFromHistory(*rows, anyLocal, anyUsd);
    } else {
        // The work rows: A7AMT2 the local short time, A7AMT3 its quantity, A7AMT4 the US$ short time.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a.a7ppt, t.p1desc, a.a7number, a.a7name, a.a7first, a.a7desc, a.a7amt2, "
                                                        "a.a7amt3, a.a7amt4 from qvastd a left join qvppt t on t.p1comp = a.a7comp "
                                                        "and t.p1ppt = a.a7ppt where a.a7comp = ? order by a.a7ppt, a.a7number"),
                                         {c.c2comp});
        while (q.next()) {
            const double local = q.value(6).toDouble(), usd = q.value(8).toDouble();
            anyLocal = anyLocal || local != 0;
            anyUsd = anyUsd || usd != 0;
            const QString first = q.value(4).toString().trimmed();
            // Positions 6, 7 and 8 are the columns that ytdStdRowAmounts fills from total1, total2
            // and btotal2. The ID number comes from a7desc, where the run stores it.
            rows->append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                          shortTimeSurname(q.value(3).toString().trimmed(), first), first, q.value(5).toString().trimmed(),
                          q.value(7).toDouble(), local != 0 ? local : usd, local, usd, 0});
        }
    }
    ShortTimeForms& forms = shorttimeforms();
    forms.form = std::make_unique<ShortTimeForm>(union_, ytdShortTimeBothColumns(rangecurrency, anyLocal, anyUsd), c.p7flag61.trimmed() == Y);
    ShortTimeForm* form = forms.form.get();
    form->setRows(std::move(rows));
    // The month and the four-digit year of the company's pay date.
    const QString paydate = c.c2paydate.trimmed();
    // The pay date is read by position as dd/mm/yyyy: characters 3 and 4 are the month, 6 to 9 the
    // year, counted from 0.
    const int month = paydate.mid(3, 2).toInt();
    form->QuickRep3->element(QStringLiteral("qrlnote")).caption =
        monthName(month + 12) + QLatin1Char(' ') + paydate.mid(6, 4);
    // Has to run before r.convcaption is read in the next line.
    prepconvcaption();
    form->QuickRep3->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = N;
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep4);
    else
        form->selectPrinted(form->QuickRep3, QStringLiteral("dtbppt"));
    // The result is held back so that the form lives until the output is done and is freed before
    // returning.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
