// The currency mode and its options: box rules, checks and the save.
#include "company/currencyflags.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/companyhelpers.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;
using companyhelp::is;

QString yesIfY(const QString& flag) { return flag == Y ? kYes : kNo; }       // shows "Yes" only for "Y"
QString noIfN(const QString& flag) { return flag == N ? kNo : kYes; }        // shows "No" only for "N"
// Inverse of yesIfY: anything but "Yes", an absent box's empty text included, gives "N". nIfNo
// below is the inverse of noIfN and leans the other way, so there an empty text gives "Y". A flag
// has to use the matching pair in both directions, or its default flips on the way through the
// screen.
QString yIfYes(const QString& text) { return text == kYes ? Y : N; }
QString nIfNo(const QString& text) { return text == kNo ? N : Y; }

QString percentText(double v) { return formatFloat(static_cast<long double>(v), QStringLiteral("###,##0.00")); }

} // namespace

// ---- the boxes with lists of their own ------------------------------------------------------

QStringList currencyModeItems()
{
    // The order is the one currencyModeNext steps through. "%age of Net" is left out:
    // currencyModeText can still show it for a stored setting, but it can be neither typed nor
    // reached by a double-click.
    return {QStringLiteral("ZWG"), QStringLiteral("US$"), QStringLiteral("Both Currencies"), QStringLiteral("%age of Gross"),
            QStringLiteral("Split US$ Salary")};
}

// Three stored values make one text. Mode "E" is split by q1flag57 and mode "N" by q1flag41, so
// the mode letter alone does not tell what is shown: "N" with q1flag41 "Y" gives "%age of Net",
// "N" without it "ZWG". A letter not tested here also shows "ZWG".
QString currencyModeText(const QString& mode, const QString& q1flag57, const QString& q1flag41)
{
    if (is(mode, "A"))
        return QStringLiteral("US$");
    if (is(mode, "E"))
        return q1flag57 == Y ? QStringLiteral("Split US$ Salary") : QStringLiteral("Both Currencies");
    if (is(mode, "C"))
        return QStringLiteral("%age of Gross");
    if (is(mode, "N") && q1flag41 == Y)
        return QStringLiteral("%age of Net");
    return QStringLiteral("ZWG");
}

QString currencyModeTyped(const QString& text)
{
    // The match is exact, case included. "%age of Net" is not in the list, so typing it gives
    // "ZWG" as well.
    return currencyModeItems().contains(text) ? text : QStringLiteral("ZWG");
}

QString currencyModeNext(const QString& text)
{
    const QStringList items = currencyModeItems();
    const int i = items.indexOf(text);
    // The remainder wraps the last entry to the first: "Split US$ Salary" is index 4, (4 + 1) % 5
    // = 0, so "ZWG" follows. A text outside the list, such as "%age of Net", has index -1 and also
    // goes to "ZWG".
    return i < 0 ? items.first() : items[(i + 1) % items.size()];
}

QStringList leaveRateItems()
{
    return {QStringLiteral("Just ZWG"), QStringLiteral("Split ZWG/US$"), QStringLiteral("Just US$")};
}

QString leaveRateTyped(const QString& text)
{
    return leaveRateItems().contains(text) ? text : leaveRateItems().first();
}

QString leaveRateNext(const QString& text)
{
    const QStringList items = leaveRateItems();
    const int i = items.indexOf(text);
    // Wraps like the currency box: "Just US$" is index 2, (2 + 1) % 3 = 0, giving "Just ZWG".
    return i < 0 ? items.first() : items[(i + 1) % items.size()];
}

