// The year-to-date totals boxes.
#include "screens/reports/ytdsummaryboxes.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "common/formatting.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

// The optional decimals drop trailing zeros: 1250.50 shows as 1,250.5 and 1250 as 1,250. The other
// two masks keep two decimals, as in 1,250.50.
const QString kLoose = QStringLiteral("##,###,###,##0.##");
const QString kCents = QStringLiteral("##,###,###,##0.00");
const QString kCompanyMask = QStringLiteral("###,###,###,##0.00");

} // namespace

// Makes the boxes and lays them out in two blocks that start at the same grid row: the summary in
// columns 0 and 1, the contributions from column 3. It must run before clear(), fill(),
// showUsdPaye() and countryRule(), which use the widgets without making them. forCompany is kept
// because fill() later picks its masks by it.
void YtdSummaryBoxes::build(QWidget* parent, QGridLayout* g, int row, bool forCompany)
{
    company = forCompany;
    // Each entry holds the address of the member that receives its edit. The order is the display
    // order and, as Qt tabs through widgets in the order they are made, the tab order too. The
    // twelve lines take row + 1 to row + 12, which leaves row + 13 for the US$ PAYE pair.
    const struct {
        const char* caption;
        QLineEdit** edit;
        const char* name;
    } summary[] = {{"Salary", &edtsalary, "edtsalary"},
                   {"Short Time", &edtstamt, "edtstamt"},
                   {"Net Basic Salary", &edtnetsal, "edtnetsal"},
                   {"Allowances", &edtallows, "edtallows"},
                   {"Gross (Excl Benefits)", &edtgross, "edtgross"},
                   {"Benefits", &edtben, "edtben"},
                   {"Gross + Benefits", &edtbengross, "edtbengross"},
                   {"Standard Deductions", &edtdedns, "edtdedns"},
                   {"Other Deductions", &edtodedns, "edtodedns"},
                   {"PAYE", &edtpaye, "edtpaye"},
                   {"Total Deductions", &edttotdedns, "edttotdedns"},
                   {"Net", &edtnet, "edtnet"}};
    g->addWidget(makeLabel(parent, "lblsummary", QStringLiteral("Summary")), row, 0, 1, 2);
    int r = row + 1;
    for (const auto& s : summary) {
        *s.edit = makeEdit(parent, s.name, true);
        g->addWidget(new QLabel(QString::fromLatin1(s.caption), parent), r, 0);
        g->addWidget(*s.edit, r, 1);
        ++r;
    }
    // Below the net, shown only for a year of two currencies.
    lblnstpaye = makeLabel(parent, "lblnstpaye", QStringLiteral("US$ PAYE"));
    edtnstpaye = makeEdit(parent, "edtnstpaye", true);
    g->addWidget(lblnstpaye, r, 0);
    g->addWidget(edtnstpaye, r, 1);
    showUsdPaye(false);

    // The contributions: employee and company columns (and the dependants' on the company screen).
    const int c0 = 3;
    auto* stdHead = new QLabel(QStringLiteral("Standard Deductions"), parent);
    g->addWidget(stdHead, row, c0, 1, 3);
    g->addWidget(new QLabel(company ? QStringLiteral(" Employee\r\nContributions") : QStringLiteral(" Employee \r\nContributions"), parent), row + 1,
                 c0 + 1);
    g->addWidget(new QLabel(QStringLiteral(" Company \r\nContributions"), parent), row + 1, c0 + 2);
    if (company)
        g->addWidget(new QLabel(QStringLiteral("Dependants\r\nContribution"), parent), row + 1, c0 + 3);
    // Made without text, since their captions depend on the country and are set by countryRule().
    lblnssa = makeLabel(parent, "lblnssa", QString());
    lblnec = makeLabel(parent, "lblnec", QString());
    r = row + 2;
    // Adds one contribution line at row r and moves r on. A null `c` leaves the company column
    // empty, as for union and savings. r is captured by reference, so the lines follow each other
    // whatever is placed between the calls.
    auto pair = [&](QLabel* caption, QLineEdit** e, const char* en, QLineEdit** c, const char* cn) {
        g->addWidget(caption, r, c0);
        *e = makeEdit(parent, en, true);
        g->addWidget(*e, r, c0 + 1);
        if (c) {
            *c = makeEdit(parent, cn, true);
            g->addWidget(*c, r, c0 + 2);
        }
        ++r;
    };
    pair(new QLabel(QStringLiteral("Pension"), parent), &edtpensione, "edtpensione", &edtpensionc, "edtpensionc");
    pair(new QLabel(QStringLiteral("Medical Aid"), parent), &edtmedaide, "edtmedaide", &edtmedaidc, "edtmedaidc");
    edtmedaiddep = makeEdit(parent, "edtmedaiddep", true);
    if (company) {
        // pair() has already moved r past the medical aid line, so r - 1 puts the dependants' box
        // on that same line, in the fourth column. The employee screen has no such column and
        // gives the box a line of its own, which pushes the later lines down by one.
        g->addWidget(edtmedaiddep, r - 1, c0 + 3);
    } else {
        g->addWidget(new QLabel(QStringLiteral("Dependant"), parent), r, c0);
        g->addWidget(edtmedaiddep, r, c0 + 1);
        ++r;
    }
    pair(lblnssa, &edtnssae, "edtnssae", &edtnssac, "edtnssac");
    pair(lblnec, &edtnece, "edtnece", &edtnecc, "edtnecc");
    pair(new QLabel(QStringLiteral("Funeral"), parent), &edtfune, "edtfune", &edtfunc, "edtfunc");
    pair(new QLabel(QStringLiteral("Union"), parent), &edtunion, "edtunion", nullptr, nullptr);
    pair(new QLabel(QStringLiteral("Savings"), parent), &edtsavings, "edtsavings", nullptr, nullptr);
    // Only the company screen makes this box, which is why clear() and fill() test each pointer
    // before using it. Both layouts end at row + 9: the company's extra total makes up for the
    // employee screen's extra dependant line.
    if (company)
        pair(new QLabel(QStringLiteral("Total Company"), parent), &edtcdedns, "edtcdedns", nullptr, nullptr);
}

