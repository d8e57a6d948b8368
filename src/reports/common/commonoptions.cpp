// The option boxes of the Common Reports screen.
#include "reports/common/commonoptions.h"

#include "common/flagtexts.h"
#include "reports/engine/reportshared.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace qv {

namespace {

using reportshared::oneOf;
using flagtext::kYes;
using flagtext::kNo;

// An empty item list stands for a plain Yes/No box, so the builders pass items only when the
// choices differ. The box name must match exactly what optionRule() is asked for.
OptionRule rule(const char* box, bool shown, const QString& caption, const QString& def, QStringList items = {})
{
    return {QLatin1String(box), shown, caption, def, std::move(items)};
}

// Visibility and caption are decided apart, and the caption branch for reports 9 and 14 can still
// take the box away. For a company in mode "A", report 14 shows "Print Amounts in Zim $" in 2021
// and "Print Amounts in ZWG" in 2024, and is hidden in 2025. In other modes it is hidden for every
// year.
OptionRule staffBox(const OptionFacts& f)
{
    const int r = f.reportno;
    const bool usd = f.p7flag122 == QLatin1String("A");
    bool shown = r == 1 || (r == 2 && f.callmode == QLatin1String("C")) || oneOf(r, {14, 22, 29, 63, 156, 157})
                 || (r == 9 && f.periodmode != QLatin1String("N") && f.periodmode != QLatin1String("C"));
    QString caption = QStringLiteral("Print Staff with No PAYE");
    if (r == 2)
        caption = QStringLiteral("Filter for PAYE");
    else if (r == 29)
        caption = QStringLiteral("Print Overtime");
    else if (r == 53)
        caption = QStringLiteral("Last 12 Months");
    else if (r == 63)
        caption = QStringLiteral("Exclude Staff paying Pension");
    else if (r == 9 || r == 14) {
        if (usd && f.viewyear >= 2019 && f.viewyear <= 2023)
            caption = QStringLiteral("Print Amounts in Zim $");
        else if (usd && f.viewyear == 2024)
            caption = QStringLiteral("Print Amounts in ZWG");
        else
            shown = false;
    }
    // Mode "A" turns the default to No for each report but 53; the four listed reports start at No
    // in every mode. Report 1 thus starts at Yes in mode "N" and at No in mode "A".
    const QString def = ((usd && r != 53) || oneOf(r, {2, 9, 14, 29})) ? kNo : kYes;
    return rule("cmball", shown, caption, def);
}

// The branches are tried in order and the first match returns. A branch with an extra condition,
// such as report 13 outside scope "P", falls through to the hidden rule at the end when that
// condition fails.
OptionRule salaryBox(const OptionFacts& f)
{
    const int r = f.reportno;
    const bool P = f.callmode == QLatin1String("P"), C = f.callmode == QLatin1String("C");
    if (r == 2 && f.p7flag122 == QLatin1String("A"))
        return rule("cmbsalary", true, QStringLiteral("Print Cents"), kNo);
    if (r == 1)
        return rule("cmbsalary", true, QString(), kNo);
    if (oneOf(r, {4, 10, 31}))
        return rule("cmbsalary", true, QStringLiteral("Print Salary"), kYes);
    if (oneOf(r, {9, 14, 25, 64}))
        return rule("cmbsalary", true, QStringLiteral("Print Salary"), kNo);
    if (r == 11)
        return rule("cmbsalary", true, QStringLiteral("Print Qty when Rate"), kNo);
    if (r == 5)
        return rule("cmbsalary", true, QStringLiteral("Print Pay Point Format"), kNo);
    if (r == 6)
        return rule("cmbsalary", true, QStringLiteral("Print Funeral Policy No"), kNo);
    if (r == 19)
        return rule("cmbsalary", true, QStringLiteral("Just Print Gross Diffs"), kYes);
    if (r == 29 && C)
        return rule("cmbsalary", true, QStringLiteral("Just Regular Costs"), kNo);
    if (r == 41)
        return rule("cmbsalary", true, QStringLiteral("Terminated Only"), kYes);
    if (r == 44)
        return rule("cmbsalary", true, QStringLiteral("Filter Changes"), kNo);
    if (r == 52 && f.viewyear == 2024 && f.periodmode != QLatin1String("A"))
        return rule("cmbsalary", true, QStringLiteral("Convert RTGS to ZWG"), kYes);
    if (r == 57)
        return rule("cmbsalary", true, QStringLiteral("First Name Order"), kYes);
    if (r == 13 && P)
        return rule("cmbsalary", true, QStringLiteral("Print First Name"), kYes);
    return rule("cmbsalary", false, QString(), kNo);
}

// Items and default are prepared before the branches, so that the hidden rule too carries a
// default that is among its items.
OptionRule currencyBox(const OptionFacts& f)
{
    const int r = f.reportno;
    const bool twoModes = f.periodmode != QLatin1String("N") && f.periodmode != QLatin1String("A");
    QStringList items{QStringLiteral("ZWG"), QStringLiteral("US$")};
    if (oneOf(r, {1, 22, 23, 51}) && f.twocurrencies)
        items << QStringLiteral("Both");
    QString def = f.p7flag122 != QLatin1String("A") ? QStringLiteral("ZWG") : QStringLiteral("US$");
    // Reading the item list rather than the flag ties the default to the choices offered. With two
    // currencies report 1 starts at "Both", while reports 23 and 51 offer it but start at the
    // company's currency.
    if ((r == 1 || r == 22) && items.contains(QStringLiteral("Both")))
        def = QStringLiteral("Both");
    // With this setting the box asks for a union, so its text must not be read as a currency for
    // report 14. Without it report 14 ends at the hidden rule.
    if (r == 14 && f.q1flag75 == QLatin1String("Y"))
        return rule("cmbnostra", twoModes, QStringLiteral("Which Union"), QStringLiteral("Both"),
                    {QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("Both")});
    if (oneOf(r, {32, 43}))
        return rule("cmbnostra", twoModes, QStringLiteral("US$ or ZWG"), def, items);
    if (oneOf(r, {1, 44, 51}))
        return rule("cmbnostra", twoModes, QStringLiteral("Print in US$ or ZWG"), def, items);
    // Unlike the branches above, a period in mode "A" still shows the box; only "N" hides it.
    if (r == 23)
        return rule("cmbnostra", f.periodmode != QLatin1String("N"), QStringLiteral("Print in US$ or ZWG"), def, items);
    return rule("cmbnostra", false, QStringLiteral("Print in US$ or ZWG"), def, items);
}

OptionRule usdBox(const OptionFacts& f)
{
    const int r = f.reportno;
    if (r == 29 && f.callmode == QLatin1String("C") && f.p7flag122 != QLatin1String("A"))
        return rule("cmbusd", true, QStringLiteral("Convert Amts to US$"), kYes);
    if (r == 48)
        return rule("cmbusd", true, QStringLiteral("Include Cash Staff"), kYes);
    if (oneOf(r, {92, 93, 96}) && f.viewyear == 2024 && f.callmode == QLatin1String("P") && f.periodmode != QLatin1String("A"))
        return rule("cmbusd", true, QStringLiteral("Convert RTGS to ZWG"), kYes);
    if (r == 55) {
        // The transfer files of services B, R and Y pay the currency of this box; service T writes
        // its amounts in whole cents by it.
        const QString& s = f.serviceletter;
        const bool companyusd = f.p7flag122 == QLatin1String("A");
        const bool two = !companyusd && f.p7flag122 != QLatin1String("N");
        // The default counts even where the box stays hidden: service Y never shows it and gets
        // Yes, as does service B for a company in mode "A".
        const QString def = s == QLatin1String("Y") || companyusd ? kYes : kNo;
        if (s == QLatin1String("T"))
            return rule("cmbusd", true, QStringLiteral("Output Amts in Cents"), def);
        return rule("cmbusd", two && (s == QLatin1String("B") || s == QLatin1String("R")), QStringLiteral("Export US$ Amounts"), def);
    }
    return rule("cmbusd", false, QString(), kNo);
}

OptionRule specificBox(const OptionFacts& f)
{
    const int r = f.reportno;
    if (r == 1)
        return rule("cmbnec", true, QStringLiteral("Print Over 55s only?"), kNo);
    if (oneOf(r, {9, 13, 16}))
        return rule("cmbnec", true, QStringLiteral("Specific NEC"), kNo);
    if (oneOf(r, {17, 32, 33, 40, 43, 65, 68}))
        return rule("cmbnec", true, QStringLiteral("Specific Medical Aid"), kNo);
    if (r == 55)
        return rule("cmbnec", f.serviceletter != QLatin1String("R"), QStringLiteral("Specific Bank and Branch"), kNo);
    return rule("cmbnec", false, QString(), kNo);
}

OptionRule pageBox(const OptionFacts& f)
{
    const int r = f.reportno;
    QString caption = QStringLiteral("PayPoint Page Change");
    if (oneOf(r, {35, 38, 66}))
        caption = QStringLiteral("Cost Centre Page Change");
    else if (oneOf(r, {32, 33, 40, 43, 68}))
        caption = QStringLiteral("Med Aid Page Change");
    else if (r == 36)
        caption = QStringLiteral("Change Page for Grade");
    // The list names the reports that hide the box, so a new report number shows it, with the
    // pay-point caption, unless it is added here.
    return rule("cmbnewpage", !oneOf(r, {1, 22, 23, 37, 41, 47, 49, 50, 52, 55}), caption, kNo);
}

OptionRule rangeBox(const OptionFacts& f)
{
    const int r = f.reportno;
    const bool P = f.callmode == QLatin1String("P");
    // Scope "P" admits each number below 11, the initial 0 included, plus the listed ones; reports
    // 154 and 158 show the box whatever the scope.
    const bool shown = (P && (r < 11 || oneOf(r, {22, 23, 25, 51, 64, 67, 92, 93, 96}))) || r == 154 || r == 158;
    return rule("cmbrange", shown, QStringLiteral("Pay Period Range"), r == 63 ? kYes : kNo);
}

// The pay-point totals box, never shown: its caption and text by report (reports 37 and 41 keep
// the text it had, so they have no rule).
OptionRule pptBox(const OptionFacts& f)
{
    const int r = f.reportno;
    const bool P = f.callmode == QLatin1String("P");
    QString caption = QStringLiteral("Output Pay Point Totals");
    // A starting value that the branches below may overwrite. Report 12 matches none of them and
    // keeps No.
    QString def = oneOf(r, {11, 12, 17, 32}) ? kNo : kYes;
    // Tested before the next branch because reports 5 and 6 occur in both: in scope "P" they stop
    // here, otherwise they take the re-import caption. Either way their default is No.
    if (((r == 5 || r == 6) && P) || oneOf(r, {13, 18, 22, 23, 35, 36, 42, 44, 51, 52})) {
        caption = QStringLiteral("Print Each Pay Point");
        def = kNo;
    } else if (r == 5 || r == 6 || r == 34 || r == 63 || (r == 1 && f.p7flag122 == QLatin1String("N"))) {
        caption = QStringLiteral("Excel Format for Re-Import");
        def = r == 34 ? kYes : kNo;
    } else if (r == 26) {
        caption = QStringLiteral("Use Pay Point in Given Pay Period ");
        def = kNo;
    }
    // Replaces the caption only. Report 35 came through the first branch and keeps its No; report
    // 38 matched none and keeps Yes.
    if (r == 35 || r == 38)
        caption = QStringLiteral("Export Cost Centre Totals for Excel");
    return rule("cmbppt", false, caption, def);
}

} // namespace

