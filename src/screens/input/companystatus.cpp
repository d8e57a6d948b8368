/*
 * Builds and fills a row of company boxes for a host screen. The host calls build() once its
 * layout exists and show() after that, because the field pointers are null until build() has made
 * the boxes.
 */
#include "screens/input/companystatus.h"

#include "common/context.h"
#include "screens/common/namedwidgets.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace qv {

void CompanyStatus::build(QWidget* parent, QBoxLayout* top)
{
    auto* row = new QHBoxLayout;
    edtcompany = makeEdit(parent, "edtcompany", true);
    edtcompanyname = makeEdit(parent, "edtcompanyname", true);
    edttaxyear = makeEdit(parent, "edttaxyear", true);
    edtperiod = makeEdit(parent, "edtperiod", true);
    edtpaydate = makeEdit(parent, "edtpaydate", true);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edttaxyear, edtperiod, edtpaydate}) row->addWidget(e);
    top->addLayout(row);
}

void CompanyStatus::show() const
{
    // Values are copied from the context at the time of the call, so a change of company or period
    // appears only after another show().
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
}

} // namespace qv