void YtdSummaryBoxes::clear()
{
    for (QLineEdit* e : {edtsalary, edtstamt, edtnetsal, edtallows, edtben, edtgross, edtbengross, edtdedns, edtodedns, edtpaye, edttotdedns,
                         edtnet, edtpensione, edtpensionc, edtmedaide, edtmedaidc, edtmedaiddep, edtnssae, edtnssac, edtnece, edtnecc, edtfune,
                         edtfunc, edtunion, edtsavings, edtcdedns, edtnstpaye})
        if (e)
            e->clear();
    // The US$ PAYE pair is hidden as well as emptied, so nothing of a previous two-currency year
    // stays in view.
    showUsdPaye(false);
}

// Caption and box are switched together, so neither is left standing alone.
void YtdSummaryBoxes::showUsdPaye(bool shown)
{
    lblnstpaye->setVisible(shown);
    edtnstpaye->setVisible(shown);
}

// Shows one set of totals, replacing whatever was there. When nothing was found the boxes go blank
// rather than show zeros, so missing figures can be told from figures that are nil.
void YtdSummaryBoxes::fill(const YtdMoney& m)
{
    if (!m.found) {
        clear();
        return;
    }
    // The company screen shows every box alike; the employee screen drops trailing zeros of the
    // three sums and the net.
    const QString& sums = company ? kCompanyMask : kLoose;
    const QString& plain = company ? kCompanyMask : kCents;
    // Pairs each box with its amount and mask. Net salary, gross, gross with benefits and net are
    // worked out by YtdMoney and take the `sums` mask; total deductions is worked out too but
    // keeps two decimals on both screens. A new box needs an entry here and in clear(), or it
    // would keep the previous employee's figure.
    const struct {
        QLineEdit* e;
        long double v;
        const QString& mask;
    } boxes[] = {{edtsalary, m.salary, plain},        {edtstamt, m.stamt, plain},         {edtnetsal, m.netsal(), sums},
                 {edtallows, m.allows, plain},        {edtben, m.ben, plain},             {edtgross, m.gross(), sums},
                 {edtbengross, m.bengross(), sums},   {edtdedns, m.dedns, plain},         {edtodedns, m.odedns, plain},
                 {edtpaye, m.summaryPaye(), plain},      {edttotdedns, m.totdedns(), plain}, {edtnet, m.net(), sums},
                 {edtpensione, m.pensione, plain},    {edtpensionc, m.pensionc, plain},   {edtmedaide, m.medaide, plain},
                 {edtmedaidc, m.medaidc, plain},      {edtmedaiddep, m.medaiddep, plain}, {edtnssae, m.nssae, plain},
                 {edtnssac, m.nssac, plain},          {edtnece, m.nece, plain},           {edtnecc, m.necc, plain},
                 {edtfune, m.fune, plain},            {edtfunc, m.func, plain},           {edtunion, m.unionamt, plain},
                 {edtsavings, m.savings, plain},      {edtcdedns, m.cdedns, plain}};
    for (const auto& b : boxes)
        if (b.e)
            b.e->setText(formatFloat(b.v, b.mask));
    // Kept out of the table because it depends on twoCurrencies: with one currency the text is
    // emptied and the pair hidden.
    edtnstpaye->setText(m.twoCurrencies ? formatFloat(m.usdPaye(), plain) : QString());
    showUsdPaye(m.twoCurrencies);
}

// Sets the captions and visibility that depend on the company's country, so the context must hold
// the company first. Only the widgets' look changes; fill() still writes to the hidden boxes.
void YtdSummaryBoxes::countryRule()
{
    const Context& c = ctx();
    lblnssa->setText(c.nssacaption);
    // "Zam" hides the whole lblnec line. "Ken" keeps the caption and the employee box but hides
    // the company box, and any other country shows the three of them. The comparison is exact, so
    // case and spaces count.
    const bool zambia = c.c2country == QLatin1String("Zam");
    lblnec->setVisible(!zambia);
    edtnece->setVisible(!zambia);
    edtnecc->setVisible(!zambia && c.c2country != QLatin1String("Ken"));
    if (!zambia)
        lblnec->setText(c.neccaption);
}

} // namespace qv