namespace {

// Pairs with leaveRateFlag: "Y", "U" and "N" survive the trip to the box and back. Any other
// stored letter shows as "Just ZWG" and so comes back as "N".
QString leaveRateText(const QString& flag)
{
    if (flag == Y)
        return QStringLiteral("Split ZWG/US$");
    if (is(flag, "U"))
        return QStringLiteral("Just US$");
    return QStringLiteral("Just ZWG");
}

QString leaveRateFlag(const QString& text)
{
    if (text == QLatin1String("Split ZWG/US$"))
        return Y;
    if (text == QLatin1String("Just US$"))
        return QStringLiteral("U");
    return N;
}

// The mode rule: the payment currency text into the mode and its companion switches, which follow
// the box: the PAYE apart (q1flag41, the net split by a percentage) on while it shows "%age of
// Net", the split US$ salary (q1flag57) on while it shows "Split US$ Salary", each off once another
// currency is chosen.
void applyModeText(const QString& text)
{
    Context& c = ctx();
    // Both companions are cleared first, so that a branch only has to switch on its own. Without
    // this, going from "Split US$ Salary" to "US$" would leave q1flag57 on.
    c.q1flag41 = N;
    c.q1flag57 = N;
    if (text == QLatin1String("US$")) {
        c.p7flag122 = QStringLiteral("A");
    } else if (text == QLatin1String("Split US$ Salary")) {
        c.p7flag122 = QStringLiteral("E");
        c.q1flag57 = Y;
    } else if (text == QLatin1String("%age of Gross")) {
        c.p7flag122 = QStringLiteral("C");
    } else if (text == QLatin1String("%age of Net")) {
        // Shares the letter "N" with "ZWG"; q1flag41 is the only thing that tells the two apart
        // when the mode is read back.
        c.p7flag122 = N;
        c.q1flag41 = Y;
    } else if (text == QLatin1String("ZWG")) {
        c.p7flag122 = N;
    } else {
        // Reached by "Both Currencies", but also by an empty or unlisted text. currencyModeTyped
        // turns unlisted texts into "ZWG" instead, so a typed text gives a different mode
        // depending on whether it went through that function first.
        c.p7flag122 = QStringLiteral("E");
    }
}

} // namespace

// Looks at the sector alone; the context's farmgrades setting plays no part here, although the
// save does test it.
bool farmGradeSwitch()
{
    const QString& s = ctx().p7sector;
    return is(s, "Agr") || is(s, "Hor");
}

// ---- context <-> boxes ------------------------------------------------------------------------

CurrencyTexts currencyTextsFromContext()
{
    const Context& c = ctx();
    CurrencyTexts t;
    t[QStringLiteral("cmbusd")] = currencyModeText(c.p7flag122, c.q1flag57, c.q1flag41);
    t[QStringLiteral("edtamt")] = percentText(c.p7nstamt);
    // Both percentage edits show the same stored amount, p7nstamt. They belong to different
    // options, and evaluateCurrency decides which of them is visible.
    t[QStringLiteral("edtnetpcent")] = percentText(c.p7nstamt);
    t[QStringLiteral("cmbselectnst")] = yesIfY(c.q1flag1);
    t[QStringLiteral("cmbzimradiffs")] = yesIfY(c.q1flag96);
    t[QStringLiteral("cmbusdstds")] = yesIfY(c.q1flag63);
    t[QStringLiteral("cmbforexearner")] = yesIfY(c.q1flag61);
    t[QStringLiteral("edtminingpcent")] = percentText(c.q1pcntsalary);
    t[QStringLiteral("cmbsalaryinusd")] = yesIfY(c.q1flag60);
    t[QStringLiteral("cmbuseaddback")] = noIfN(c.q1flag65);
    t[QStringLiteral("cmbaddusdsal")] = yesIfY(c.q1flag25);
    t[QStringLiteral("cmbusdlrate")] = leaveRateText(c.q1flag34);
    t[QStringLiteral("cmbsplitmoney")] = yesIfY(c.q1flag91);
    t[QStringLiteral("cmballtogether")] = noIfN(c.q1flag93);
    t[QStringLiteral("cmbworkoutbasic")] = yesIfY(c.p7flag75);
    t[QStringLiteral("edtzwlmargin")] = formatFloat(static_cast<long double>(c.q1zwlmargin), QStringLiteral("###,##0"));
    t[QStringLiteral("cmbsplitnetreqd")] = noIfN(c.q1flag77);
    t[QStringLiteral("cmbdiffnetpcents")] = noIfN(c.q1flag78);
    t[QStringLiteral("cmbaverageway")] = c.q1flag100 == Y ? QStringLiteral("Averaging") : QStringLiteral("Forecasting");
    t[QStringLiteral("cmbbothfds")] = noIfN(c.q1flag27);
    t[QStringLiteral("cmbzimraway")] = noIfN(c.q1flag94);
    t[QStringLiteral("cmbincomeratio")] = c.q1flag66 == Y ? QStringLiteral("Taxable Income") : QStringLiteral("Actual Gross");
    t[QStringLiteral("cmbfirstbonus")] = noIfN(c.q1flag67);
    t[QStringLiteral("cmbnstsalwag")] = is(c.q1flag56, "R") ? QStringLiteral("Rate") : QStringLiteral("Salary");
    return t;
}

