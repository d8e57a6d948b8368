// Range, folder and option handlers.
#include "screens/common/rangehandlers.h"

#include "screens/common/lineeditfield.h"

#include "codes/paypoints.h"
#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paramrec.h"
#include "common/paymethods.h"
#include "common/questrec.h"
#include "common/sharedvars.h"
#include "employees/rangechecks.h"
#include "platform/dialogs.h"
#include "screens/common/screenregistry.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;
const QString kAll = QStringLiteral("All");

bool is(const QString& value, const char* text) { return value == QLatin1String(text); }

// The payment-method table, filled once.
const Context::PayMethod& method(int entry)
{
    Context& c = ctx();
    if (c.pmethodcount == 0)
        n89savepmethods();
    return c.pmethodlist[size_t(entry)];
}
int methodCount()
{
    method(1);
    return ctx().pmethodcount;
}

void setText(const ShownEdit& e, const QString& text)
{
    if (e.text)
        e.text->setText(text);
}
void setText(const ShownEdit& e, int value) { setText(e, QString::number(value)); }
void colour(const ShownEdit& e)
{
    if (e.text)
        e.text->setBackground(ctx().backcolour);
}
void show(const ShownEdit& e, bool visible)
{
    if (e.shown)
        e.shown->setVisible(visible);
}
void focus(const ShownEdit& e)
{
    if (e.text)
        e.text->setFocus();
}
void show(LabelField* l, bool visible)
{
    if (l)
        l->setVisible(visible);
}
void show(const ShownBox& b, bool visible)
{
    if (b.shown)
        b.shown->setVisible(visible);
}
QString boxText(const ShownBox& b) { return b.box ? b.box->text() : QString(); }
void setBoxText(const ShownBox& b, const QString& text)
{
    if (b.box)
        b.box->setText(text);
}

// The pay day of a period in the long date form; "" when the period has none.
QString longPayDay(int period)
{
    Context& c = ctx();
    if (period < 0 || period >= int(c.periodpayday.size()) || c.periodpayday[size_t(period)].isEmpty())
        return QString();
    const QString saved = c.datetext;
    c.datetext = c.periodpayday[size_t(period)];
    QString out;
    try {
        a160makelong();
        out = c.datetext;
    } catch (const ConversionError&) {
    }
    c.datetext = saved;
    return out;
}

void notAvailable() { dialogs().message(kScreenNotBuilt); }

std::function<void(const QString&)>& webOpener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

qint64 fileBytes(const QString& name)
{
    const QFileInfo fi(name);
    return fi.exists() && fi.isFile() && fi.isReadable() ? fi.size() : 0;
}

// The four automatic boxes and labels, in order.
struct AutoSlots {
    const ShownBox* boxes[4];
    LabelField* labels[4];
};
AutoSlots slotsOf(const RangeDisplay& d)
{
    return {{&d.showcombo, &d.showcombo2, &d.showcombo3, &d.showcombo4},
            {d.showlabel, d.showlabel2, d.showlabel3, d.showlabel4}};
}
std::array<int, 4> allowanceCodes()
{
    const Context& c = ctx();
    return {c.autocode1, c.autocode2, c.autocode3, c.autocode4};
}
std::array<int, 4> deductionCodes()
{
    const Context& c = ctx();
    return {c.q1dcode1, c.q1dcode2, c.q1dcode3, c.q1dcode4};
}
std::array<QString*, 4> allowanceSwitches()
{
    Context& c = ctx();
    return {&c.m1auto1, &c.m1auto2, &c.m1housing, &c.m1transport};
}
std::array<QString*, 4> deductionSwitches()
{
    Context& c = ctx();
    return {&c.m1dauto1, &c.m1dauto2, &c.m1dauto3, &c.m1dauto4};
}

