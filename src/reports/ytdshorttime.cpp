/*
 * Prints the short time of a range from work rows already in qvastd, or writes it as a
 * spreadsheet. printytdshorttime first copies the rows into memory, noting whether a US$ amount
 * occurs, because that decides which columns the form is built with. The form then takes the rows
 * over for both of its layouts, gets its captions, and is dropped from the session once
 * n114pdatehds has run. The statement filters by company alone, so the work table must already
 * hold just the rows wanted.
 */
#include "reports/ytdshorttime.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/columnlayouts.h"
#include "reports/reportheads.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::N;
using flagtext::Y;

// The rows are appended in this order and the columns refer to these names, so both must follow a
// change here.
const QStringList kShortTimeFields{QStringLiteral("ppt"),  QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                                   QStringLiteral("first"), QStringLiteral("idno"),   QStringLiteral("qty"),    QStringLiteral("amount"),
                                   QStringLiteral("local"), QStringLiteral("usd")};

LayoutColumns shortTimeColumns(bool both, bool sheet)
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
    c.push_back(money("qty", "Quantity", "qty"));
    // The two-currency form replaces the single amount by a local and a US$ column; the row
    // carries the values for either form.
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
    explicit ShortTimeForm(bool both, bool newPage) : LayoutForm(QStringLiteral("Tqvqdystd"))
    {
        const QString title = QStringLiteral("YTD Short Time");
        QuickRep3 = columnPrintedLayout(QStringLiteral("QuickRep5"), title, shortTimeColumns(both, false));
        // Only the printed layout has pay point pages to break; the spreadsheet shows the pay
        // point as columns instead.
        QuickRep3->band(QStringLiteral("dtbppt")).forceNewPage = newPage;
        QuickRep4 = columnSheetLayout(QStringLiteral("QuickRep6"), title, shortTimeColumns(both, true));
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        // The form owns the rows and the layouts only point to them, so both pointers are set
        // again whenever the rows are replaced.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep3->rows = QuickRep4->rows = cursors_.back().get();
    }
};

struct ShortTimeForms {
    std::unique_ptr<ShortTimeForm> form;
};
ShortTimeForms& shorttimeforms() { return currentSession().kept<ShortTimeForms>(); }

} // namespace

bool ytdShortTimeBothColumns(const QString& rangecurrency, bool anyUsd) { return rangecurrency == N || anyUsd; }

bool printytdshorttime(const QString& rangecurrency)
{
    Context& c = ctx();
    ReportVars& r = repvars();
    // The work rows: A7AMT2 the local short time, A7AMT3 its quantity, A7AMT4 the US$ short time.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a.a7ppt, t.p1desc, a.a7number, a.a7name, a.a7first, a.a7desc, a.a7amt3, a.a7amt2, "
                                                    "a.a7amt4 from qvastd a left join qvppt t on t.p1comp = a.a7comp and t.p1ppt = a.a7ppt "
                                                    "where a.a7comp = ? order by a.a7ppt, a.a7number"),
                                     {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kShortTimeFields);
    bool anyUsd = false;
    while (q.next()) {
        const double local = q.value(7).toDouble(), usd = q.value(8).toDouble();
        // One amount other than zero is enough, a negative one included, and it switches the whole
        // report to two columns.
        anyUsd = anyUsd || usd != 0;
        // With first names "Mary Ann", the full name "Mary Ann Moyo" leaves "Moyo". The blank in
        // the comparison keeps "Ann" from matching the start of "Annette"; a name that does not
        // begin this way stays whole.
        QString name = q.value(3).toString().trimmed();
        const QString first = q.value(4).toString().trimmed();
        // The work row keeps the full name; the surname is what follows the first names.
        if (!first.isEmpty() && name.startsWith(first + QLatin1Char(' ')))
            name = name.mid(first.size() + 1);
        // The local amount goes in twice, once as "amount" for the single column and once as
        // "local" beside the US$ one.
        rows->append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), name, first,
                      q.value(5).toString().trimmed(), q.value(6).toDouble(), local, local, usd});
    }
    ShortTimeForms& forms = shorttimeforms();
    // This has to follow the reading loop, since anyUsd is final only after the last row.
    forms.form = std::make_unique<ShortTimeForm>(ytdShortTimeBothColumns(rangecurrency, anyUsd), c.p7flag61.trimmed() == Y);
    ShortTimeForm* form = forms.form.get();
    form->setRows(std::move(rows));
    // The month and the four-digit year of the company's pay date.
    const QString paydate = c.c2paydate.trimmed();
    // The parts are taken by position, so day and month need two digits each: "25/03/2024" gives
    // month 3 and year "2024". An empty date gives month 0 and no year.
    const int month = paydate.mid(3, 2).toInt();
    form->QuickRep3->element(QStringLiteral("qrlnote")).caption =
        monthName(month + 12) + QLatin1Char(' ') + paydate.mid(6, 4);
    prepconvcaption();
    form->QuickRep3->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = N;
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep4);
    else
        form->selectPrinted(form->QuickRep3, QStringLiteral("dtbppt"));
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
