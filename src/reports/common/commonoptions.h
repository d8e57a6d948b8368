#pragma once
// The option boxes of the Common Reports screen as data: for each box, whether a report in a scope
// shows it, its caption and its default text. The screen walks the table at each change of report;
// a box that no rule shows is hidden.
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// What the rules read besides the report number and scope.
struct OptionFacts {
    int reportno = 0;
    QString callmode;          // "C" current period, "P" periods
    QString p7flag122;         // company currency mode ("A": payments in US$)
    QString periodmode;        // the period's currency mode
    QString q1flag87;          // "Cost by Pay Point Order" setting
    QString q1flag75;          // two unions
    int viewyear = 0;
    bool twocurrencies = false;   // the period (scope "P") or the company (scope "C") uses two currencies
    QString serviceletter;     // bank or mobile-money service of a transfer run (reports 47, 55)
    QString notifymethod;      // remembered notification method ("S" SMS, "E" e-mail)
};

struct OptionRule {
    QString box;               // the box's name: "cmball", "cmbsalary", ...
    bool shown = false;
    QString caption;           // the label's text
    QString defaulttext;       // the box's text
    QStringList items;         // the box's items (empty: "Yes", "No")
};

// The rule of each box for the facts: every box of the table in a fixed order.
std::vector<OptionRule> optionRules(const OptionFacts& f);
// The rule of one box ("" box when the table has no such box).
OptionRule optionRule(const OptionFacts& f, const QString& box);

} // namespace qv