CurrencyLayout evaluateCurrency(CurrencyTexts& t)
{
    // Turns the texts into context flags and works out which boxes show. The steps run in order
    // and lean on each other: a later one may read a flag that an earlier one has set, and a later
    // show() for the same name replaces the earlier answer. Texts changed by the rules are put
    // back into t for the caller to display.
    Context& c = ctx();
    CurrencyLayout l;
    auto show = [&l](const char* name, bool on) { l.shown[QString::fromLatin1(name)] = on; };
    // Looks the text up afresh at each call, so a step sees what an earlier step has put into t. A
    // name missing from t reads as an empty text, which is neither "Yes" nor "No".
    auto txt = [&t](const char* name) { return t.value(QString::fromLatin1(name)); };
    const QString& sector = c.p7sector;
    const bool agrHor = is(sector, "Agr") || is(sector, "Hor");
    const bool y2024 = c.viewyear == 2024;

    // 1. The boxes that are always there.
    c.q1flag100 = txt("cmbaverageway") == QLatin1String("Averaging") ? Y : N;
    c.q1flag96 = yIfYes(txt("cmbzimradiffs"));
    c.q1flag94 = nIfNo(txt("cmbzimraway"));
    // Only the 2024 view year can hold a "Y" here. With "Yes" in the box and viewyear 2025 the
    // flag becomes "N" while the text stays as it was.
    c.q1flag91 = txt("cmbsplitmoney") == kYes && y2024 ? Y : N;
    // 2. Values of the initial local periods.
    show("cmballtogether", txt("cmbsplitmoney") != kNo && y2024);
    c.q1flag93 = nIfNo(txt("cmballtogether"));
    c.q1flag77 = nIfNo(txt("cmbsplitnetreqd"));
    c.q1flag78 = nIfNo(txt("cmbdiffnetpcents"));
    // 3. The net pay calculator.
    for (const char* n : {"edtzwlmargin", "cmbsplitnetreqd", "cmbdiffnetpcents", "edtnetpcent"})
        show(n, false);
    if (txt("cmbworkoutbasic") == kYes && !is(c.p7flag122, "C") && !is(c.p7flag122, "A")) {
        show("edtzwlmargin", true);
        show("cmbsplitnetreqd", true);
        // Each answer opens the next field: "Yes" here shows cmbdiffnetpcents, and "No" there
        // shows the percentage edit, refilled from the context.
        if (txt("cmbsplitnetreqd") == kYes) {
            show("cmbdiffnetpcents", true);
            if (txt("cmbdiffnetpcents") == kNo) {
                show("edtnetpcent", true);
                t[QStringLiteral("edtnetpcent")] = percentText(c.p7nstamt);
            }
        }
    }
    // 4. The payment currency.
    show("cmbusd", true);
    // Settles the mode together with q1flag41 and q1flag57. The copy below must be taken after
    // this call, because the remaining steps test all three.
    applyModeText(txt("cmbusd"));
    const QString mode = c.p7flag122;
    // 5.
    if (is(mode, "C"))
        c.p7flag52 = N;
    // 6.
    c.q1flag27 = nIfNo(txt("cmbbothfds"));
    c.q1flag65 = nIfNo(txt("cmbuseaddback"));
    // 7. The percentage of gross.
    show("edtamt", is(mode, "C") || c.q1flag41 == Y);
    // The edit is refilled from p7nstamt, so a typed text that was not taken into the context is
    // replaced. A stored 35 shows as "35.00".
    if (is(mode, "C") || c.q1flag41 == Y)
        t[QStringLiteral("edtamt")] = percentText(c.p7nstamt);
    // 8.
    c.q1flag66 = txt("cmbincomeratio") == QLatin1String("Taxable Income") ? Y : N;
    c.q1flag67 = nIfNo(txt("cmbfirstbonus"));
    // Everything optional is hidden first, and steps 9 to 11 show again what the mode and sector
    // allow. cmbnstsalwag, cmbincomeratio and cmbfirstbonus are not shown again, yet their flags
    // are still derived from their texts.
    for (const char* n : {"cmbaddusdsal", "cmbsplitmoney", "cmbsalaryinusd", "cmbforexearner", "edtminingpcent",
                          "cmbnstsalwag", "cmbusdstds", "cmbuseaddback", "cmbincomeratio", "cmbfirstbonus"})
        show(n, false);
    // 9. The options of the mode and the sector.
    if (is(mode, "E") || is(mode, "C")) {
        show("cmbusdstds", true);
        // Taken only while the box is shown. In the modes "A" and "N" q1flag63 keeps the value the
        // context already had.
        c.q1flag63 = yIfYes(txt("cmbusdstds"));
    }
    if (is(sector, "Min") && !is(mode, "A")) {
        show("cmbforexearner", true);
        show("edtminingpcent", true);
    }
    // One box, two meanings: for the farming sectors it pays the salary in US$, for the others
    // (further down) it uses a US$ guide for the ZWG salary. The sector tests exclude each other,
    // so only one caption can be set, but both uses store the answer in q1flag60.
    if (farmGradeSwitch() && c.q1flag57 == N && !is(mode, "A")) {
        show("cmbsalaryinusd", true);
        l.salaryInUsdCaption = QStringLiteral("Pay Salary in US$");
    }
    if (is(mode, "E") && c.q1flag57 == N)
        show("cmbuseaddback", true);
    // Offered to a company outside the farming sectors whose basic is not being worked out, in
    // mode "N", or in mode "E" when it neither splits the US$ salary nor adds one.
    if (((is(mode, "E") && c.q1flag57 == N && txt("cmbaddusdsal") == kNo) || is(mode, "N")) && txt("cmbworkoutbasic") == kNo
        && !agrHor) {
        show("cmbsalaryinusd", true);
        l.salaryInUsdCaption = QStringLiteral("Use US$ Guide for ZWG Salary");
    }
    // 10. The additional US$ salary.
    l.addUsdSalaryEnabled = true;
    if (is(mode, "E") && c.q1flag57 == N) {
        if (agrHor && txt("cmbsalaryinusd") != kNo) {
            // A farming company paying its salary in US$ gets no additional US$ salary. The text
            // has to change along with the flag, because step 13 derives q1flag25 from the text
            // again and would otherwise bring the "Y" back.
            t[QStringLiteral("cmbaddusdsal")] = kNo;
            c.q1flag25 = N;
        } else {
            show("cmbaddusdsal", true);
            // For the sectors "Min" and "Fur" the box is visible but locked, so the stored answer
            // can be seen and not changed.
            l.addUsdSalaryEnabled = !is(sector, "Min") && !is(sector, "Fur");
        }
    }
    // 11.
    show("cmbsplitmoney", !is(c.periodmode, "A") && !is(c.periodmode, "N") && y2024);
    // 12.
    show("cmbselectnst", !is(mode, "N") && !is(mode, "A") && c.q1flag57 == N && !is(sector, "Min"));
    // 13.
    c.p7flag75 = yIfYes(txt("cmbworkoutbasic"));
    // These flags follow their texts whether or not the box is visible, so hiding a box does not
    // clear its setting: cmbselectnst at "Yes" keeps q1flag1 at "Y" even in mode "A", where it is
    // hidden.
    c.q1flag1 = yIfYes(txt("cmbselectnst"));
    c.q1flag25 = yIfYes(txt("cmbaddusdsal"));
    c.q1flag56 = txt("cmbnstsalwag") == QLatin1String("Rate") ? QStringLiteral("R") : QStringLiteral("S");
    show("cmbusdlrate", (c.q1flag25 == Y && is(mode, "E")) || is(mode, "C") || (c.q1flag60 == Y && agrHor));
    c.q1flag34 = leaveRateFlag(txt("cmbusdlrate"));
    c.q1flag60 = yIfYes(txt("cmbsalaryinusd"));
    c.q1flag61 = yIfYes(txt("cmbforexearner"));
    // Always shown (or never).
    show("cmbzimradiffs", true);
    show("cmbaverageway", false);
    // Hidden whatever the mode. Their values go from the context to the text and back, and
    // cmbworkoutbasic still steers steps 3 and 9.
    for (const char* n : {"cmbworkoutbasic", "cmbbothfds", "cmbzimraway"})
        show(n, false);
    return l;
}

