/*
 * Prints the medical aid contributions of the current company from the work rows in qvastd, as a
 * paged report or as a spreadsheet. The print call builds the heading and caption, creates a form
 * with both layouts, loads the work rows into memory once for the two of them, and hands the
 * chosen layout to the shared print run. The options choose the wording only; the rows are
 * whatever qvastd holds for the company, so it must already be filled for the same selection. The
 * form sits in a session-held slot for the length of one print.
 */
#include "reports/ytd/ytdmedaid.h"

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

namespace qv {

namespace {

using reportshared::cents;

// The order is a contract with workRows(), which appends values by position: eight texts, three
// amounts, then the total. The column definitions look fields up by these names.
const QStringList kYtdMedAidFields{QStringLiteral("ppt"),   QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                          QStringLiteral("first"), QStringLiteral("idno"),    QStringLiteral("medaid"), QStringLiteral("medno"),
                          QStringLiteral("a1"),    QStringLiteral("a2"),      QStringLiteral("a3"),     QStringLiteral("total")};

using reportshared::text;
LayoutColumn ytdMedAidMoney(const char* name, const char* head2, const char* field)
{
    return {QString::fromLatin1(name), {}, QString::fromLatin1(head2), QString::fromLatin1(field), kColumnMoney, true, 64};
}

// Both layouts share these columns; only the sheet carries the pay point and its description on
// every line, as its first two columns.
LayoutColumns ytdMedAidColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back(text("ppt", "Pay Point", "ppt", 0));
        c.push_back(text("desc", "Desc", "pptdesc", 0));
    }
    c.push_back(text("number", "Number", "number", 36));
    c.push_back(text("name", "Surname", "name", 90));
    c.push_back(text("first", "First Name", "first", 70));
    c.push_back(text("idno", "ID Number", "idno", 70));
    c.push_back(text("medaid", "Med Aid", "medaid", 40));
    c.push_back(text("medno", "Med Aid No", "medno", 64));
    c.push_back(ytdMedAidMoney("a1", "Employee", "a1"));
    c.push_back(ytdMedAidMoney("a2", "Dependants", "a2"));
    c.push_back(ytdMedAidMoney("a3", "Company", "a3"));
    c.push_back(ytdMedAidMoney("total", "Total", "total"));
    return c;
}

class MedaidForm : public LayoutForm {
public:
    explicit MedaidForm(const QString& title) : LayoutForm(QStringLiteral("Tqvqdymedaid"))
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), title, ytdMedAidColumns(false));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), title, ytdMedAidColumns(true));
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        // The form owns the rows through cursors_, while both layouts hold plain pointers to them.
        // Clearing frees any earlier set, so the pointers must be set again straight after.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct MedaidForms {
    std::unique_ptr<MedaidForm> form;
};
MedaidForms& ytdmedaidforms() { return currentSession().kept<MedaidForms>(); }

// The work rows with the employee's surname (the work row holds the payslip name, first name and
// surname; an employee no longer on file keeps that).
std::unique_ptr<rep::MemoryRows> workRows()
{
    // Left joins keep a work row whose pay point or employee is missing. The surname then falls
    // back to the work row's, but the society and membership number have no fallback and come out
    // blank.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select a.a7ppt, t.p1desc, a.a7number, coalesce(e.m1name, a.a7name), a.a7first, a.a7desc, e.m1medaid, e.m1medaidno, "
                       "coalesce(a.a7amt1, 0), coalesce(a.a7amt2, 0), coalesce(a.a7amt3, 0) from qvastd a "
                       "left join qvppt t on t.p1comp = a.a7comp and t.p1ppt = a.a7ppt "
                       "left join qvmaster e on e.m1comp = a.a7comp and e.m1number = a.a7number "
                       "where a.a7comp = ? order by a.a7ppt, a.a7number"),
        {ctx().c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(kYtdMedAidFields);
    while (q.next()) {
        QVariantList row;
        // Columns 0 to 7 of the select are the texts and 8 to 10 the amounts, so a column added to
        // the query moves these indexes too.
        for (int i = 0; i < 8; ++i)
            row << q.value(i).toString().trimmed();
        const double a1 = q.value(8).toDouble(), a2 = q.value(9).toDouble(), a3 = q.value(10).toDouble();
        // The total is not selected but summed here in long double before cents() is applied:
        // 10.50, 4.25 and 14.75 give 29.50.
        row << a1 << a2 << a3 << cents((long double)a1 + a2 + a3);
        rows->append(row);
    }
    return rows;
}

} // namespace

QString ytdMedaidHeading(int reportno)
{
    return (reportno == 83 ? QStringLiteral("YTD US$") : QStringLiteral("YTD ZWG")) + QStringLiteral(" Medical Aid Contributions");
}

QString ytdMedaidCaption(const YtdMedaidOptions& o, const QString& societyName)
{
    QString caption = o.specific ? QStringLiteral("Only ") + societyName : QStringLiteral(" All Medical Aids");
    // Report 83 is tested first, so its caption ignores payusd; any value other than B or U reads
    // as ZWG.
    if (o.reportno == 83)
        caption += QStringLiteral(" US$ Code 83");
    else if (o.payusd == QLatin1String("B"))
        caption += QStringLiteral(" Converted US$");
    else if (o.payusd == QLatin1String("U"))
        caption += QStringLiteral(" Just US$");
    else
        caption += QStringLiteral(" Just ZWG");
    return caption;
}

bool printytdmedaid(const YtdMedaidOptions& o)
{
    Context& c = ctx();
    ReportVars& r = repvars();
    QString societyName;
    if (o.specific)
        societyName = dm().ibquorin
                          .scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"), {c.c2comp, o.society})
                          .toString()
                          .trimmed();
    const QString heading = ytdMedaidHeading(o.reportno);
    const QString caption = ytdMedaidCaption(o, societyName);
    MedaidForms& forms = ytdmedaidforms();
    forms.form = std::make_unique<MedaidForm>(heading);
    forms.form->setRows(workRows());
    MedaidForm* form = forms.form.get();
    // Must run before r.convcaption is read for the label below.
    prepconvcaption();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    form->QuickRep1->element(QStringLiteral("qrlnote")).caption = caption;
    // The sheet has a single title, so heading and caption are joined; trimming drops the
    // caption's leading space, giving "YTD US$ Medical Aid Contributions All Medical Aids US$ Code
    // 83" for report 83 without a chosen society.
    form->QuickRep2->element(QStringLiteral("qretitle")).caption = heading + QLatin1Char(' ') + caption.trimmed();
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    // The result is held so that the form, with its layouts and rows, outlives the run and is
    // released before returning.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
