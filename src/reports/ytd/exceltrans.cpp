// The employee transaction spreadsheet.
#include "reports/ytd/exceltrans.h"

#include "common/context.h"
#include "common/session.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <vector>

namespace qv {

namespace {

using reportshared::kSheetMoney;
using reportshared::kCell;
using reportshared::kRow;

// Describes one sheet column. amount selects the money format and also puts the column in the
// totals line; a null field marks the column computed by kGrossLessShort.
struct ExcelTranCol {
    const char* head;
    const char* field;   // nullptr: gross less short time
    bool amount;
};

// Columns shared by the first, third and fourth sheets. The archive sheet has fields of its own
// and uses none of them.
const ExcelTranCol kPeriod{"Period", "t1period", false}, kPayDate{"PayDate", "t1paydate", false}, kDaysLeft{"Days Left", "t1pdaysleft", false},
    kRelease{"Release", "t1rel", false}, kCurrency{"Currency", "t1currency", false};

// Block of eight US$ columns appended to both the third and the fourth sheet, so a change here
// alters both.
const std::vector<ExcelTranCol> kUsdCols = {{"US$ Salary", "t1nstsalary", true}, {"US$ Allowances", "t1nstearn", true},
                                   {"US$ Gross", "t1nstgross", true},   {"Std Dedns", "t1nstdedns", true},
                                   {"Sundry Dedns", "t1nstodedns", true}, {"US$ PAYE", "t1nstpaye", true},
                                   {"US$ Net Pay", "t1nstnet", true},   {"US$ Ben", "t1nstben", true}};

std::vector<ExcelTranCol> firstCols()
{
    return {kPeriod,
            kPayDate,
            kDaysLeft,
            kRelease,
            {"Salary", "t1salary", true},
            {"Allowances", "t1allows", true},
            {"Gross - STime", nullptr, true},
            {"Std Dedns", "t1dedns", true},
            {"Sundry Dedns", "t1odedns", true},
            {"PAYE", "t1paye", true},
            {"Net Pay", "t1net", true},
            {"Benefits", "t1ben", true},
            kCurrency};
}

// These fields are read through xtranRows, unlike those of the other sheets, and have no days
// left, release or currency column.
std::vector<ExcelTranCol> archiveCols()
{
    return {{"Period", "x4period", false},       {"PayDate", "x4paydate", false}, {"Net Salary", "x4netsal", true},
            {"Allowances", "x4allows", true},    {"Gross", "x4gross", true},      {"Std Dedns", "x4dedns", true},
            {"Sundry Dedns", "x4odedns", true},  {"PAYE", "x4paye", true},        {"Net Pay", "x4net", true},
            {"Benefits", "x4ben", true}};
}

// Twelve columns of its own, the eight US$ columns and the currency, 21 in all.
std::vector<ExcelTranCol> thirdCols()
{
    std::vector<ExcelTranCol> cols = {kPeriod,
                             kPayDate,
                             kDaysLeft,
                             kRelease,
                             {"ZWG Salary", "t1rtsalary", true},
                             {"Allowances", "t1rtearn", true},
                             {"ZWG Gross", "t1rtgross", true},
                             {"Std Dedns", "t1rtdedns", true},
                             {"Sundry Dedns", "t1rtodedns", true},
                             {"ZWG PAYE", "t1rtpaye", true},
                             {"ZWG Net Pay", "t1rtnet", true},
                             {"Benefits", "t1ben", true}};
    cols.insert(cols.end(), kUsdCols.begin(), kUsdCols.end());
    cols.push_back(kCurrency);
    return cols;
}

// The t1amt fields follow the order of the sheet, not their numbers: Gross is t1amt4, while
// Benefits, five columns later, is t1amt3. Check the field name and not the position when changing
// a column.
std::vector<ExcelTranCol> fourthCols()
{
    std::vector<ExcelTranCol> cols = {kPeriod,
                             kPayDate,
                             kDaysLeft,
                             kRelease,
                             {"ZWG Salary", "t1amt1", true},
                             {"Allowances", "t1amt2", true},
                             {"ZWG Gross", "t1amt4", true},
                             {"Std Dedns", "t1amt5", true},
                             {"Sundry Dedns", "t1amt6", true},
                             {"ZWG PAYE", "t1amt7", true},
                             {"ZWG Net Pay", "t1amt8", true},
                             {"Benefits", "t1amt3", true},
                             {"Gross US$ Equiv", "t1amt10", true},
                             {"PAYE US$ Equiv", "t1amt11", true}};
    cols.insert(cols.end(), kUsdCols.begin(), kUsdCols.end());
    // A rate, not an amount: no total.
    cols.push_back({"CrossRate", "t1crossrate", false});
    return cols;
}

// Salary plus allowances less t1stamt: 1000, 200 and 50 give 1150. The three fields must be in the
// rows even where no column shows them, which is why fieldsOf adds them.
const rep::RowValue kGrossLessShort = [](const rep::RowSource& r) {
    return QVariant(r.value(QStringLiteral("t1salary")).toDouble() + r.value(QStringLiteral("t1allows")).toDouble() -
                    r.value(QStringLiteral("t1stamt")).toDouble());
};

// The title line (program, version, company, pay date, the report's title cells), the headings,
// one line per period and the totals, each cell in its own column.
rep::LayoutPtr excelTranBuildSheet(int which, const std::vector<ExcelTranCol>& cols)
{
    // The first sheet's labels have no suffix except the program and company labels, which end in
    // "1"; on the other sheets every title label ends in the sheet number. open() finds the number
    // and name cells by these names, so the patterns must stay in step.
    const QString sfx = which == 1 ? QString() : QString::number(which);
    const QString sfx1 = which == 1 ? QStringLiteral("1") : sfx;
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep%1").arg(which));
    l->title = QStringLiteral("Excel Transactions for given Employee");
    l->addBand(QStringLiteral("TitleBand"), rep::BandKind::Title, kRow);
    l->addBand(QStringLiteral("ColumnHeader"), rep::BandKind::ColumnHeader, kRow);
    l->addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kRow);
    l->addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, kRow);
    // References are taken by name only after all four bands exist, so adding a band cannot
    // invalidate one already in use.
    rep::Band& t = l->band(QStringLiteral("TitleBand"));
    const QString titleNames[] = {QStringLiteral("qrlprog") + sfx1, QStringLiteral("qreversion") + sfx, QStringLiteral("qrlcomp") + sfx1,
                                  QStringLiteral("qredate") + sfx,  QStringLiteral("qrltitle") + sfx,  QStringLiteral("qrlnumcap") + sfx,
                                  QStringLiteral("qrlnumber") + sfx, QStringLiteral("qrlnamecap") + sfx, QStringLiteral("qrlname") + sfx};
    // Texts pair with titleNames by position. The empty number and name cells are filled by open()
    // for the chosen employee.
    const QString titleTexts[] = {QString(), QString(), QString(), QString(), QStringLiteral("Transaction Enquiry"), QStringLiteral("Number"),
                                  QString(), QStringLiteral("Name"), QString()};
    // The bound must equal the length of both arrays above.
    for (int i = 0; i < 9; ++i)
        t.add(rep::Element::label(titleNames[i], i * kCell, 0, titleTexts[i], kCell));
    rep::Band& h = l->band(QStringLiteral("ColumnHeader"));
    rep::Band& d = l->band(QStringLiteral("DetailBand"));
    rep::Band& s = l->band(QStringLiteral("SummaryBand"));
    s.add(rep::Element::label(QStringLiteral("qrltotals") + sfx, 0, 0, QStringLiteral("Totals"), kCell));
    double x = 0;
    int n = 0;
    for (const ExcelTranCol& c : cols) {
        ++n;
        const QString field = QString::fromLatin1(c.field ? c.field : "");
        h.add(rep::Element::label(QStringLiteral("qrh%1_%2").arg(n).arg(which), x, 0, QString::fromLatin1(c.head), kCell));
        // The cross rate is a number but not an amount: it gets a numeric cell, its own mask with
        // four decimals and no total, since adding rates over periods means nothing.
        const bool number = c.amount || QLatin1String(c.field ? c.field : "") == QLatin1String("t1crossrate");
        rep::Element e = number ? rep::Element::number(QStringLiteral("qrd%1_%2").arg(n).arg(which), x, 0, field, kSheetMoney, kCell)
                                : rep::Element::text(QStringLiteral("qrd%1_%2").arg(n).arg(which), x, 0, field, kCell);
        if (QLatin1String(c.field ? c.field : "") == QLatin1String("t1crossrate"))
            e.mask = QStringLiteral("##0.0000");
        // A column without a field has nothing to read from the row, so its value comes from the
        // rule instead.
        if (!c.field)
            e.computed(kGrossLessShort);
        d.add(e);
        // The totals line sums the amount columns; the first column holds its caption.
        if (c.amount && n > 1) {
            rep::Element sum = rep::Element::sum(QStringLiteral("qrs%1_%2").arg(n).arg(which), x, 0, field, kSheetMoney, kCell);
            // The sum has no field either and needs the same rule, applied to each row, for its
            // total to match the column above it.
            if (!c.field)
                sum.computed(kGrossLessShort);
            s.add(sum);
        }
        x += kCell;
    }
    return l;
}