// Hides the four, then for each code above 0 shows its label and box, captioned by `caption` when
// the code exists; the boxes in the normal colour.
void showAutos(const RangeDisplay& d, bool inUse, const std::function<void()>& load,
               const std::function<std::array<int, 4>()>& codes, const std::function<QString(int)>& caption)
{
    const AutoSlots s = slotsOf(d);
    for (int i = 0; i < 4; ++i) {
        show(s.labels[i], false);
        show(*s.boxes[i], false);
    }
    if (inUse) {
        load();
        const std::array<int, 4> code = codes();
        for (int i = 0; i < 4; ++i) {
            if (code[size_t(i)] <= 0)
                continue;
            show(s.labels[i], true);
            show(*s.boxes[i], true);
            const QString text = caption(code[size_t(i)]);
            if (!text.isNull() && s.labels[i])
                s.labels[i]->setText(QStringLiteral("Automatic ") + text);
        }
    }
    for (const ShownBox* b : s.boxes)
        if (b->box)
            b->box->setBackground(ctx().backcolour);
}

void showSwitches(const RangeDisplay& d, const std::array<int, 4>& codes, const std::array<QString*, 4>& switches)
{
    e152moremaster();
    const AutoSlots s = slotsOf(d);
    for (const ShownBox* b : s.boxes)
        setBoxText(*b, kNo);
    for (int i = 0; i < 4; ++i)
        if (codes[size_t(i)] > 0)
            setBoxText(*s.boxes[i], is(*switches[size_t(i)], "Y") ? kYes : kNo);
}

void readSwitches(const RangeDisplay& d, const std::array<QString*, 4>& switches)
{
    const AutoSlots s = slotsOf(d);
    for (int i = 0; i < 4; ++i)
        if (s.boxes[i]->box)
            *switches[size_t(i)] = switchOf(s.boxes[i]->box->text());
}

} // namespace

// ---- rules ------------------------------------------------------------------------------------

QString semesterOnChange(const QString& text)
{
    return is(text, "1") || is(text, "2") || text == kAll ? text : QStringLiteral("1");
}

QString semesterOnDoubleClick(const QString& text)
{
    if (is(text, "1"))
        return QStringLiteral("2");
    if (text == kAll)
        return QStringLiteral("1");
    return kAll;
}

namespace {
struct Currency {
    const char* code;
    const char* text;
};
constexpr Currency kCurrencies[] = {{"U", "US$"}, {"P", "Pound"}, {"R", "Rand"}, {"B", "Pula"}, {"E", "Euro"}};
} // namespace

QString currencyBoxText(const QString& code, const QString& localCurrency)
{
    for (const Currency& k : kCurrencies)
        if (code == QLatin1String(k.code))
            return QString::fromLatin1(k.text);
    return localCurrency;
}

QString currencyCodeOf(const QString& boxText)
{
    for (const Currency& k : kCurrencies)
        if (boxText == QLatin1String(k.text))
            return QString::fromLatin1(k.code);
    return kY;
}

QString storedCurrencyCode(const QString& code)
{
    for (const Currency& k : kCurrencies)
        if (code == QLatin1String(k.code))
            return code;
    return kY;
}

QString signOf(const QString& insign)
{
    if (is(insign, "S"))
        return QStringLiteral("-");
    if (is(insign, "M"))
        return QStringLiteral("*");
    return QStringLiteral("+");
}

double megabytesOf(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    return double(bytes / 1024) / 1024.0;
}

QString sizeText(double megabytes)
{
    const QString mask = megabytes > 10 ? QStringLiteral("###,##0") : QStringLiteral("###,##0.##");
    return QStringLiteral(" is ") + formatFloat(megabytes, mask) + QStringLiteral(" mb");
}

QStringList paymentMethodItems(bool withAll)
{
    QStringList out;
    for (int i = withAll ? 1 : 2; i <= methodCount(); ++i)
        out << method(i).name;
    return out;
}

QString paymentMethodCode(const QString& description, bool withAll)
{
    const QString desc = description == QLatin1String("Bank Transfer") ? QStringLiteral("Transfer") : description;
    if (desc == kAll)
        return QStringLiteral("A");
    for (int i = withAll ? 1 : 2; i <= methodCount(); ++i)
        if (method(i).name == desc)
            return method(i).code;
    return QStringLiteral("B");
}

