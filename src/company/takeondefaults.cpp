// The defaults of a new company by type of operation and country.
#include "company/takeon.h"

#include "common/context.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "periods/firstperiod.h"

#include <QRegularExpression>

namespace qv {

// Checks a new company's code and works out its starting values from the type of operation and the
// country. The functions work on their arguments and write no records. Only setdefaults touches
// shared state: it lends its tax year and pay date to the context for the NSSA lookup and then
// puts the old values back. Codes are trimmed before the check, so " ab1 " gives "AB1", while
// "ABCD" gives an empty string.
QString takeOnCode(const QString& typed)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    const QString code = typed.trimmed();
    return valid.match(code).hasMatch() ? code.toUpper() : QString();
}

QString invalidCodeMessage(const QString& typed)
{
    return QStringLiteral("Company Code ") + typed.trimmed() +
           QStringLiteral(" is not valid: use one to three letters or digits");
}

bool farmingOperation(const QString& operation) { return operation == kFarmer || operation == kHorticulture; }

QString takeOnNecCode(const QString& operation)
{
    if (operation == kFarmer)
        return QStringLiteral("Agr");
    if (operation == kHorticulture)
        return QStringLiteral("Hor");
    return QStringLiteral("Com");
}

QDate takeOnPayDate(int taxYear, const QString& paid, const QDate& today)
{
    // The calendar year is compared with the tax year. For tax year 2024, a today of 10 March 2024
    // is kept, while 10 March 2025 or an invalid date gives the period 1 date.
    return today.isValid() && today.year() == taxYear ? today : firstPeriodPayDate(taxYear, paid);
}

TakeOnChoices setdefaults(const TakeOnChoices& base, const QDate& payDate)
{
    TakeOnChoices d = base;
    const bool farm = farmingOperation(d.operation);
    const QString& country = d.country;

    d.sw = farm ? QStringLiteral("W") : QStringLiteral("S");
    d.autopension = farm ? QStringLiteral("Z") : QStringLiteral("Y");
    d.automedaid = farm ? QStringLiteral("Z") : QStringLiteral("Y");
    d.normaltime = farm ? 26 : 22;
    // Follows the normal time set just above: 26 for farming, 22 otherwise.
    d.leavedays = d.normaltime;
    d.wcif = farm ? 1.38 : 1.2;
    d.leavewa = farm ? QStringLiteral("B") : QStringLiteral("W");
    d.hpday = (country == QLatin1String("Zam") || farm) ? 8 : 7.5;
    d.paid = QStringLiteral("M");
    d.timehd = QStringLiteral("D");
    d.otimehd = QStringLiteral("H");
    d.stimehd = QStringLiteral("D");
    d.leavehd = QStringLiteral("D");
    d.autonssa = QStringLiteral("Y");
    d.nssap = QStringLiteral("N");
    d.pense = 0;
    d.pensc = 0;
    d.roundamt = 1;
    d.autofun = farm ? QStringLiteral("Z") : QStringLiteral("N");

    if (country == QLatin1String("Zim")) {
        d.autonec = QStringLiteral("Y");
    } else if (country == QLatin1String("Bot")) {
        d.autonec = QStringLiteral("Z");
    } else if (country == QLatin1String("Zam")) {
        // Must come after the general defaults, because it replaces the rounding of 1 and the WCIF
        // of 1.2 or 1.38, for farms too.
        d.roundamt = 1000;
        d.wcif = 0;
        d.autonec = QStringLiteral("Z");
    }

    // The NSSA percentages of the tax year and the pay month.
    Context& c = ctx();
    // a126nssapcent takes no arguments, so the year, date and switch are lent to it through the
    // context. The three old values are kept because the context may belong to another company or
    // period.
    const int keptYear = c.c2taxyear;
    const QString keptDate = c.c2paydate, keptAuto = c.c2autonssa;
    c.c2taxyear = d.taxYear;
    c.c2paydate = calendarDate(payDate);
    c.c2autonssa = d.autonssa;
    a126nssapcent();
    // The percentages come back in the shared payrun(), which is not restored, so they are copied
    // out here.
    d.nssae = double(payrun().nssaepcent);
    d.nssac = double(payrun().nssacpcent);
    c.c2taxyear = keptYear;
    c.c2paydate = keptDate;
    c.c2autonssa = keptAuto;
    return d;
}

} // namespace qv
