#pragma once
// Number texts that never depend on the machine's locale ("." decimal point, "," thousands
// separator), amount entry as the operator types it, and the field readers of import lines.
#include <QString>
#include <optional>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Number texts
// ---------------------------------------------------------------------------------------------

// The value through a display mask of the kind the screens and reports use: "#,##0.00",
// "########0.##", "$#,##0.00", "0.000". '0' is a digit that is always shown, '#' a digit shown
// when needed, the first '.' the decimal point, a ',' in the whole part turns on thousands
// separators; other characters (and texts in quotes) are copied. Up to three sections split by
// ';' (positive;negative;zero). Rounding is half away from zero on the value's 18-digit decimal
// form. A value that rounds to zero has no minus sign.
QString formatFloat(long double value, const QString& mask);
// The same text always made from the value's 18-digit decimal form (formatFloat takes a shorter
// way in integers for 0 and 1 <= |value| < 10^15; both give the same text for every value).
QString formatFloatGeneral(long double value, const QString& mask);

// The value in general form with up to `precision` significant digits: fixed notation when the
// whole part has at most `precision` digits and the value is at least 0.00001, otherwise
// scientific ("1E18", "1.5E-7"). Trailing zeros and a trailing point are dropped.
QString floatToStrGeneral(long double value, int precision = 15);

// Reads a decimal text: optional blanks, an optional sign, digits with at most one '.', an optional
// exponent ("E5", "e-3"), optional blanks. At least one digit. Empty when the text is not a number.
std::optional<long double> textToFloat(const QString& text);
// Reads a whole number: optional blanks, an optional sign, decimal digits, optional blanks, within
// the 32-bit range. Empty when the text is not one.
std::optional<int> textToInt(const QString& text);

// Thrown when a routine must read a part of a text as a number and cannot (date parts, clock
// times). what()/message() read like "'ab' is not a valid integer value".
class ConversionError : public std::exception {
public:
    explicit ConversionError(const QString& message) : message_(message), utf8_(message.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
// The value of a whole-number text, or ConversionError.
int strToInt(const QString& text);
// The value of a decimal text, or ConversionError.
long double strToFloat(const QString& text);

// ---------------------------------------------------------------------------------------------
// Amount entry
// ---------------------------------------------------------------------------------------------

// What c10value makes of an amount text (the core of amount entry, without program-wide state).
struct AmountText {
    long double value = 0;
    QString formatted;   // "1,234.50"; emptied when it would read "0.00" or "0"
    bool ok = true;
};
// Reads an amount text with `decimals` decimals (2, 3 or 4; any other number counts as 3):
// "," and blanks are dropped, a "-" anywhere makes it negative, surplus decimals are cut off.
AmountText readAmountText(const QString& text, int decimals, bool showcents);

// Checks an entered amount and reads it (c01formatamt): `after` the display text, `value` the
// amount, `good` "Y" or "N". Uses and sets amttext, amtok, decimals, amtvalue, amtformatted and
// reads showcents of the context. Shows "Invalid Amount - too many points" or the entered text
// followed by "is an invalid amount ".
void c01formatamt(const QString& before, QString& after, long double& value, QString& good, int decshow);
// Reads amttext into amtvalue and amtformatted with `decimals` decimals; amtok "N" when it is not a number.
void c10value();
// Rejects amttext when it holds more than one point or a sign after its first character.
void z05checknumber();
// Removes every "," and blank from amttext.
void c05editamt();
// Display texts carry decimals from now on.
void c20showamt();
// Asks whether to save changes when madechange is "Y"; foundflag "Y" for Yes. madechange becomes "N".
void c09madechg();

// ---- conversions at the run rate (runrate 0 counts as 1) ----
long double c02dropcents(long double withcents);   // whole units, cents dropped
long double c03roundamt(long double withcents);    // whole units, rounded
long double c07multdiv(long double withcents);     // converted at the run rate and rounded to cents

// ---------------------------------------------------------------------------------------------
// Import-line field readers (they consume vars().importline from the front)
// ---------------------------------------------------------------------------------------------

// Takes the text before the first `sep` off `line` with its separator, trimmed and without double
// quotes. When `line` holds no separator the result is empty and `line` stays as it is.
QString takeField(QString& line, QChar sep);
// The whole number of a field: only "0"-"9", "+", "-" and backspace are kept; 0 when empty or not a number.
int fieldToInt(const QString& field);

void c12field(QString& after);                    // next field up to fieldsep ("," or a blank)
void c13field(QString& after);                    // next field up to ";"
void c11int(QString& before, int& value);         // next field as a whole number
void c15integer(int& value);                      // next field as a whole number, 0 when empty
void c17convertinteger();                         // intresult = intfield as a whole number
void c14amt(QString& before, long double& value); // next field as an amount; sets fieldnumeric
void c16lastamt(const QString& before, long double& value);   // the amount at the start of importline
void c26rdascii(int iPosn, int iWidth, QString& sAmt3);       // fixed-width field, right-justified
void c27rdtime(int iPosn, int iWidth);            // hours and minutes into clockhours (may throw ConversionError)

// Messages of this topic.
inline const QString kTooManyPoints = QStringLiteral("Invalid Amount - too many points");
inline const QString kInvalidAmount = QStringLiteral("is an invalid amount ");
inline const QString kSaveChanges = QStringLiteral("Do you want to save the changes you made? ");
inline const QString kNewAmountTooHigh = QStringLiteral("New Amount too high - press Escape to Quit program");

} // namespace qv