std::vector<OptionRule> optionRules(const OptionFacts& f)
{
    const int r = f.reportno;
    std::vector<OptionRule> rules{staffBox(f), salaryBox(f), currencyBox(f), usdBox(f), specificBox(f)};
    rules.push_back(rule("cmbpmethod", oneOf(r, {2, 47, 49, 55, 57, 60, 48}), QStringLiteral("Payment Method"), QStringLiteral("All"),
                         {QStringLiteral("All"), QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("Bank Transfer"),
                          QStringLiteral("EcoCash"), QStringLiteral("TxtaCash"), QStringLiteral("MyCash"), QStringLiteral("ZB Bank")}));
    rules.push_back(pageBox(f));
    // Report 55 shows this box starting at No. Reports 2 and 17 need scope "C" and the setting at
    // "Y", and then start at Yes. The condition is written twice, for visibility and for default,
    // and both must stay alike.
    rules.push_back(rule("cmbpptorder",
                         r == 55 || ((r == 2 || r == 17) && f.callmode == QLatin1String("C") && f.q1flag87 == QLatin1String("Y")),
                         QStringLiteral("Cost by Pay Point Order"),
                         ((r == 2 || r == 17) && f.callmode == QLatin1String("C") && f.q1flag87 == QLatin1String("Y")) ? kYes : kNo));
    rules.push_back(rule("cmbwhat", r == 44, QStringLiteral("Field to Print"), QStringLiteral("PAYE"),
                         {QStringLiteral("PAYE"), QStringLiteral("Gross"), QStringLiteral("Net Pay"), QStringLiteral("Net Basic"),
                          QStringLiteral("Allowance"), QStringLiteral("Deduction")}));
    rules.push_back(rule("cmbendofyear", r == 63, QStringLiteral("Use End of Year Date"), kNo));
    // Report 6 prints the cost centre beside each line with it; report 63 lists by cost centre.
    rules.push_back(rule("cmbaids", r == 6 || r == 63, r == 63 ? QStringLiteral("Cost Centre Order") : QStringLiteral("Print Cost Centre"), kNo));
    rules.push_back(rangeBox(f));
    // Leaving the rule out gives these two reports 15 rules instead of 16, with the later ones
    // moved up, so a box has to be found by name and not by position.
    if (r != 37 && r != 41)
        rules.push_back(pptBox(f));
    // The transfer files: the notification method of Nedbank, the paying company bank and the
    // leading apostrophe of the accounts.
    const QString& s = f.serviceletter;
    rules.push_back(rule("cmbnotification", r == 55 && s == QLatin1String("N"), QStringLiteral("Notification Method"),
                         f.notifymethod == QLatin1String("S") ? QStringLiteral("SMS") : QStringLiteral("EMail"),
                         {QStringLiteral("SMS"), QStringLiteral("EMail")}));
    // One condition drives both the quote box and the company bank box. It excludes three services
    // by letter, so report 55 with another letter, or with none yet, shows them.
    const bool bankboxes = r == 47 || (r == 55 && s != QLatin1String("N") && s != QLatin1String("C") && s != QLatin1String("R"));
    rules.push_back(rule("cmballperiods", bankboxes, QStringLiteral("Prefix Account with Quote"),
                         s == QLatin1String("B") ? kYes : kNo));
    rules.push_back(rule("cmbbank", bankboxes, QStringLiteral("Company Bank"), QStringLiteral("First Bank"),
                         {QStringLiteral("First Bank"), QStringLiteral("Second Bank"), QStringLiteral("Third Bank"),
                          QStringLiteral("Fourth Bank"), QStringLiteral("Fifth Bank")}));
    return rules;
}

OptionRule optionRule(const OptionFacts& f, const QString& box)
{
    for (const OptionRule& r : optionRules(f))
        if (r.box == box)
            return r;
    // The empty name tells a caller that the box is missing, and shown is false, so the result
    // also reads as a hidden box. This is what "cmbppt" gives for reports 37 and 41.
    return {};
}

} // namespace qv