// Lists the fields that the row reader is asked for, in column order, skipping the computed column
// because it has no field.
QStringList fieldsOf(const std::vector<ExcelTranCol>& cols, bool archive)
{
    QStringList out;
    for (const ExcelTranCol& c : cols) {
        if (!c.field)
            continue;
        const QString f = QString::fromLatin1(c.field);
        // These three are held back from the plain list; open() adds them again only when it asks
        // workrows for the rows.
        if (!archive && (f == QLatin1String("t1rel") || f == QLatin1String("t1pdaysleft") || f == QLatin1String("t1currency")))
            continue;
        out << f;
    }
    // Adds whichever inputs of the computed gross are still absent. The first sheet already has
    // salary and allowances and gains just t1stamt, while the third and fourth gain all three. The
    // contains test prevents a field from being listed twice.
    if (!archive)
        for (const char* f : {"t1salary", "t1allows", "t1stamt"})
            if (!out.contains(QLatin1String(f)))
                out << QString::fromLatin1(f);
    return out;
}

} // namespace

// One set of variables per session, so a caller can set them before prepexceltrans reads them.
ExcelTransVars& exceltransvars() { return currentSession().kept<ExcelTransVars>(); }

// Builds all four layouts without data; open() must be called before any of them is printed.
ExcelTransForm::ExcelTransForm() : LayoutForm(QStringLiteral("Tqvqftran"))
{
    QuickRep1 = excelTranBuildSheet(1, firstCols());
    QuickRep2 = excelTranBuildSheet(2, archiveCols());
    QuickRep3 = excelTranBuildSheet(3, thirdCols());
    QuickRep4 = excelTranBuildSheet(4, fourthCols());
}

