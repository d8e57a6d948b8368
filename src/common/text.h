#pragma once
// Text helpers that shape fixed-width keys and report columns (employee numbers five characters
// right-justified with blanks, pay points three, cost centres six, account numbers twelve), the
// check of a chosen import file, the clock-time cut and the choice of the name shown first.
#include "common/runlock.h"

#include <QString>
#include <functional>

namespace qv {

// Every "+" and blank removed, then blanks in front up to `iMaxlength` characters, or the first
// `iMaxlength` characters when longer ("12", 5 -> "   12"; "1 234", 5 -> " 1234").
QString a22rightjustify(const QString& before, int iMaxlength);
// Leading blanks within the first `iMaxlength` positions moved to the end; never longer than the
// text or `iMaxlength` ("   ABCDEFGHIJKL", 12 -> "ABCDEFGHI   ").
QString a23leftjustify(const QString& before, int iMaxlength);
// Every blank removed (a "+" stays), then as a22rightjustify.
QString a24rspacejustify(const QString& before, int iMaxlength);
// Trailing blanks removed; when the text as given was shorter than `iMaxlength`, the missing
// number of blanks appended ("AB", 5 -> "AB   "; "AB  ", 5 -> "AB ").
QString a25rjustblanks(const QString& before, int iMaxlength);

// existflag "Y" when the file outfilepath exists; tells the operator when no file is highlighted
// (outfilename empty) or the file does not exist.
void b01exist();
// timetext8 = the first eight characters of timetext.
void b19times();
// displayname / othername from the name order switch p7flag103 ("S" surname first).
void a169othername(const QString& surname, const QString& firstname);
// Pure form of a169othername: {displayname, othername}.
struct NameOrder {
    QString displayname, othername;
};
NameOrder nameOrder(const QString& p7flag103, const QString& surname, const QString& firstname);

// The text without its trailing blanks (the padding a CHAR column comes back with); leading blanks
// stay, as stored keys keep them. The same text, shared, when it has none.
QString withoutTrailingBlanks(const QString& s);
// The text without trailing white space of any kind (blanks, tabs, line ends).
QString withoutTrailingSpace(const QString& s);
// Asks "Sorry but you cannot choose this option right now. Please try later" (Yes/No). No releases
// the company's major-run lock (through `release`, by default the shared lock release, committed at
// once) and returns true.
bool a21waitmsg(const std::function<void()>& release = releaseMajorRunLock);

inline const QString kHighlightValidFile = QStringLiteral("Please highlight a valid file");
inline const QString kFileDoesNotExist = QStringLiteral("File does not exist. Please click on required file");
inline const QString kCannotChooseNow = QStringLiteral("Sorry but you cannot choose this option right now. Please try later");

} // namespace qv
