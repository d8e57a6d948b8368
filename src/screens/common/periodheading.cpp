#include "screens/common/periodheading.h"

#include "common/context.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"

#include <QLineEdit>

namespace qv {

void PeriodHeading::makePeriodHeading(QWidget* screen, int parts)
{
    edtcompany = makeEdit(screen, "edtcompany", true);
    if (parts & CompanyName) edtcompanyname = makeEdit(screen, "edtcompanyname", true);
    edttaxyear = makeEdit(screen, "edttaxyear", true);
    edtupdates = makeEdit(screen, "edtupdates", true);
    edtperiod = makeEdit(screen, "edtperiod", true);
    edtpdaysleft = makeEdit(screen, "edtpdaysleft", true);
    if (parts & PayDate) edtpaydate = makeEdit(screen, "edtpaydate", true);
}

void PeriodHeading::showPeriodHeading() const
{
    const Context& c = ctx();
    if (edtcompanyname) {
        edtcompany->setText(c.c2comp);
        edtcompanyname->setText(c.c2name);
    } else {
        edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    }
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    if (edtpaydate) edtpaydate->setText(c.c2paydate);
}

} // namespace qv