QString nextPaymentMethod(const QString& text)
{
    const int n = methodCount();
    for (int i = 1; i <= n; ++i)
        if (method(i).name == text)
            return method(i == n ? 1 : i + 1).name;
    return text;
}

QString reportPaymentMethod(const QString& p7flag83, int ecocashPayments, int txtacashPayments, const QString& current)
{
    const bool cashOrEco = is(p7flag83, "C") || is(p7flag83, "E");
    if ((cashOrEco && ecocashPayments == 0) || (!cashOrEco && txtacashPayments == 0))
        return QStringLiteral("B");
    return current;
}

QString switchOf(const QString& boxText) { return boxText == kYes ? kY : kN; }

// ---- period and range display ------------------------------------------------------------------

void n170showrhs(const RangeDisplay& d)
{
    const Context& c = ctx();
    setText(d.showedit1, c.c2taxyear);
    setText(d.showedit2, c.updatestext);
    setText(d.showedit3, c.c2period);
    setText(d.showedit4, c.c2pdaysleft);
    for (const ShownEdit* e : {&d.showedit1, &d.showedit2, &d.showedit3, &d.showedit4})
        colour(*e);
}

void n171rhsdate(const RangeDisplay& d)
{
    if (d.showdatebox) {
        d.showdatebox->setText(ctx().c2paydate);
        d.showdatebox->setBackground(ctx().backcolour);
    }
    n170showrhs(d);
}

void n160newrange(const RangeDisplay& d)
{
    const Context& c = ctx();
    setText(d.showedit1, c.fromperiod);
    setText(d.showedit2, c.toperiod);
    setText(d.showedit3, longPayDay(c.fromperiod));
    setText(d.showedit4, longPayDay(c.toperiod));
    for (const ShownEdit* e : {&d.showedit1, &d.showedit2, &d.showedit3, &d.showedit4})
        colour(*e);
}

bool n172showfromto(const RangeDisplay& d)
{
    const bool ok = e09startppt();
    n173fromtorange(d);
    return ok;
}

void showStatusBoxes(QLineEdit* taxYear, QLineEdit* updates, QLineEdit* period, QLineEdit* daysLeft)
{
    LineEditField s1(taxYear), s2(updates), s3(period), s4(daysLeft);
    RangeDisplay status;
    status.showedit1.text = &s1;
    status.showedit2.text = &s2;
    status.showedit3.text = &s3;
    status.showedit4.text = &s4;
    n170showrhs(status);
}

void n173fromtorange(const RangeDisplay& d)
{
    const Context& c = ctx();
    setText(d.showedit1, c.fromppt);
    setText(d.showedit2, c.toppt);
    setText(d.showedit3, c.fromppttext);
    setText(d.showedit4, c.toppttext);
    for (const ShownEdit* e : {&d.showedit1, &d.showedit2, &d.showedit3, &d.showedit4})
        colour(*e);
}

void n174showefolder(const RangeDisplay& d)
{
    const Context& c = ctx();
    setText(d.showedit1, vars().outfilename);
    setText(d.showedit2, c.csvfolder);
    setText(d.showedit3, c.pdffolder);
    for (const ShownEdit* e : {&d.showedit1, &d.showedit2, &d.showedit3})
        colour(*e);
}

void n169empboxes(const RangeDisplay&) {}

// ---- dialogs -------------------------------------------------------------------------------------

RangeDialogs& rangeDialogs()
{
    static RangeDialogs dialogsOfTheEngine;
    return dialogsOfTheEngine;
}

void n25chgyear(TextField& sender)
{
    Context& c = ctx();
    c.kindletter = QStringLiteral("G");
    if (!rangeDialogs().showperiodrange) {
        notAvailable();
        return;
    }
    rangeDialogs().showperiodrange();
    e165whichyear();
    sender.setText(QString::number(c.viewyear));
}

