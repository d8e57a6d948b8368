#include "screens/common/paramcontrols.h"

#include "common/paramrec.h"

#include <QComboBox>

namespace qv {

void b86postchgppt(QComboBox* combo)
{
    if (!b86postchgppt(combo ? combo->currentText() : QString()) || !combo) return;
    const int i = combo->findText(QStringLiteral("No"));
    if (i >= 0)
        combo->setCurrentIndex(i);
    else
        combo->setEditText(QStringLiteral("No"));
}

} // namespace qv