// ---- typed amounts ----------------------------------------------------------------------------

PercentEntry readPercent(const QString& text, bool upTo100)
{
    PercentEntry r;
    const QString t = text.trimmed();
    AmountText a;
    if (!t.isEmpty())
        a = readAmountText(t, 2, true);
    // The points are counted separately, so a text with two of them is refused whatever the amount
    // reader made of it. The message quotes the text as typed, blanks included.
    if (!a.ok || t.count(QLatin1Char('.')) > 1) {
        dialogs().message(text + kInvalidAmount);
        return r;
    }
    const double v = double(a.value);
    // Both ends are allowed, 0 and 100. With upTo100 false neither limit applies, so a negative
    // value passes.
    if (upTo100 && (v < 0 || v > 100)) {
        dialogs().message(QStringLiteral("Invalid %age - Please reenter"));
        return r;
    }
    r.ok = true;
    // Rounded to the two decimals that are shown, so value and text agree: 12.346 becomes 12.35.
    // The context is not touched; the caller stores r.value.
    r.value = std::round(v * 100) / 100;
    r.shown = percentText(r.value);
    return r;
}

PercentEntry readMargin(const QString& text)
{
    PercentEntry r;
    const QString t = text.trimmed();
    AmountText a;
    if (!t.isEmpty())
        a = readAmountText(t, 2, true);
    if (!a.ok || t.count(QLatin1Char('.')) > 1) {
        dialogs().message(text + kInvalidAmount);
        return r;
    }
    // Tested before the rounding down, which would turn -0.5 into -1.
    if (a.value < 0) {
        dialogs().message(QStringLiteral("Amount cannot be Negative"));
        return r;
    }
    r.ok = true;
    // Cents are dropped, not rounded: 1250.75 becomes 1250 and shows as "1,250".
    r.value = std::floor(double(a.value));
    r.shown = formatFloat(static_cast<long double>(r.value), QStringLiteral("###,##0"));
    return r;
}

