/*
 * Moves a date between the shared context, a picker and an edit, with the date texts in the shared
 * variables as working space.
 */
#include "screens/common/datecontrols.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/sharedvars.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>

namespace qv {

void a162date(QDateEdit* showpicker, QLineEdit* showedit1)
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.datetext2 = showpicker ? shortDateText(showpicker->date()) : QString();
    c.datetext = v.datetext2;
    // A missing picker ends here, with datetext already emptied.
    if (c.datetext.isEmpty()) return;
    a160makelong();
    if (showedit1) {
        showedit1->setText(c.datetext);
        QPalette pal = showedit1->palette();
        pal.setColor(QPalette::Base, c.backcolour);
        showedit1->setPalette(pal);
    }
}

void a163showdtp(QDateEdit* showpicker, QLineEdit* showedit1)
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.datetext2 = c.datetext;
    v.datetext2.replace('-', '/');
    const QDate d = shortTextToDate(v.datetext2);
    // If datetext does not parse, the picker keeps its date, and a162date then overwrites datetext
    // from it.
    if (showpicker && d.isValid()) showpicker->setDate(d);
    a162date(showpicker, showedit1);
}

} // namespace qv
