#pragma once
// The range, folder and option handlers of the report and maintenance screens: the company's period
// position, the chosen period, semester and pay-point ranges and the output folders shown in a
// screen's display edits; the semester box; a file's date and size; the payment-method, base-currency
// and automatic allowance and deduction boxes. The rules are plain functions of texts and numbers
// (the first part of this header); the handlers apply them to the controls the screen hands over
// in a RangeDisplay, set just before the call, and colour display edits with backcolour.
#include "screens/common/controlfields.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace qv {

// ---- rules ------------------------------------------------------------------------------------

// Semester box ("1", "2", "All"): a change keeps those three and turns any other text into "1"; a
// double-click steps "1" -> "2", "All" -> "1" and every other text (also "2") -> "All".
QString semesterOnChange(const QString& text);
QString semesterOnDoubleClick(const QString& text);

// Base currency: the box text of a currency letter (U US$, P Pound, R Rand, B Pula, E Euro, any
// other letter the local currency name) and the letter of a box text (any other text "Y").
QString currencyBoxText(const QString& code, const QString& localCurrency);
QString currencyCodeOf(const QString& boxText);
// The stored letter of a currency letter: itself when the table has it, else "Y".
QString storedCurrencyCode(const QString& code);

// The sign of an operation letter: A "+", S "-", M "*", any other "+".
QString signOf(const QString& insign);

// File sizes: bytes -> megabytes (whole kilobytes, then a decimal division by 1024); the shown text
// " is <size> mb" with the mask "###,##0" above 10 mb and "###,##0.##" otherwise.
double megabytesOf(qint64 bytes);
QString sizeText(double megabytes);

// Payment methods (the fixed table of common/paymethods.h, entry 1 "All" to entry 13 "Cheque"):
// the descriptions a box lists (from entry 1 when "All" is offered, else from entry 2); the code of
// a description ("Bank Transfer" read as "Transfer"; "All" always "A"; unknown "B"); the next
// description of a double-click (after "Cheque" "All"; a text not in the table stays).
QStringList paymentMethodItems(bool withAll);
QString paymentMethodCode(const QString& description, bool withAll);
QString nextPaymentMethod(const QString& text);
// The default method of a payment report: "B" when the company's default (p7flag83) is "C" or "E"
// and the period has no EcoCash payments, or is any other letter and the period has no TxtaCash
// payments; otherwise `current` is kept.
QString reportPaymentMethod(const QString& p7flag83, int ecocashPayments, int txtacashPayments, const QString& current);

// A Yes/No box read back as a switch: "Yes" -> "Y", anything else "N".
QString switchOf(const QString& boxText);

// ---- controls handed over by the screen -----------------------------------------------------

// A display edit or box whose text the handler writes and that it may show or hide.
struct ShownEdit {
    TextField* text = nullptr;
    ShownControl* shown = nullptr;
};
struct ShownBox {
    ListBox* box = nullptr;
    ShownControl* shown = nullptr;
};

struct RangeDisplay {
    ShownEdit showedit1, showedit2, showedit3, showedit4;
    LabelField* showlabel = nullptr;
    LabelField* showlabel2 = nullptr;
    LabelField* showlabel3 = nullptr;
    LabelField* showlabel4 = nullptr;
    ShownBox showcombo, showcombo2, showcombo3, showcombo4;
    GridField* showgrid = nullptr;
    TextField* showdatebox = nullptr;
};

// ---- period and range display ----
void n170showrhs(const RangeDisplay& d);      // tax year, pay updates, period, pay days left
// The same into a screen's four status boxes.
void showStatusBoxes(QLineEdit* taxYear, QLineEdit* updates, QLineEdit* period, QLineEdit* daysLeft);
void n171rhsdate(const RangeDisplay& d);      // the pay date into showdatebox, then n170showrhs
void n160newrange(const RangeDisplay& d);     // fromperiod, toperiod and their pay days (long form)
bool n172showfromto(const RangeDisplay& d);   // all pay points as the range (e09startppt), shown
void n173fromtorange(const RangeDisplay& d);  // fromppt, toppt and their names
void n174showefolder(const RangeDisplay& d);  // output file name, CSV and PDF folders
void n169empboxes(const RangeDisplay& d);     // nothing

// ---- the range and folder dialogs of the report engine ----
// Installed by the report engine; until then an opener says the option is not available
// (kScreenNotBuilt) and changes nothing. Each returns false when the operator cancelled.
struct RangeDialogs {
    std::function<bool()> showperiodrange;   // "Pay Period Range": viewyear, fromperiod, toperiod
    std::function<bool()> showpprange;       // pay-point and employee range
    std::function<bool()> showexfolder;      // "Change Excel Folder": vars().outfilepath
};
RangeDialogs& rangeDialogs();
void n25chgyear(TextField& sender);           // kindletter "G"; period range; year switches; viewyear shown
void n176chgppt(const RangeDisplay& d);       // pay-point range, then n173fromtorange
void n200chgfolder(TextField& sender);        // Excel folder; outfilepath shown

// ---- semester box (showcombo) ----
void n164chgsem(const RangeDisplay& d);
void n165dblsem(const RangeDisplay& d);
void n163chksem(const RangeDisplay& d);

// ---- files and links ----
// The file or folder named in showedit1: showlabel and showedit2 shown with its last-modified date
// and time; hidden when it does not exist.
void n190modified(const RangeDisplay& d);
// filemb and showsize of sizeFile, backupmb of backupfile (a file that cannot be read: 0).
void n310showsizes(const QString& sizeFile, QString& showsize);
// Opens weblink (a web address or a document). The opener can be replaced (tests).
void n75rdweb();
void setWebLinkOpener(std::function<void(const QString&)> opener);

// ---- base currency, sign and payment methods ----
void n320buxused(const RangeDisplay& d);      // currcaption from currcode (unknown: local, "Y")
void n321buxflag(const RangeDisplay& d);      // currcode from showcombo's text
void n333sign(const QString& insign, QString& outsign);
// Fills the box with the payment methods; returns the drop-down count (12 plus the first entry).
int n95loadpmethod(ListBox& pcmb);
void n92paymethod();                          // pmethoddesc -> m1pmethod
void n86chgpmethod(TextField& sender);
void n87dblpmethod(TextField& sender);
void n91whichpmethod();                       // default method of a payment report into m1pmethod

// ---- automatic allowances and deductions of an employee (showcombo..4, showlabel..4) ----
void n181showautos(const RangeDisplay& d);
void n183showautoflags(const RangeDisplay& d);
void n182autoflags(const RangeDisplay& d);
void n185showautodedns(const RangeDisplay& d);
void n186showdedns(const RangeDisplay& d);
void n187autodflags(const RangeDisplay& d);

// ---- one automatic code on a settings screen ----
void n140showauto(const RangeDisplay& d);
void n142showallow(const RangeDisplay& d);
void n141rdallow(const RangeDisplay& d);
void n145showdedn(TextField& sender, const RangeDisplay& d);
void n144rddedn(const RangeDisplay& d);

} // namespace qv