// Fills all four sheets, whichever one is chosen later. The form owns the rows and the layouts
// point at them, so the form has to stay alive while a sheet is being output.
void ExcelTransForm::open(const TranSelection& s, const QString& first, const QString& surname)
{
    const ExcelTransVars& x = exceltransvars();
    const QStringList looked = {QStringLiteral("t1rel"), QStringLiteral("t1pdaysleft"), QStringLiteral("t1currency")};
    // When workrows is set it supplies the rows of sheets 1, 3 and 4 in place of tranRows; it is
    // not given the selection s. The archive sheet is read through xtranRows in either case.
    rows1_ = x.workrows ? x.workrows(fieldsOf(firstCols(), false) + looked) : tranRows(s, fieldsOf(firstCols(), false));
    rows2_ = xtranRows(s, fieldsOf(archiveCols(), true));
    rows3_ = x.workrows ? x.workrows(fieldsOf(thirdCols(), false) + looked) : tranRows(s, fieldsOf(thirdCols(), false));
    rows4_ = x.workrows ? x.workrows(fieldsOf(fourthCols(), false) + looked) : tranRows(s, fieldsOf(fourthCols(), false));
    rep::MemoryRows* rows[] = {rows1_.get(), rows2_.get(), rows3_.get(), rows4_.get()};
    rep::LayoutPtr layouts[] = {QuickRep1, QuickRep2, QuickRep3, QuickRep4};
    // Index i stands for sheet i + 1, so i = 2 looks for qrlnumber3 and qrlname3, while the first
    // sheet's labels have no suffix. The order of both arrays must match.
    for (int i = 0; i < 4; ++i) {
        layouts[i]->rows = rows[i];
        const QString sfx = i == 0 ? QString() : QString::number(i + 1);
        layouts[i]->element(QStringLiteral("qrlnumber") + sfx).caption = s.number;
        layouts[i]->element(QStringLiteral("qrlname") + sfx).caption = first + QLatin1Char(' ') + surname;
    }
}

// Chooses one of the four sheets from the archive flag, the period mode and the converted flag,
// and returns the result of n114pdatehds.
bool prepexceltrans()
{
    Context& c = ctx();
    const ExcelTransVars& x = exceltransvars();
    c.printmode = QStringLiteral("E");
    repvars().headingmode = QStringLiteral("N");
    // A local form, so it lasts just until this function returns, through the n114pdatehds call at
    // the end.
    ExcelTransForm form;
    // The semester is passed only when the company runs two semesters and the choice is "Y";
    // otherwise 0 goes in its place.
    const TranSelection s{c.m1number, c.viewyear, c.twosem && c.semesterchoice == QLatin1String("Y") ? c.semester : 0};
    form.open(s, c.m1first.trimmed(), c.m1name.trimmed());
    rep::LayoutPtr report = form.QuickRep1;
    QString sfx;
    // The archive test comes first and wins: any value but "N" gives sheet 2, whatever the period
    // mode or converted flag says.
    if (x.archived != QLatin1String("N")) {
        report = form.QuickRep2;
        sfx = QStringLiteral("2");
    } else if (c.periodmode != QLatin1String("A") && c.periodmode != QLatin1String("N")) {
        // Reached for a period mode other than "A" and "N", which both stay on the first sheet;
        // converted then decides between sheets 4 and 3.
        report = x.converted ? form.QuickRep4 : form.QuickRep3;
        sfx = x.converted ? QStringLiteral("4") : QStringLiteral("3");
    }
    // report and sfx must name the same sheet, because the suffix is part of that sheet's label
    // names.
    form.selectSpreadsheet(report, sfx);
    return n114pdatehds();
}

} // namespace qv