// ---- a change of mode -------------------------------------------------------------------------

int employeesHoldingAmountsFor(const QString& from, const QString& to)
{
    // True when exactly one side is "A", that is, the company moves into or out of US$ only.
    // Changes such as "N" to "E" or "E" to "C" match neither test and return 0, so the operator is
    // not asked about them.
    const bool aSide = (is(from, "A") != is(to, "A"));
    const bool usdToLocal = (is(from, "E") || is(from, "C")) && is(to, "N");
    if (!aSide && !usdToLocal)
        return 0;
    const QString comp = ctx().c2comp;
    // The lines of the codes whose currency follows the company's mode: the local ones into or
    // out of US$ only, the US$ ones when both currencies give way to the local one.
    const QString usdCode = aSide ? QStringLiteral("<> 'Y'") : QStringLiteral("= 'Y'");
    // The union and the distinct count an employee once, however many lines match. A code without
    // a currency flag counts as local through coalesce. The single arg() fills both %1 markers
    // with one of the two fixed conditions, while the company is bound as a value.
    QString sql = QStringLiteral(
                      "select count(distinct n) from ("
                      "select e.e2number n from qvearn e join qvallow a on a.a1comp = e.e2comp and a.a1allow = e.e2allow "
                      "where e.e2comp = ? and e.e2number <> '99999' and e.e2amt <> 0 and coalesce(a.a1nstflag, '') %1 "
                      "union select d.l1number from qvless d join qvdedn x on x.d1comp = d.l1comp and x.d1dedn = d.l1dedn "
                      "where d.l1comp = ? and d.l1number <> '99999' and d.l1amt <> 0 and coalesce(x.d1nstflag, '') %1")
                      .arg(usdCode);
    QVariantList binds{comp, comp};
    // Salaries, rates and the brought-forward amounts belong to no allowance or deduction code, so
    // there is no currency flag to test; they matter only when US$ only is entered or left. This
    // part brings two more markers, so the binds grow from two to four.
    if (aSide) {
        sql += QStringLiteral(
            " union select m1number from qvmaster where m1comp = ? and m1number <> '99999' "
            "and (coalesce(m1salary, 0) <> 0 or coalesce(m1rate, 0) <> 0)"
            " union select m2number from qvmoney where m2comp = ? and m2number <> '99999' "
            "and (coalesce(m2negbf, 0) <> 0 or coalesce(m2roundbf, 0) <> 0)");
        binds << comp << comp;
    }
    sql += QStringLiteral(")");
    return dm().ibquorin.scalar(sql, binds).toInt();
}

