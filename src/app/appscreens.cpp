#include "app/appscreens.h"
#include "app/batchwiring.h"

#include "app/qvfixcorruptionscr.h"
#include "app/qvfixldatesscr.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportscreens.h"
#include "screens/reports/qvqallbscr.h"
#include "screens/reports/qvqylntranscr.h"
#include "screens/reports/qvexreportscr.h"
#include "screens/reports/qvereportscr.h"
#include "screens/reports/qvqrsetupscr.h"
#include "screens/reports/qvqpmoneyscr.h"
#include "screens/reports/qvytdscr.h"
#include "screens/reports/qvqhtranscr.h"
#include "screens/payroll/payrollscreens.h"
#include "screens/payments/paymentscreens.h"
#include "screens/periods/updatescreens.h"
#include "screens/periods/periodscreens.h"
#include "screens/periods/historyscreens.h"
#include "screens/periods/archivescreens.h"
#include "screens/periods/qvbfwdscr.h"
#include "screens/backup/backupscreens.h"
#include "screens/input/adgenscreens.h"
#include "screens/input/leavescreens.h"
#include "screens/input/loanscreens.h"
#include "screens/input/importscreens.h"
#include "screens/input/storesscr.h"
#include "screens/input/costscreens.h"
#include "screens/input/qvinperiodscr.h"
#include "screens/input/qvinalldedscr.h"
#include "screens/input/stddednscreens.h"
#include "screens/input/currentsheetscr.h"
#include "screens/input/bankfilescr.h"
#include "screens/input/qvinputclientscr.h"
#include "screens/input/qvinuserscr.h"
#include "screens/input/timeclockscr.h"
#include "screens/input/leavefilescr.h"
#include "screens/input/qvinbfwdscr.h"
#include "screens/returns/qveytdreportscr.h"
#include "screens/returns/nssanecscreens.h"
#include "screens/returns/qvqknssascr.h"
#include "screens/returns/qvzimrapayescr.h"
#include "screens/returns/statsscreens.h"
#include "screens/repairs/qvytdcfscr.h"
#include "screens/exports/exportscreens.h"
#include "screens/repairs/recordrepairscreens.h"
#include "screens/exports/qvaccumscr.h"
#include "screens/exports/qvcostacntscr.h"
#include "db/qvdtmscr.h"

namespace qv {

void installAppScreens()
{
    screens().registerScreen(QStringLiteral("TqvfixCorruption"), [](QWidget* parent) -> QDialog* { return new TqvfixCorruption(dm(), parent); });
    screens().registerScreen(QStringLiteral("Tqvfixldates"), [](QWidget* parent) -> QDialog* { return new Tqvfixldates(dm(), parent); });
    installReportScreens();   // the range and folder dialogs of the reports
    installCurrentReportScreens(); // the all allowances, all sundry deductions and cheque listings
    installLoanReportScreens();    // the loan transaction report and re-input file
    installYtdEnquiryScreens(); // the year-to-date totals enquiries
    installPayRunCheckScreens();   // the pay-run check listings (YTD transactions)
    installUserReportScreen();  // the user report runner
    installDefineReportScreen(); // the user report definitions
    installSetupListsScreen();   // the set-up file lists
    installMasterFileScreen();   // the master file reports
    installPayrollScreens();  // pay generation and back pay
    installUpdateScreens();   // the pay update
    installPeriodScreens();   // the pay calendar and the start of a pay period
    installHistoryScreens();  // the reversal of an updated period and the year-end guide
    installArchiveScreens();  // former employees, bulk moves, old years and old totals; archived employees
    installTakeOnScreens();   // the year-to-date take-on screens
    installBackupScreens();   // the backup and restore screens
    installPaymentScreens();  // the transfer layouts and the cash analysis
    installAdgenScreens();    // allowance and deduction generation
    installLeaveScreens();    // leave, medical expenses and gratuity transactions
    installLoanScreens();     // loan capture, journals and the interest run
    installImportScreens();   // the standard import
    installStoresScreens();   // stores, uniform names, subscriptions and arrears
    installCostScreens();     // multiple cost centre entry and the daily costs
    installPeriodFileScreens(); // the period file import
    installAllDedScreens();   // the allowances and deductions file
    installBankFileScreens(); // the bank details and account number files
    installStdDednScreens();  // the standard deductions export and re-import
    installCurrentSheetScreens(); // the excel codes and the current allowances and deductions sheets
    installExportScreens();   // the earnings and deductions files for re-import and the leave-due file
    installClientScreen();    // a client's personal and year-to-date files
    installUserImportScreen(); // the user-defined CSV import
    installTimeClockScreens(); // the time clocks' exports
    installLeaveFileScreens(); // the leave journal, brought-forward and leave-taken files
    installYtdImportScreen(); // the import of year-to-date totals
    installReturnScreens();   // the ZIMRA returns
    installNssaNecScreens();  // the NSSA by-period, P4C and P9 screens and the NEC returns
    installNssaScreens();     // the NSSA returns
    installZimraPayeScreens(); // the amendment and print of ZIMRA's PAYE figures
    installStatsScreens();    // the mining labour return, the levies and the quarterly statistics
    installRepairScreens();   // Compare File Balances
    installRecordRepairScreens();
    installCostAnalysisScreens(); // the cost centre analysis and its journals
    installAccountNumberScreen(); // the ledger accounts of the journals
    installRecommendedReports(); // the recommended reports batch and its month-end routines; earnings allocation
}

} // namespace qv
