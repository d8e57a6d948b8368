/*
 * Writes the amounts held in qvastd for the current company to a spreadsheet, one line per table
 * row with six texts and 22 amounts. Field names, headings and result columns are matched by
 * position alone, and the period mode changes only the headings, not the figures. Nothing is
 * calculated or selected by range here, so qvastd must already hold what is to be shown.
 */
#include "reports/ytd/ytdzimrasummary.h"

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

// Must equal the number of headings built in zimraSumColumns: 9 from ytdZimraAmountCaptions, 8 in
// US$, 1 for the credits and 4 medical ones. With a higher count, heads[i - 1] would run past the
// list.
constexpr int kZimraSumAmounts = 22;

// The amount fields are named a1 to a22 after a7amt1 to a7amt22, from which they are filled.
QStringList zimraSumFields()
{
    QStringList f{QStringLiteral("ppt"), QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),
                  QStringLiteral("idno"), QStringLiteral("job")};
    for (int i = 1; i <= kZimraSumAmounts; ++i)
        f << QStringLiteral("a%1").arg(i);
    return f;
}

LayoutColumn zimraSumText(const QString& name, const QString& head, const QString& field)
{
    return {name, {}, head, field, {}, false, 0};
}

LayoutColumns zimraSumColumns(const QString& periodmode)
{
    LayoutColumns c;
    c.push_back(zimraSumText(QStringLiteral("ppt"), QStringLiteral("Pay Point"), QStringLiteral("ppt")));
    c.push_back(zimraSumText(QStringLiteral("desc"), QStringLiteral("Desc"), QStringLiteral("pptdesc")));
    c.push_back(zimraSumText(QStringLiteral("number"), QStringLiteral("Number"), QStringLiteral("number")));
    c.push_back(zimraSumText(QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("name")));
    c.push_back(zimraSumText(QStringLiteral("idno"), QStringLiteral("ID Number"), QStringLiteral("idno")));
    c.push_back(zimraSumText(QStringLiteral("job"), QStringLiteral("Job"), QStringLiteral("job")));
    QStringList heads = ytdZimraAmountCaptions(periodmode);
    // The US$ allowances of a two-currency company: regular, bonus, benefits, irregular, gratuity,
    // housing, vehicle, education.
    heads << QStringLiteral("US$ Gross") << QStringLiteral("US$ Bonus") << QStringLiteral("US$ Benefits") << QStringLiteral("US$ Irregular")
          << QStringLiteral("US$ Gratuity") << QStringLiteral("US$ Housing") << QStringLiteral("US$ Vehicle") << QStringLiteral("US$ Education")
          << ytdZimraCreditCaption(periodmode) << QStringLiteral("Medical Aid") << QStringLiteral("Medical Expenses")
          << QStringLiteral("Other Medical Expenses") << QStringLiteral("US$ Medical Aid");
    // The headings count from 0 and the fields from 1: a1 takes heads[0], a10 the first of the US$
    // group, a18 the tax credits and a22 the last medical one.
    for (int i = 1; i <= kZimraSumAmounts; ++i)
        c.push_back({QStringLiteral("a%1").arg(i), {}, heads[i - 1], QStringLiteral("a%1").arg(i), kColumnSheetMoney, true, 0});
    return c;
}

class ZimraForm : public LayoutForm {
public:
    // Only a sheet layout is built, so this form has nothing to select for printing.
    explicit ZimraForm(const QString& periodmode) : LayoutForm(QStringLiteral("Tqvqdyzimrasumm"))
    {
        QuickRep2 = columnSheetLayout(QStringLiteral("QuickRep2"), QStringLiteral("Summarised US$ Payroll using both Currencies"), zimraSumColumns(periodmode));
    }
    void setRows(std::unique_ptr<rep::MemoryRows> rows)
    {
        cursors_.clear();
        cursors_.push_back(std::move(rows));
        QuickRep2->rows = cursors_.back().get();
    }
};

struct ZimraForms {
    std::unique_ptr<ZimraForm> form;
};
ZimraForms& zimraforms() { return currentSession().kept<ZimraForms>(); }

} // namespace

// The order is that of a7amt1 to a7amt9. Mode "A" puts "US$ " before each caption, so "Gross"
// becomes "US$ Gross"; the number of captions stays at nine in every mode.
QStringList ytdZimraAmountCaptions(const QString& periodmode)
{
    const QStringList plain{QStringLiteral("Gross"),   QStringLiteral("Bonus"),   QStringLiteral("Severance"),
                            QStringLiteral("Irregular"), QStringLiteral("Gratuity"), QStringLiteral("Housing"),
                            QStringLiteral("Vehicle"), QStringLiteral("Education"), QStringLiteral("Benefits")};
    if (periodmode != QLatin1String("A"))
        return plain;
    QStringList usd;
    for (const QString& s : plain)
        usd << QStringLiteral("US$ ") + s;
    return usd;
}

// Differs from the amount captions in its test: mode "N" alone gives ZWG, so a mode that is
// neither "A" nor "N" has plain amount captions but US$ credits.
QString ytdZimraCreditCaption(const QString& periodmode)
{
    return periodmode == QLatin1String("N") ? QStringLiteral("ZWG Tax Credits") : QStringLiteral("US$ Tax Credits");
}

bool printytdzimrasummary()
{
    Context& c = ctx();
    // The six texts follow the order of zimraSumFields, so a7desc fills the field idno and a7job
    // the field job.
    QString sql = QStringLiteral("select a.a7ppt, p.p1desc, a.a7number, a.a7name, a.a7desc, a.a7job");
    for (int i = 1; i <= kZimraSumAmounts; ++i)
        sql += QStringLiteral(", coalesce(a.a7amt%1, 0)").arg(i);
    sql += QStringLiteral(" from qvastd a left join qvppt p on p.p1comp = a.a7comp and p.p1ppt = a.a7ppt where a.a7comp = ? "
                          "order by a.a7ppt, a.a7number");
    QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp});
    auto rows = std::make_unique<rep::MemoryRows>(zimraSumFields());
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 6; ++i)
            row << q.value(i).toString().trimmed();
        // The amounts follow the six texts: a7amt1 is result column 6 and a7amt22 result column
        // 27. Null amounts arrive as 0 through the coalesce.
        for (int i = 0; i < kZimraSumAmounts; ++i)
            row << q.value(6 + i).toDouble();
        rows->append(row);
    }
    ZimraForms& forms = zimraforms();
    forms.form = std::make_unique<ZimraForm>(c.periodmode);
    forms.form->setRows(std::move(rows));
    // Forces spreadsheet output whatever mode was chosen before. This is the shared context, so
    // the mode remains "E" after the return.
    c.printmode = QStringLiteral("E");
    repvars().headingmode = QStringLiteral("N");
    forms.form->selectSpreadsheet(forms.form->QuickRep2);
    // With no qvastd rows the call is still made, on an empty sheet. The form owns the rows and is
    // therefore released only afterwards.
    const bool out = n114pdatehds();
    forms.form.reset();
    return out;
}

} // namespace qv
