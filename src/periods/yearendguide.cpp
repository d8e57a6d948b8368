/*
 * Builds the panel of ten steps for recapturing a pay period missing from a tax year. The panel is
 * made afresh on each call from the context's tax year and company code, so its text follows
 * whatever is current at that moment. It only describes the work and starts none of it.
 */
#include "periods/yearendguide.h"

#include "common/context.h"
#include "platform/folders.h"

#include <QDir>

namespace qv {

HelpPanel j33redopayrun()
{
    const Context& c = ctx();
    const QString year = QString::number(c.c2taxyear);
    HelpPanel p;
    p.title = QStringLiteral("Recapture Missing Pay Period");
    p.positions = 10;
    p.width = 710;
    p.top = 4;
    p.left = 520;
    // Positions count from 1 but the arrays from 0, so position 10 fills index 9. Position 0 would
    // wrap to a huge unsigned index; keep to 1 up to p.positions.
    auto at = [&p](int position, const QString& heading, const QString& line) {
        p.headings[size_t(position - 1)] = heading;
        p.lines[size_t(position - 1)] = line;
    };
    at(1, QStringLiteral("Find Missing Period"), QStringLiteral("Check that there is a Summarised Transaction for each Pay Period of ") + year);
    at(2, QString(), QStringLiteral("If a Transaction is missing, you will have to recapture the information for that Period"));
    at(3, QStringLiteral("Re-enter Allowances and Deductions"),
       QStringLiteral("Locate details for payments in that period either from the neatly filed Printouts.")
           + QStringLiteral(" or from the PDF of the Payslips"));
    at(4, QString(), QStringLiteral("Set the Termination Date Known to No for those staff that have since left."));
    at(5, QString(), QStringLiteral("Change the Absent Flag to Yes for those employees that only started after this period"));
    at(6, QString(), QStringLiteral("In Financial Details change the Tax Indicator to Temporary Override ")
                         + QStringLiteral("and enter the PAYE deducted for each Employee"));
    at(7, QStringLiteral("Rerun Payroll Procedure"),
       QStringLiteral("Repeat the Normal Payroll Procedure including Start of Pay, Generation and Pay Update"));
    at(8, QString(), QStringLiteral("Print or Preview Control Totals and Payslips to see they match the originals"));
    at(9, QString(), QStringLiteral("Call up the Transaction Enquiry to confirm that all pay periods are now there"));
    // The folder under this installation's own files folder, written the platform's way.
    const QString folder = QDir::toNativeSeparators(filesFolder() + QLatin1Char('/') + c.c2comp.trimmed() + QLatin1Char('/') + year
                                                    + QStringLiteral("/missing month/Update/"));
    at(10, QStringLiteral("Backup"), QStringLiteral("Backup to ") + folder);
    return p;
}

} // namespace qv
