#pragma once
// "Summarised US$/ ZWG Transaction Enquiry" (form Tqvqnsttran): one employee's period history of
// the viewed year with the US$ and ZWG amounts side by side, the ZWG ones also as US$ equivalents
// at the period's cross rate, from the enquiry's rows in memory (reports/ytd/nsttranwork.h). QuickRep1
// shows the stored ZWG split, QuickRep2 the converted one (2024 with both semesters). The summary
// shows the totals of the two-currency pass that apply.
#include "reports/engine/engineframe.h"
#include "reports/ytd/nsttranwork.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qv {

struct NstPrintHead {
    QString number, first, surname;
    int year = 0;
};

class NstTranForm : public LayoutForm {
public:
    NstTranForm();
    void open(const std::vector<NstRow>& rows, const NstTotals& t, const NstPrintHead& h);
    const rep::LayoutPtr& layout(bool converted) const { return converted ? QuickRep2 : QuickRep1; }

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// The summary lines of the print as caption/value texts in print order, for the layout and tests:
// only the lines whose rule holds. `converted`: the converted layout's extra lines.
struct NstSummaryLine {
    QString name, caption;
    QStringList texts;
    QString text() const { return (QStringList{caption} + texts).join(QLatin1Char(' ')).trimmed(); }
};
std::vector<NstSummaryLine> nstSummaryLines(const NstTotals& t, bool converted);

} // namespace qv