QString modeChangeQuestion(const QString& from, const QString& to, int employees)
{
    // An empty question means there is nothing to ask, and saveCurrencyFlags then goes ahead
    // without a confirmation.
    if (employees <= 0)
        return QString();
    const QString who = employees == 1 ? QStringLiteral("1 employee holds") : QString::number(employees) + QStringLiteral(" employees hold");
    QString what;
    // The target is tested first, then the source. What remains is the move from "E" or "C" to
    // "N", the only other change for which employeesHoldingAmountsFor counts anyone.
    if (is(to, "A"))
        what = who + QStringLiteral(" salaries, rates or amounts entered in ZWG. From the next pay run they are read as US$: "
                                    "nothing is converted (use Convert ZWL to US$ for that).");
    else if (is(from, "A"))
        what = who + QStringLiteral(" salaries, rates or amounts entered in US$. From the next pay run they are read as ZWG: "
                                    "nothing is converted.");
    else
        what = who + QStringLiteral(" amounts of US$ codes. From the next pay run they are read as ZWG: nothing is converted.");
    return what + QStringLiteral(" Change the Payment Currency?");
}

// ---- the save ---------------------------------------------------------------------------------

CurrencySave saveCurrencyFlags(const QString& storedMode)
{
    Context& c = ctx();
    if (majorRunLocked())
        return CurrencySave::Refused;

    Tqvdtm& d = dm();
    Table& p = d.qvparamtbl;
    Table& q = d.qvquesttbl;
    p.setFiltered(false);
    q.setFiltered(false);
    // Both rows are looked up before either result is tested, so the message can name the missing
    // one; if both are missing, the parameter record is named.
    const bool paramFound = p.ensureOpen().locate(QStringLiteral("p7comp"), {c.c2comp});
    const bool questFound = q.ensureOpen().locate(QStringLiteral("q1comp;q1seq"), {c.c2comp, QStringLiteral("0")});
    if (!paramFound || !questFound) {
        dialogs().error((paramFound ? QStringLiteral("The company's settings record is missing")
                                    : QStringLiteral("The company's parameter record is missing"))
                        + QStringLiteral(": the currency flags were not saved."));
        return CurrencySave::Refused;
    }

    // A farming company with farm grades always pays in both currencies (the parameter loader
    // makes it so): the operator is told rather than finding it changed.
    if (is(c.p7flag122, "N") && c.secagr && c.farmgrades) {
        dialogs().message(QStringLiteral("A farming company with farm grades is paid in both currencies: "
                                         "ZWG is stored as Both Currencies."));
        // Must come before the comparison with storedMode. If "E" is stored and ZWG was chosen,
        // the mode is "E" again here, so no change is seen and no question asked.
        c.p7flag122 = QStringLiteral("E");
    }
    if (c.p7flag122 != storedMode) {
        // Asked before the transaction opens, so no transaction waits on the operator. Declining
        // leaves the rows untouched, while the context still holds the newly chosen mode.
        const QString question = modeChangeQuestion(storedMode, c.p7flag122, employeesHoldingAmountsFor(storedMode, c.p7flag122));
        if (!question.isEmpty() && !dialogs().confirm(question))
            return CurrencySave::ModeKept;
        c.regenflag = Y;   // the mode changes what the next run pays
    }
    // Repeats the year rule of evaluateCurrency at the point of writing, so a "Y" still in the
    // context from elsewhere is not stored for another year.
    if (c.viewyear != 2024)
        c.q1flag91 = N;

    // Kept because p7flag87 is reset in the context before the write; a failed save puts it back
    // so that the context does not claim a reset the row never got.
    const QString salgenBefore = c.p7flag87;
    if (c.regenflag == Y)
        c.p7flag87 = N;
    try {
        RunTransaction run;
        // Located again because the rows may have gone while the question was open. Throwing sends
        // this case through the same cleanup and message as a database error.
        if (!p.locate(QStringLiteral("p7comp"), {c.c2comp}) || !q.locate(QStringLiteral("q1comp;q1seq"), {c.c2comp, QStringLiteral("0")}))
            throw DbError(QStringLiteral("the company's rows are no longer there"));
        p.edit();
        p.field("p7flag75").setString(c.p7flag75);
        p.field("p7nstamt").setFloat(c.p7nstamt);
        p.field("p7flag122").setString(c.p7flag122);
        p.field("p7flag87").setString(c.p7flag87);
        p.post();
        q.edit();
        // Pairs each column with its context member. A new switch needs its pair here as well as
        // its lines in currencyTextsFromContext and evaluateCurrency, or it will change on screen
        // without being stored.
        const std::pair<const char*, const QString*> flags[] = {
            {"q1flag1", &c.q1flag1},   {"q1flag25", &c.q1flag25}, {"q1flag27", &c.q1flag27}, {"q1flag34", &c.q1flag34},
            {"q1flag41", &c.q1flag41}, {"q1flag56", &c.q1flag56}, {"q1flag57", &c.q1flag57}, {"q1flag60", &c.q1flag60},
            {"q1flag61", &c.q1flag61}, {"q1flag63", &c.q1flag63}, {"q1flag65", &c.q1flag65}, {"q1flag66", &c.q1flag66},
            {"q1flag67", &c.q1flag67}, {"q1flag77", &c.q1flag77}, {"q1flag78", &c.q1flag78}, {"q1flag91", &c.q1flag91},
            {"q1flag93", &c.q1flag93}, {"q1flag94", &c.q1flag94}, {"q1flag96", &c.q1flag96}, {"q1flag100", &c.q1flag100}};
        for (const auto& [name, value] : flags)
            q.field(name).setString(*value);
        // evaluateCurrency does not read the amount edits, so these two and p7nstamt are written
        // as the context holds them at this moment.
        q.field("q1pcntsalary").setFloat(c.q1pcntsalary);
        q.field("q1zwlmargin").setFloat(c.q1zwlmargin);
        q.post();
        run.commit();
    } catch (const DbError& e) {
        // Only this flag is put back. The operator's choices and regenflag stay in the context, so
        // another attempt resets the pay flag again.
        c.p7flag87 = salgenBefore;
        p.close();
        q.close();
        dialogs().error(QStringLiteral("The currency flags were not saved: ") + e.message());
        return CurrencySave::Failed;
    }
    c.salgenread = c.p7flag87;   // written with the rest
    p.close();
    q.close();
    // The whole context follows the new settings: the mode, the loaders' rules and the usage of
    // the year's periods, so that the menu and the next run see them.
    a003startup();
    // Cleared only after a completed save; the refused, declined and failed paths return earlier
    // and leave both marks standing.
    c.changed = N;
    c.regenflag = N;
    return CurrencySave::Written;
}

} // namespace qv