void n176chgppt(const RangeDisplay& d)
{
    if (!rangeDialogs().showpprange) {
        notAvailable();
        return;
    }
    rangeDialogs().showpprange();
    n173fromtorange(d);
}

void n200chgfolder(TextField& sender)
{
    if (!rangeDialogs().showexfolder) {
        notAvailable();
        return;
    }
    rangeDialogs().showexfolder();
    sender.setText(vars().outfilepath);
}

// ---- semester box --------------------------------------------------------------------------------

void n164chgsem(const RangeDisplay& d)
{
    setBoxText(d.showcombo, semesterOnChange(boxText(d.showcombo)));
    n163chksem(d);
}

void n165dblsem(const RangeDisplay& d)
{
    setBoxText(d.showcombo, semesterOnDoubleClick(boxText(d.showcombo)));
    n163chksem(d);
}

void n163chksem(const RangeDisplay& d)
{
    Context& c = ctx();
    if (boxText(d.showcombo) == kAll && is(c.semallok, "N"))
        setBoxText(d.showcombo, QStringLiteral("1"));
    const QString text = boxText(d.showcombo);
    if (text == kAll) {
        c.semchosen = kN;
        c.fromperiod = 0;
        c.toperiod = c.yearupdates;
    } else {
        c.semchosen = kY;
        c.semester = text.toInt();
        if (c.semester == 1) {
            c.fromperiod = c.sem1from;
            c.toperiod = c.sem1to;
        } else {
            c.fromperiod = c.sem2from;
            c.toperiod = c.sem2to;
        }
    }
    if (is(c.semshowrange, "Y"))
        n160newrange(d);
}

// ---- files and links -----------------------------------------------------------------------------

void n190modified(const RangeDisplay& d)
{
    const QString name = d.showedit1.text ? d.showedit1.text->text() : QString();
    const QFileInfo fi(name);
    const bool exists = !name.isEmpty() && fi.exists();
    show(d.showlabel, exists);
    show(d.showedit2, exists);
    if (exists)
        setText(d.showedit2, QLocale().toString(fi.lastModified(), QLocale::ShortFormat));
}

void n310showsizes(const QString& sizeFile, QString& showsize)
{
    Context& c = ctx();
    c.filemb = megabytesOf(fileBytes(sizeFile));
    showsize = sizeText(c.filemb);
    c.showsize = showsize;
    c.backupmb = megabytesOf(fileBytes(c.backupfile));
}

void n75rdweb()
{
    const QString link = ctx().weblink;
    if (link.isEmpty())
        return;
    if (webOpener()) {
        webOpener()(link);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(link));
}

void setWebLinkOpener(std::function<void(const QString&)> opener) { webOpener() = std::move(opener); }

// ---- base currency, sign and payment methods -----------------------------------------------------

void n320buxused(const RangeDisplay& d)
{
    Context& c = ctx();
    c.currcaption = currencyBoxText(c.currcode, c.localcurrency);
    c.currcode = storedCurrencyCode(c.currcode);
    setBoxText(d.showcombo, c.currcaption);
}

void n321buxflag(const RangeDisplay& d) { ctx().currcode = currencyCodeOf(boxText(d.showcombo)); }

void n333sign(const QString& insign, QString& outsign) { outsign = signOf(insign); }

int n95loadpmethod(ListBox& pcmb)
{
    const bool withAll = is(ctx().pmethodall, "Y");
    pcmb.clearItems();
    for (const QString& item : paymentMethodItems(withAll))
        pcmb.addItem(item);
    return 12 + (withAll ? 1 : 2);
}

void n92paymethod()
{
    Context& c = ctx();
    c.m1pmethod = paymentMethodCode(c.pmethoddesc, is(c.pmethodall, "Y"));
}

void n86chgpmethod(TextField& sender)
{
    ctx().pmethoddesc = sender.text();
    n92paymethod();
}

