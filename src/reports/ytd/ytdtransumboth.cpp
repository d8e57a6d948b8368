/*
 * Reads the marked pay-master rows of the current company into memory and prints them or writes
 * them to a spreadsheet, local and US$ amounts on one line. One table of amounts drives the select
 * list, the row fields and the columns, so these stay in step by position. The form is built,
 * given its rows and captions, sent out through n114pdatehds and then dropped, while its holder
 * stays with the session. Nothing is summed from the history here: the amounts must already be
 * posted in qvpmaster.
 */
#include "reports/ytd/ytdtransumboth.h"

#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Field, heading and the pay-master column it comes from.
struct Amount {
    const char* field;
    const char* head1;
    const char* head2;
    // Goes into the SQL text as it stands, after the alias p, so it must be a plain qvpmaster
    // column name.
    const char* column;
};
// The select list, the row and the columns all follow this order. Entry 0, zsal, is read from
// result column 5 (p6btotal1) and entry 15, unet, from result column 20 (p5amt8).
const Amount kTranSumAmounts[] = {
    {"zsal", "ZWG", "Salary", "p6btotal1"},     {"zallow", "ZWG", "Allowances", "p6total2"}, {"zgross", "ZWG", "Gross", "p6btotal2"},
    {"zben", "ZWG", "Benefits", "p5amt9"},      {"zpaye", "ZWG", "PAYE", "p5amt10"},         {"zdedns", "ZWG", "Std Dedns", "p5amt11"},
    {"zodedns", "ZWG", "Sundry Dedns", "p5amt12"}, {"znet", "ZWG", "Net", "p5amt13"},
    {"usal", "US$", "Salary", "p5amt1"},        {"uallow", "US$", "Allowances", "p5amt2"},   {"uben", "US$", "Benefits", "p5amt3"},
    {"ugross", "US$", "Gross", "p5amt4"},       {"udedns", "US$", "Std Dedns", "p5amt5"},    {"uodedns", "US$", "Sundry Dedns", "p5amt6"},
    {"upaye", "US$", "PAYE", "p5amt7"},         {"unet", "US$", "Net", "p5amt8"},
};

QStringList fields()
{
    QStringList f{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name")};
    for (const Amount& a : kTranSumAmounts)
        f << QString::fromLatin1(a.field);
    return f;
}

// Only the sheet has columns for the pay point and its description. A column's field name must be
// one that fields() returns, since both layouts read the same rows.
LayoutColumns tranSumColumns(bool sheet)
{
    LayoutColumns c;
    if (sheet) {
        c.push_back({QStringLiteral("ppt"), {}, QStringLiteral("Pay Point"), QStringLiteral("ppt"), {}, false, 0});
        c.push_back({QStringLiteral("desc"), {}, QStringLiteral("Desc"), QStringLiteral("pptdesc"), {}, false, 0});
    }
    c.push_back({QStringLiteral("number"), {}, QStringLiteral("Number"), QStringLiteral("number"), {}, false, 26});
    c.push_back({QStringLiteral("name"), {}, QStringLiteral("Name"), QStringLiteral("name"), {}, false, 70});
    for (const Amount& a : kTranSumAmounts)
        c.push_back({QString::fromLatin1(a.field), QString::fromLatin1(a.head1), QString::fromLatin1(a.head2), QString::fromLatin1(a.field),
                     sheet ? kColumnSheetMoney : kColumnMoney, true, 40});
    return c;
}

class SummaryForm : public LayoutForm {
public:
    SummaryForm() : LayoutForm(QStringLiteral("Tqvqdytransummary"))
    {
        QuickRep1 = columnPrintedLayout(QStringLiteral("QuickRep1"), kTranSummaryBothTitle, tranSumColumns(false));
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), kTranSummaryBothTitle, tranSumColumns(true));
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        // cursors_ owns the rows and the layouts hold plain pointers to them, so both must be
        // pointed anew whenever the cursor is replaced.
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep1->rows = QuickRep2->rows = cursors_.back().get();
    }
};

struct TranSumForms {
    std::unique_ptr<SummaryForm> form;
};
TranSumForms& tranSumForms() { return currentSession().kept<TranSumForms>(); }

} // namespace

bool printtransummaryboth()
{
    Context& c = ctx();
    QString sql = QStringLiteral("select p.p5ppt, t.p1desc, p.p5number, p.p5firstname, p.p5name");
    for (const Amount& a : kTranSumAmounts)
        sql += QStringLiteral(", coalesce(p.%1, 0)").arg(QLatin1String(a.column));
    // The left join keeps an employee whose pay point has no qvppt row; his description is then
    // empty.
    sql += QStringLiteral(" from qvpmaster p left join qvppt t on t.p1comp = p.p5comp and t.p1ppt = p.p5ppt "
                          "where p.p5comp = ? and p.p5fmedaid = 'Y' order by p.p5ppt, p.p5number");
    QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(fields());
    while (q.next()) {
        // Five leading result columns become four fields because the names are joined: "Ann" and
        // "Lee" give "Ann Lee", and a blank first name gives "Lee" without a leading blank.
        const QString first = q.value(3).toString().trimmed(), surname = q.value(4).toString().trimmed();
        QVariantList row{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                         first.isEmpty() ? surname : first + QLatin1Char(' ') + surname};
        for (int i = 0; i < int(std::size(kTranSumAmounts)); ++i)
            row << q.value(5 + i).toDouble();
        rows->append(row);
    }
    TranSumForms& forms = tranSumForms();
    forms.form = std::make_unique<SummaryForm>();
    SummaryForm* form = forms.form.get();
    form->setRows(std::move(rows));
    ReportVars& r = repvars();
    prepconvcaption();
    form->QuickRep1->element(QStringLiteral("qrlusd")).caption = r.convcaption;
    r.headingmode = QStringLiteral("N");
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QStringLiteral("dtbppt"));
    // The form owns the layouts and rows being sent out, so it is dropped only after this call.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
