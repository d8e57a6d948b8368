/*
 * Turns the screen's report number into the number of the layout that prints it, then runs that
 * layout's opener with the shared context switched to that number. A mapping of 0 is the refusal:
 * a message, false, and the context untouched.
 */
#include "reports/ytd/ytdstdopeners.h"

#include "common/context.h"
#include "platform/dialogs.h"
#include "reports/common/commonrun.h"
#include "reports/period/funeralreports.h"
#include "reports/ytd/ytdnec.h"
#include "reports/ytd/ytdpension.h"
#include "reports/ytd/ytdunion.h"

namespace qv {

int ytdStdLayoutReport(int reportno, const QString& necletter)
{
    switch (reportno) {
    case 88: return 10;
    case 90: return 4;
    case 9:
    case 94: return 14;
    case 91: return 9;
    case 92:
        if (necletter == QLatin1String("S"))
            return 9;
        if (necletter == QLatin1String("B"))
            return 13;
        // "E", "T", a lower-case "s" or the default empty letter all end here, so 92 is then
        // refused.
        return 0;
    case 93: return 93;
    case 96: return 96;
    default: return 0;
    }
}

bool printytdstdreport(const QString& necletter)
{
    Context& c = ctx();
    const int own = c.reportno;
    const int layout = ytdStdLayoutReport(own, necletter);
    if (layout == 0) {
        dialogs().message(notInThisVersionText(own));
        return false;
    }
    // The layout's own number while it runs, the screen's afterwards, whatever happens.
    struct Restore {
        int no;
        ~Restore() { ctx().reportno = no; }
    } restore{own};
    c.reportno = layout;
    // Unlike the number, this stays "P" after the return.
    c.callmode = QStringLiteral("P");
    switch (layout) {
    case 4:
    case 10: return printytdpension();
    case 14: return printytdunion14();
    case 9: return printytdnecstd();
    case 13: return printytdneccon();
    // Only 93 and 96 get here, since 0 has already returned.
    default: return printfuneral();
    }
}

} // namespace qv