void n87dblpmethod(TextField& sender)
{
    sender.setText(nextPaymentMethod(sender.text()));
    ctx().pmethoddesc = sender.text();
    n92paymethod();
}

void n91whichpmethod()
{
    Context& c = ctx();
    c.c7ppt = QStringLiteral("999");
    c.viewperiod = c.c2period;
    a315readcotots();
    c.m1pmethod = reportPaymentMethod(c.p7flag83, c.c7ecoqty, c.c7textaqty, c.m1pmethod);
}

// ---- automatic allowances and deductions ---------------------------------------------------------

void n181showautos(const RangeDisplay& d)
{
    showAutos(d, is(ctx().p7flag4, "Y"), e62autoparam, allowanceCodes, [](int code) {
        Context& c = ctx();
        c.allowcode = code;
        e88readallow();
        return is(c.foundflag, "Y") ? c.a1short : QString();
    });
}

void n183showautoflags(const RangeDisplay& d) { showSwitches(d, allowanceCodes(), allowanceSwitches()); }

void n182autoflags(const RangeDisplay& d) { readSwitches(d, allowanceSwitches()); }

void n185showautodedns(const RangeDisplay& d)
{
    showAutos(d, is(ctx().p7flag128, "Y"), f370rdquest, deductionCodes, [](int code) {
        Context& c = ctx();
        c.dedncode = code;
        f62read1dedn();
        return is(c.foundflag, "Y") ? c.d1short : QString();
    });
}

// The boxes in use are those of the automatic deduction codes.
void n186showdedns(const RangeDisplay& d) { showSwitches(d, deductionCodes(), deductionSwitches()); }

void n187autodflags(const RangeDisplay& d) { readSwitches(d, deductionSwitches()); }

// ---- one automatic code on a settings screen -----------------------------------------------------

void n140showauto(const RangeDisplay& d)
{
    if (d.showgrid)
        d.showgrid->setVisible(false);
    show(d.showlabel, false);
    for (const ShownEdit* e : {&d.showedit1, &d.showedit2, &d.showedit3})
        show(*e, false);
    if (boxText(d.showcombo) == kYes) {
        if (d.showgrid)
            d.showgrid->setVisible(true);
        show(d.showedit2, true);
        show(d.showedit3, true);
        n142showallow(d);
    }
}

void n142showallow(const RangeDisplay& d)
{
    Context& c = ctx();
    c.a1desc.clear();
    if (c.allowcode > 0)
        n141rdallow(d);
    setText(d.showedit2, c.allowcode);
    setText(d.showedit3, c.a1desc);
    colour(d.showedit2);
    if (!is(c.a1type, "D") && c.allowcode > 0)
        focus(d.showedit1);
}

void n141rdallow(const RangeDisplay& d)
{
    Context& c = ctx();
    e88readallow();
    if (!is(c.foundflag, "Y")) {
        c.allowcode = 0;
        return;
    }
    const bool amount = !is(c.a1type, "D");
    show(d.showlabel, amount);
    show(d.showedit1, amount);
}

void n145showdedn(TextField& sender, const RangeDisplay& d)
{
    Context& c = ctx();
    const bool yes = sender.text() == kYes;
    c.kindletter = yes ? kY : kN;
    const bool showIt = c.dedncode > 0 || yes;
    for (const ShownEdit* e : {&d.showedit1, &d.showedit2, &d.showedit3})
        show(*e, showIt);
    show(d.showlabel, showIt);
    if (!showIt)
        return;
    n144rddedn(d);
    setText(d.showedit2, c.dedncode);
    setText(d.showedit3, c.d1desc);
    colour(d.showedit2);
    focus(c.dedncode > 0 ? d.showedit1 : d.showedit2);
}

void n144rddedn(const RangeDisplay& d)
{
    Context& c = ctx();
    f62read1dedn();
    if (is(c.foundflag, "Y")) {
        show(d.showlabel, true);
        show(d.showedit1, true);
    } else {
        c.dedncode = 0;
    }
}

} // namespace qv
