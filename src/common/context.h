#pragma once
// The company context: the program-wide variables that every screen, report and routine reads.
// It is filled by the start-up loader (a003startup, startup.h) and by the loaders of the company
// record, the parameter record and the settings record; routines read and write it freely.
// Names are the established ones. Texts are "" when not set, dates are "dd/mm/yyyy" texts,
// numbers are int, amounts and rates are double, the date registers are 16-bit unsigned.
#include <QColor>
#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace qv {

struct Context {
    // ---- found mark set by every locate or read routine -------------------------------------
    QString foundflag;

    // ---- company record (QVCOMPANY) --------------------------------------------------------
    QString c2comp, c2name, compheading;
    QString c2paydate, companypaydate;
    QString c2country;                 // "Zim", "Zam", "Bot", "Ken"
    int c2taxyear = 0;
    int c2period = 0, startperiod = 0, payperiodcopy = 0;
    QString c2lastupdate;
    QString c2sw;                      // "S" salaries, else wages
    QString c2timehd, c2otimehd, c2otimehd2, c2stimehd, c2stimehd2, c2leavehd;
    double c2lvepp = 0;
    QString c2sepaids;
    QString c2paid;                    // "M" monthly, "F", "B", "W"
    int c2ytdemp = 0;
    QString c2performname;
    double c2usdrate = 0;
    double c2normaltime = 0;
    QString c2f2, c2f3, c2f4, c2f5, c2f6, c2f7;   // c2f6: "N" (empty read as "N") or a separate allowance run
    int c2f6value = 0;
    // How a separate allowance run taxes its allowance: "N" not in that run (the next ordinary run's
    // forecast takes it up), "X" as a Xmas bonus, anything else (empty read as "Y") as irregular
    // income of the run.
    QString c2sepbonus;
    int c2pdaysleft = 0;
    QString c2showfirst;
    QString c2password, c2superpass;   // as stored (a salted hash, or empty for no password)
    QString c2nec;
    double c2hpday = 0;
    QString c2empltocalc;
    QString c2leavewa;
    QString c2useperform, c2usebase;
    QString c2autonssa, c2autopension, c2autonec, c2automedaid;
    QString c2pensionno, c2pensionno2;
    double c2pense = 0, c2pensc = 0;
    int c2scalea = 0, c2scaleb = 0;
    QString c2nssap;
    bool nssapswitch = false;
    QString c2monthend;
    QString c2necno, c2necno2;
    QString c2nssano;
    double c2wcif = 0, c2wcif2 = 0;
    double c2bfgross = 0, c2bfnet = 0;
    QString c2addr1, c2addr2, c2addr3, c2email, c2phone, c2cell, c2contact, c2zimraclientno, c2coinall;

    // ---- fixed and derived values ------------------------------------------------------------
    QString dateformat = QStringLiteral("dd/mm/yyyy");
    QString longdateformat = QStringLiteral("dd mmmm yyyy");
    QString zwgname = QStringLiteral("ZWG"), usdname = QStringLiteral("US$");
    QString today, timenow;
    int workyear = 0, viewyear = 0, actyear = 0;
    int viewperiod = 0;
    int taxsemester = 1, semester = 1;
    QString taxyeartext, compyear;
    QString currletter;                // period currency letter: "N", "E", "B", "Y", "P", "R" (or "U")
    QString abcletters = QStringLiteral("abcdefghijkl");
    std::array<QString, 201> periodprezig{};   // per-period flags, entry n = period n
    QString releaseno, versiontext, versioncaption;
    std::array<QString, 13> shortmonths{};     // "Jan".."Dec", entry n = month n (b62months)
    std::array<QString, 13> longmonths{};      // "January".."December"
    std::array<int, 13> endmonth{};            // cumulative day number at each month end (b62endmonth)
    QString pendingchanges, empnochanged, dednnstfound, archivefound;
    double workamt = 0;

    // ---- period record of the viewed period (QVCODATES) ------------------------------------
    QString c3endday;
    double periodcrossrate = 0;
    double c3crossrate = 0;
    QString c3finalfds, c3zfinalfds;
    QString c3sem;
    double c3zigrate = 0;

    // ---- date registers and date checks -------------------------------------------------------
    std::uint16_t day1 = 0, month1 = 0, year1 = 0;
    std::uint16_t day2 = 0, month2 = 0, year2 = 0;
    std::uint16_t day3 = 0, month3 = 0, year3 = 0;
    std::uint16_t day4 = 0, month4 = 0, year4 = 0;
    QString datetext;
    int datereg = 1;
    QString daytext, monthtext, yeartext4;
    QString checkdate, datechanged;
    QString comparedate1, comparedate2, savedendday, earlier;
    QString startpaydate;
    QString d3start, d3end, d3birth;   // default dates of a new employee (a16startdob)

    // ---- currency captions ------------------------------------------------------------------
    QString basecurrname, basecurrcode, ratecaption;

    // ---- folders and connection ---------------------------------------------------------------
    QString drive;
    QString filesfolder, compfolder, dbfolder, dbfile;
    QString newfolder, logfolder, backupfolder, outfolder, csvfolder, pdffolder, payslippdffolder;
    QString outfileext, currcaption;
    QString backupactive, backupkind;
    QString compexists, readinitial;
    QString entrytext;

    // ---- access and log-on -----------------------------------------------------------------
    QString accesslevel;               // "Y" full, "E" enquiry, "N" refused, "X" take-on running
    QString logonpass, cleanpass, typedpass;
    QString restoreactive;
    QString progtitle = QStringLiteral("Quorin");

    // ---- upgrade state -------------------------------------------------------------------------
    int dbversion = 0;
    QString dbcheckmode = QStringLiteral("N");
    QString stepok, convertbigrate, convertnewmin, showtaxtables;

    // ---- report request set by the menu before a screen is created -------------------------
    int reportno = 0;
    QString callmode, periodrange, reportswitch, printmode, kindletter, necindustry, netpaykind;
    int exportno = 0;
    QString userreportmode;
    int enquirykind = 0;
    QString calledfrom, bysemester;
    QString fromppt, toppt;
    QString m1number;                  // the current employee's number

    // ---- parameter record (QVPARAM) ---------------------------------------------------------
    QString p7comp;
    int p7period = 0;
    QString p7flag1, p7flag2, p7flag3, p7flag4, p7flag5, p7flag6, p7flag7, p7flag8, p7flag9, p7flag10;
    QString p7flag11, p7flag12, p7flag13, p7flag14, p7flag15, p7flag16, p7flag17, p7flag18, p7flag19, p7flag20;
    QString p7flag21, p7flag22, p7flag23, p7flag24, p7flag25, p7flag26, p7flag27, p7flag28, p7flag29, p7flag30;
    QString p7flag31, p7flag32, p7flag33, p7flag34, p7flag35, p7flag36, p7flag37, p7flag38, p7flag39, p7flag40;
    QString p7flag41, p7flag42, p7flag43, p7flag44, p7flag45, p7flag46, p7flag47, p7flag48, p7flag49, p7flag50;
    QString p7flag51, p7flag52, p7flag53, p7flag54, p7flag55, p7flag56, p7flag57, p7flag58, p7flag59, p7flag60;
    QString p7flag61, p7flag62, p7flag63, p7flag64, p7flag65, p7flag66, p7flag67, p7flag68, p7flag69, p7flag70;
    QString p7flag71, p7flag72, p7flag73, p7flag74, p7flag75, p7flag76, p7flag77, p7flag78, p7flag79, p7flag80;
    QString p7flag81, p7flag82, p7flag83, p7flag84, p7flag85, p7flag86, p7flag87, p7flag88, p7flag89, p7flag90;
    QString p7flag91, p7flag92, p7flag93, p7flag94, p7flag95, p7flag96, p7flag97, p7flag98, p7flag99, p7flag100;
    QString p7flag101, p7flag102, p7flag103, p7flag104, p7flag105, p7flag106, p7flag107, p7flag108, p7flag109, p7flag110;
    QString p7flag111, p7flag112, p7flag113, p7flag114, p7flag115, p7flag116, p7flag117, p7flag118, p7flag119, p7flag120;
    QString p7flag121, p7flag122, p7flag123, p7flag124, p7flag125, p7flag126, p7flag127, p7flag128, p7flag129, p7flag130;
    int p7font = 0;
    QString p7forex;
    int p7acode1 = 0, p7acode2 = 0, p7acode3 = 0, p7acode4 = 0;
    double p7housing = 0, p7transport = 0;
    double p7allamt1 = 0, p7allamt2 = 0, p7allamt3 = 0, p7allamt4 = 0;
    QString p7logo, p7lastendday, p7sector;
    double p7nstamt = 0;
    int p7intdedncode = 0;
    double p7minbank = 0, p7servpcent = 0, p7loanint = 0;
    int p7servmaxyrs = 0, p7grossupcode = 0;
    double p7unionpcent = 0, p7roundamt = 0, p7nstroundamt = 0, p7zrate = 0, p7wcif3 = 0;
    QString p7tpin, p7autofun;
    int p7longaward = 0;
    double p7fune = 0, p7func = 0;
    QString p7stimename, p7funname, p7fundcode;
    QString p7pwda, p7pwdb;            // second password in use / second password (stored form)
    QString p7loanname, storedp7loanname;
    QString p7penname, p7pen2name;
    int p7clifeno = 0;
    QString p7farmname, p7district, p7source;
    int p7dayno = 0;
    QString p7xemail, p7unionname;
    int p7catallow = 0, p7startarr = 0;
    int categorycount = 0;             // number of allowance categories (p7flag119 as a number)
    QString compemail;
    QString salgenread, updateread, answerflag;
    QString loanname, stimeshort, storedp7flag6;
    int autocode1 = 0, autocode2 = 0, autocode3 = 0, autocode4 = 0;
    QString pslipkind;                 // payslip type letter last taken from a pay master row
    // switches of other routines reset by the parameter loader
    QString currentcillswitch;         // tested by the leave routine b105currentcill
    QString datefieldsswitch;          // tested by d06datefields / d10writedates
    QString cellleadingzero;           // leading zero of g27cellnumber
    QString coparamswitch;             // tested by the company-parameter screen
    QString leaveprovision;            // leave-provision choice of the company-flags screen
    // sector switches (a38whichsector)
    bool seccom = false, seccon = false, seceng = false, secmin = false, secfur = false, seclum = false;
    bool sectex = false, sectim = false, sectra = false, secfarm = false, secagr = false, sechor = false;
    bool sectorgroup = false;
    bool farmgrades = false;           // the company's grades are farm grades
    // colours
    QColor backcolour = Qt::white, editcolour = Qt::yellow, highlightcolour = Qt::cyan;
    // amount masks (a35mask)
    QString mask0, mask3opt, mask2opt, mask3, mask3b, mask2to4, mask4opt, amtmask;
    QString showcents, showcents2;
    // revaluation dividers (a39dividers)
    double dividerrate = 1;
    QString dividertext, dividercaption;

    // ---- settings record (QVQUEST) ----------------------------------------------------------
    QString q1comp;
    QString q1seq = QStringLiteral("0");
    QString q1flag1, q1flag2, q1flag3, q1flag4, q1flag5, q1flag6, q1flag7, q1flag8, q1flag9, q1flag10;
    QString q1flag11, q1flag12, q1flag13, q1flag14, q1flag15, q1flag16, q1flag17, q1flag18, q1flag19, q1flag20;
    QString q1flag21, q1flag22, q1flag23, q1flag24, q1flag25, q1flag26, q1flag27, q1flag28, q1flag29, q1flag30;
    QString q1flag31, q1flag32, q1flag33, q1flag34, q1flag35, q1flag36, q1flag37, q1flag38, q1flag39, q1flag40;
    QString q1flag41, q1flag42, q1flag43, q1flag44, q1flag45, q1flag46, q1flag47, q1flag48, q1flag49, q1flag50;
    QString q1flag51, q1flag52, q1flag53, q1flag54, q1flag55, q1flag56, q1flag57, q1flag58, q1flag59, q1flag60;
    QString q1flag61, q1flag62, q1flag63, q1flag64, q1flag65, q1flag66, q1flag67, q1flag71, q1flag72, q1flag73;
    QString q1flag74, q1flag75, q1flag76, q1flag77, q1flag78, q1flag79, q1flag80, q1flag81, q1flag82, q1flag83;
    QString q1flag84, q1flag85, q1flag86, q1flag87, q1flag88, q1flag89, q1flag90, q1flag91, q1flag92, q1flag93;
    QString q1flag94, q1flag95, q1flag96, q1flag97, q1flag98, q1flag99, q1flag100, q1flag101, q1flag102, q1flag103;
    QString q1flag104, q1flag105, q1flag106, q1flag107, q1flag108, q1flag109, q1flag110;
    QString finalfds1, finalfds2, finalfdsusd;   // read from Q1FLAG68 .. Q1FLAG70
    int q1chgdedn = 0;
    QString q1aemail, q1memail;
    double q1greyrate = 0, q1auctionrate = 0, q1uroundamt = 0;
    int q1gcola = 0, q12ndbonus = 0;
    int q1servallowcode = 0, q1servminecode = 0;
    QString q1compmedaid, q1compmedaid2;
    double q1pcntsalary = 0, q1unionbpcent = 0;
    int q1lastrepno = 0;
    double q1zwlmargin = 0;
    QString q1washacnt, q1wcifcode;
    double q1pcentusd = 0;
    QString q1tinnumber;
    int q1lastnumber = 0;
    std::array<QString, 37> reportchoice{};      // entries 1..36 from Q1REP1 .. Q1REP36
    int q1otime1 = 0, q1otime2 = 0;
    int q1dcode1 = 0, q1dcode2 = 0, q1dcode3 = 0, q1dcode4 = 0;
    double q1damt1 = 0, q1damt2 = 0, q1damt3 = 0, q1damt4 = 0;
    double q1maxmedaid = 0;
    int q1maxdeps = 0;
    int q1backmax = 10, q1backcount = 0;
    QString backupfolderused, lastbackupdate, lastbackuptime;
    bool severalusers = false, singleuser = true;
    QString gradeextrausd, gradeusenecrates;
    QString periodmode;

    // ---- pay state used by the loaders -------------------------------------------------------
    int yearupdates = 0;               // pay updates of the tax year (count from QVCNTR)
    int rowperiod = 0;
    QString taxcurrency;

    // ---- services of neighbouring subsystems read by the loaders ----------------------------
    QString lvetype, lvedesc;          // current leave type (d15rdlvetype / d17lvefields)
    int lvemax = 0;
    double lveallow = 0;
    double necunionpcent = 0;          // union percentage of the council read last
    QString medaidcode, medaidname;    // the medical-aid society read (also the first one, f102firstmedaid)
    double pension2ratea = 0, pension2rateb = 0;        // second-pension rates (a338pension2)

    // ---- councils and minimum wages ---------------------------------------------------------
    // The industry council read last (f70readnec / f78necfields), the council list of the reports
    // (entries 1..20), the councils in use (slots 1..5), the gratuity parameters, and the NEC
    // minimum-wage table of the company's sector (positions 1..16) with the values that post a
    // table grade into QVGRADE (f134postgrade).
    QString neccode, necname, neccontact, necphone, necaddr1, necaddr2;
    double necwcif = 0, neccpcent = 0, necepcent = 0, necfixedamt = 0, agrnecpcent = 0;
    QString necfflag, necallcompany, necdedsal, necuseminwage, nechardship, necuserates, neccola, necnstflag;
    double necmaxsal = 0, necmax = 0, necmaxusd = 0, necmaxallows = 0, necminnec = 0, necminnssa = 0;
    int neccolallow = 0, neccolanec = 0, neccolaunion = 0;
    // The NSSA ceiling as the last commercial-sector council read found it and as it left it: a
    // further read converts the same ceiling again instead of converting the converted one.
    double necnssabase = 0, necnssaconverted = 0;
    std::array<QString, 21> neccodes{}, necnames{};
    std::array<double, 21> necwcifs{};
    int necindex = 0, neccount = 0;
    QString manynecs;
    QString necslot1, necslot2, necslot3, necslot4, necslot5;
    QString necslotnst1, necslotnst2, necslotnst3, necslotnst4, necslotnst5;
    double necslotwcif1 = 0, necslotwcif2 = 0, necslotwcif3 = 0, necslotwcif4 = 0, necslotwcif5 = 0;
    int necinuse = 0;
    double companywcif = 0, empwcif = 0;
    QString empnecnst;
    int gratyears = 0;
    double gratbase = 0;
    struct NecWage {
        QString grade;                 // right-justified in six characters; "" ends the table
        double newmin = 0, minwage = 0, hortmin = 0, usdportion = 0, fixedrtgs = 0, lastmineusd = 0;
    };
    std::array<NecWage, 17> necwagetable{};   // positions 1..16
    QString changerates;               // "Y": the loaders post their grades
    bool farmnewrates = false;         // the farm table of 1 June 2025 is in force
    double hortrate = 0;               // horticulture-rate variable emptied with the table
    QString necgradefound;             // f171checknecgrade: "Y" when m1grade is a table grade
    int necgradepos = 0;               // its position (0 when not found)
    // One grade to post (f134postgrade, code in m1grade).
    QString wagegradedesc;
    double wagenewmin = 0, wageminwage = 0, wagehortmin = 0, wageusdportion = 0, wagefixedrtgs = 0;
    double wagelastmineusd = 0, wagertgsportion = 0;

    // ==== members added for the period calendar, pay state, currency and captions ==========
    // (append below this line)

    // ---- period calendar, pay state and currency --------------------------------------------
    // Runs that own the current period (start of period, pay generation, pay update, period
    // reversal) set this while they work; read routines then store their corrections of calendar,
    // company-total and period rows. Reports and enquiries leave stored history as it is.
    bool periodrun = false;
    // viewed year: class switches (arrays indexed from 1: yr2024[1] 2024, yr2024[2] 2025;
    // yr2019to2022[1] 2019-20, [2] 2019-22, [3] 2019, [4] 2020, [5] 2021) and semesters
    bool yr2020on = false, yr2020to2023 = false, yr2022to2023 = false, yr2022to2024 = false;
    std::array<bool, 3> yr2024{};
    std::array<bool, 6> yr2019to2022{};
    bool twosem = false;
    int fromperiod = 0, toperiod = 0;
    int semfrom = 0, semto = 0, sem1from = 0, sem1to = 0, sem2from = 0, sem2to = 0;
    QString semesterchoice = QStringLiteral("N"), lastyearok, fillperiods;
    QString filtertext, yeartext;
    QString fromdatetext, todatetext, firstpaydate, anycurrencyflag;
    int firstperiod = 0, periodcount = 0, ratecount = 0, nofinalperiod = 0, enddayrow = 0;
    int earliestyear = 2100;
    QString yearstart, yearstartdate;
    // period tables of the viewed year (index = period)
    std::array<QString, 201> periodpayday{}, periodpaytext{}, periodpayshort{}, periodendday{};
    std::array<int, 201> periodsemester{}, periodmonth{};
    std::array<int, 13> monthperiod{};
    std::array<int, 101> periodmonthno{}, periodcalmonth{};
    std::array<double, 101> periodrate{}, periodconvrate{};
    std::array<std::array<QString, 101>, 51> yearenddays{};   // rows 2000-2050, columns periods 0-100
    // the viewed period's calendar row (j70readcodates)
    QString c3lastpayrun, c3currency, codatepayday;
    int backperiod = 0;
    double convrate = 1;
    // pay updates (QVCNTR)
    QString updatestext, updatescaption, lastlogpaydate;
    int latestyear = 0, latestperiod = 0, prevyearupdates = 0;
    // currency usage of the viewed year
    std::array<QString, 201> periodcurrency{}, periodusdlrate{}, periodseparate{};
    QString usagesummary, singlecurrency, anyzwgperiod, rangeusage, anyrows, anycotots, codeinusd;
    QString anyconverted, anyflag, finalflag, sem1anyusd, sem2anyusd;
    bool mixedcurrency = false, switchedtousd = false;
    int paydatesem = 1, separatefrom = 0, screenperiod = 0;
    // codes and company-total rows
    QString c7ppt, m1ppt, codekind, allowtype, codeflag;
    int allowcode = 0, dedncode = 0, dedncode2 = 0, dedncode3 = 0, maxallowcode = 0;
    double rowamount = 0;
    int c7bank = 0, transferqty = 0, mobileqty = 0, c7cash = 0, c7ecoqty = 0, c7textaqty = 0;
    int c7nstnobank = 0, usdtransferqty = 0, usdmobileqty = 0;   // the period's US$ transfers by kind
    double c7bfgross = 0, c7bfnet = 0, c7cfgross = 0, c7cfnet = 0, c7nstcfgross = 0, c7nstcfnet = 0;
    double c7zwlcfgross = 0, c7zwlcfnet = 0, c7cashpd = 0, c7compef = 0, c7nssaamt = 0, c7nssauamt = 0;
    double c7auctionrate = 0, c7crossrate = 0;
    int c7nprint = 0, c7bprint = 0, c7uprint = 0;
    int c7nstnoamt = 0, c7nstnogross = 0, c7nstnopaye = 0, c7nstnonet = 0;
    int c7rtnosalary = 0, c7rtnogross = 0, c7rtnopaye = 0, c7rtnonet = 0;
    QString c7usenostra, c7rel, c7starttime, c7endtime, zigused, c7bonusrun, localname;
    int c7pdaysleft = 0;
    QString dualpayslips, rtgap, nstgap, bonusnorate;
    std::array<std::array<char, 200>, 423> allowmoney{}, dednmoney{};   // "X" where no total
    // release stamps
    QString relstamp, anyprezig, oldrelease, payenewrule;
    // pay periods left
    QString taxpaid, cumulativetax, m1otherjob, periodsinyeartext;
    int pdmonth = 0, weekofyear = 0, dayofyear = 0, periodsinyear = 0, monthsinyear = 0;
    // captions
    QString nocaption, idcaption, nssacaption, localcaption, tincaption, countryname, neccaption;
    QString blindcaption, salwagecaption, otunit, stunit, timecaption, timeunit, rateword;
    QString freqcaption, perperiodcaption, leaveunit, amountsnote;
    QString nameorder, namecaption, namefield, sectorname;
    // codes in use and bonus runs
    std::array<int, 421> allowcodes{}, dedncodes{};
    int allowcodecount = 0, dedncodecount = 0;
    std::array<QString, 423> allowused{};
    QString modeflag, listedcodesonly;
    std::array<QString, 422> periodbonusrun{};
    std::array<QString, 201> periodfinalfds{}, periodusdfinal{};
    std::array<int, 201> periodpaymonth{};
    int paydatemonth = 0, firstperiodofmonth = 0, lastnonbonus = 0;

    // ---- tax credits of the viewed year (the credit routine and b175year2024) ----------------
    // Per-period credits of the tax table (over-55, blind, disabled persons); not the annual
    // credits of c19credits, which live in vars().
    double agecredit = 0, blindcredit = 0, disabledcredit = 0;
    // Credits of the year's earlier periods.
    double ageytdcredit = 0, blindytdcredit = 0, disabledytdcredit = 0;
    int prevcalcperiod = 0;            // the month last credited
    // Per calendar month 1..12 of the current employee: allowance amounts in the month ("Y"/"N")
    // and the first period of the month with such amounts in semester 1 and in semester 2.
    std::array<QString, 13> ytdmonth{};
    std::array<int, 13> monthsem1start{}, monthsem2start{};

    // ---- PAYE bands and tax years ------------------------------------------------------------
    // The band set in force (codes/taxyears.h loads it): per band, numbered from 1, the upper
    // limit (0 = the open top band), the width (0 = unlimited), the rate in percent, the tax on
    // the full band, the lower limit and the cumulative tax to the end of the band. The pay run
    // also uses bandtax and bandcumtax as working storage. Amounts are per pay period of the set.
    std::array<double, 12> bandupper{}, bandwidth{}, bandtax{}, bandlower{};
    std::array<double, 11> bandcumtax{};
    std::array<double, 9> bandrate{};
    // The limits of the set: bonuses, severance pay, pension, insurable earnings and the credit
    // (its copies are agecredit, blindcredit and disabledcredit above, and splitcredit).
    double taxfreebonus = 0, bonuslimit2 = 0, bonuslimit3 = 0, taxfreesever = 0, maxsever = 0;
    double maxpension = 0, maxnssa = 0, taxcredit = 0, splitcredit = 0;
    // Pay periods and months of the span over which the 2022 local sets are spread.
    int yearperiods = 0, yearmonths = 0;

    // ---- archive, grid style and payment methods ---------------------------------------------
    QString gridstyle;                 // grid font style text ("Bold Italic")
    struct PayMethod {
        QString name, code;
    };
    std::array<PayMethod, 14> pmethodlist{};   // entries 1..13 (n89savepmethods)
    int pmethodcount = 0;

    // ---- code reads (allowance and deduction codes, pay-point frequencies) -------------------
    QString a1desc, a1short, d1desc, d1short, d1type;
    double a1rate = 0, d1percent = 0;
    // Per allowance code (index = code) as f50readallow loads them; allowtype (above) is the
    // type letter of the current code, allowtypes[] the letter of every code.
    std::array<QString, 423> allowdesc{}, allowshort{}, allowtypes{}, allowusd{};
    std::array<double, 423> allowrate{};
    QString allowtablescomp;           // company whose codes the per-code tables hold
    QString benefitscaption, totalallowcaption, grosscaption, grossbencaption;
    // Pay points whose pay frequency differs from the company's (entries 1..ownfreqcount).
    int ownfreqcount = 0;
    std::array<QString, 101> ownfreqppt{}, ownfreq{};
    QString ownfreqfound, ownfreqcomp;

    // ---- current-employee record and filters -------------------------------------------------
    // The employee loaded last (e52masterfields and its companions), the employee-filter inputs,
    // the employee dates, the employee-number handlers and the employee's currency switches.
    // Already elsewhere in the context: m1number, m1ppt, m1otherjob, m1pmethod, d3birth, d3start,
    // d3end, staffscope, filtertext, dayofyear, anyrows, kindletter, fromppt, toppt.
    QString msgtext;                   // the reason the caller shows when foundflag is "N"
    QString m1name, m1idno, m1first, m1midname, m1inits, m1nickname;
    double m1days = 0, m1nettime = 0, m1rate = 0, m1salary = 0, m1nstsal = 0, m1nstrate = 0;
    QString m1grade;
    double m1net = 0, m1gross = 0, m1stime = 0, m1stamt = 0;
    QString m1cost, m1nec, m1taxind, m1nstpmethod, m1job, m1sex, m1title, m1whyleft, m1blind, m1disabled;
    double m1lrate = 0;
    int m1bank = 0, m1branch = 0, paybank = 0, paybranch = 0;
    QString m1acno, m1acnoxtra, m1acnt, payacnt;
    QString m1pensionno, m1necno, m1nssano, m1medaidno;
    int m1pdeps = 0;
    QString m1minwage, m1housing, m1transport, m1nssafl, m1penfl, m1unionfl;
    double m1baserate = 0;
    QString m1pinno, m1skilled, m1lang, m1status;
    QString m1current, m1exemp, m1absent, jointcurrent;
    QString m1masterman, m1payeename, m1payeefirst, m1masteracnt, payeesurname, m1payeeid;
    double m1pdnow = 0;
    QString m1medaid, medaidkey, m1mscheme, m1nonempcell, m1paynec, m1inhouse;
    double m1nstpcent = 0;
    QString m1whichacnt;
    double m1normaldays = 0;
    QString m1cat;
    double m1baseinzim = 0;
    QString m1editmode, m1tinno;
    QString empfullname, idkey;        // full name (a182fullname); upper-cased ID number key
    QString p6etype, p6visatype, p6longservice, sexname, etypename;
    QString editmark;                  // edit-mode mark written on load (multi-user companies)
    QString anystaff;                  // "Y" when the list looked at holds an employee
    QString editallowed;               // "Y" when the current employee may be changed
    bool editmodeon = false;           // the operator switched edit mode on at this station
    QString searcharchive, archfound;  // look in the archive too / found there
    QString yearletter, taxyearletter; // leaving letter of the current tax year ("" when it has none)
    QString pmethoddesc, pmethodall;   // payment-method caption of m1pmethod; "Y" when "All" is listed
    QString changed, regenflag;        // a change was made / a change that affects pay
    // filters
    QString worktext, lastmasterfilter;
    QString absentmode, showabsent, optionyn;
    QString pptrangeon, emprangeon, pptfieldswitch, allperiods;
    QString recallno;
    // dates record
    QString d3startpension, d3servicedate, d3lastincrease, d3contract, d3promdate, d3lastworked;
    QString d3joinmed, d3stopmed, age65date;
    int empage = 0, empservice = 0;
    int endyr = 0, enddm = 0, startyr = 0, startdm = 0;
    QString dateschanged, dobvalid, willprint, servicetoyearend;
    int enddatefixes = 0;              // end markers corrected by d86startend in this run
    double grademinrate = 0;
    // employee numbers
    QString typedtext, prevnumber, typedfound, newnumber, askednumber, resulttext;
    int periodnow = 0;
    bool partyear = false;
    QString fullyearflag;
    // currency switches of the employee and basic-pay working values
    bool zwgonly = true, anyusd = false, bothmode = false, usdmode = false, mixmode = false, pcentmode = false;
    bool usdcodes = false, bothnosplit = false, farmusd = false, farmzwg = false, greyratepay = false;
    bool pptpcent = false, usdsalflag = false;
    QString p1selectnst;
    double p1pcentsalary = 100;
    double shortqty = 0, netsal = 0, fullsalary = 0;
    // minimum wage of the employee's grade (d80minwage)
    double g1newmin = 0, g1minwage = 0, g1usdportion = 0, g1rtgsportion = 0, g1mining = 0;
    double g1ourmin = 0, g1hortmin = 0, hperate = 0;
    QString g1exclude;
    double usdmin = 0, minwageday = 0, minezwgrate = 0, mineusdrate = 0;
    bool farm2025 = false;             // the farm minimum-wage table of 1 June 2025 is in force

    // ---- pay-master and employee creation ----------------------------------------------------
    // Pay-master rows, the names and payee index, employee creation, archived employees, and the
    // first records and pay-point range that a new employee and the report screens start from.
    // Already elsewhere: m1* (current-employee record), endyr/enddm/startyr/startdm, pptrangeon,
    // emprangeon, pptfieldswitch, absentmode, anystaff, msgtext, worktext, typedtext, resulttext,
    // prevnumber, searcharchive, archfound, yearletter, vars().displayname/othername/firstemp/lastemp.
    QString pmfirst, pmcost, pmgrade;  // first name, cost centre, grade for pay-master and ID rows
    QString oldppt, oldgrade;          // pay point before a move; grade carried over by the move
    QString fullnametext, longidno;    // name work text; ID number as typed on the take-on screens
    QString pptlistfirst, pptlistlast; // first and last pay point of the company's whole list
    QString rangefirstemp, rangelastemp, firstempname, lastempname;
    QString navdirection;              // "Y" next, "N" prior
    QString dupsdone;                  // "Y" when the duplicate removal worked through its file
    int dupsdeleted = 0;               // pay-master rows the duplicate removal deleted
    QString screenstart;               // "Y" while an employee screen opens without an employee
    QString namepart1, namepart2, namepart3, namepart4;
    int namepos = 0;                   // reading position of a184nextname in fullnametext (0-based)
    QString indexkey;                  // five-character payee key
    int seqno = 0, reccount = 0;
    QString cellno, jointcell, idindexok;
    double bankamt = 0;
    QString medmember, paymedaid, deductfun;
    int firstbank = 0, firstbranch = 0;
    QString anycurrtran, anyoldtran, lasttrandate, earlierflag;
    int lastupdyear = 0, lastupdperiod = 0;
    QString fromppttext, toppttext, usdflag, firstppt, lastppt;
    int pptcount = 0;
    QString firstpptdesc, firstcost, firstcostdesc, costfound, firstgrade, firstgradedesc;
    double firstrate = 0;              // the first grade's minimum (per unit when held as salaries)

    // ---- allowance, deduction and built-in codes ----------------------------------------------
    // The current allowance code (e89allowfields, written by f94newallow), the current deduction
    // code (f63ldednfields, written by c33writededn), the per-code tables of the loads and the
    // back-pay pairs. Already elsewhere: allowcode, dedncode, a1desc, a1short, d1desc, d1short,
    // d1type, d1percent, usdflag, allowtype (= a1type as read), codeflag, allowshort[], allowusd[],
    // allowrate[], allowtypes[] (the loaded type of every code), allowused[], lvetype, lvedesc,
    // lvemax, lveallow.
    QString a1type, a1reg, regflag, clearflag, xmasflag, mayflag, useforrate, graderate;
    QString grossupflag, necflag, bentype, a1lvetype, regcaption, clearcaption, typecaption;
    double usdpcent = 0, a1bigrate = 0;
    int a1backpaycode = 0;
    int backpaybase = 0;               // ordinary code whose back-pay code f99newballow writes
    std::array<QString, 423> allowcodetext{}, allowtype2{}, allowreg{}, allowclear{};
    std::array<QString, 423> allowuseforrate{}, allowmayflag{}, allowgraderate{}, allowlvetype{}, allownecflag{};
    std::array<double, 423> allowusdpcent{};
    // Back-pay pairs (ordinary code, back-pay code) in slots 1..backpaycount: two for each of the
    // codes 1-219 at most, so every pair has a slot.
    std::array<int, 439> backpayfrom{}, backpayto{};
    int backpaycount = 0;
    int servbackpaycode = 0;           // back-pay code of the service allowance
    int allowrowcount = 0;             // 1 when f93firstallow found a usable code, else 0
    QString d1clear, dedntypecaption, d6desc, dednchoice;   // dednchoice: the code padded to 10
    int d1backdedn = 0, d1usdbackdedn = 0;
    int dednrowcount = 0, dcomprowcount = 0;   // f96firstdedn / f97firstdcomp: 1 when any row
    // Per deduction code 0..420; loan codes 501-549 keep their US$ flag at code - 290.
    std::array<QString, 423> dedncodetext{}, dednshort{}, dedntype{}, dednusd{};
    std::array<QString, 423> dedndesc{};   // the code's description (D1DESC), loans at code - 290 too
    std::array<double, 423> dednpercent{};
    // Back-deduction pairs (code, back-pay code) in slots 1..backdedncount: two for each of the
    // codes 1-199 at most.
    std::array<int, 401> backdednfrom{}, backdednto{};
    int backdedncount = 0;
    // Stored US$ flags of every allowance and deduction code (f55storeusdflags).
    QMap<int, QString> allowusdflags, dednusdflags;

    // ---- pay points, cost centres, banks, medical aid, ledger -------------------------------
    // The pay-point table (e00readppts): entries 1..pptcount are the company's pay points other
    // than "999" in key order, entry pptcount + 1 the totals entry "999"; at most kMaxPptEntries
    // entries in all. The totals columns are added by e03pptflag and written back by e04updateppt.
    // Already elsewhere: fromppt, toppt, fromppttext, toppttext, firstppt, lastppt, pptlistfirst,
    // pptlistlast, pptcount, ownfreq*, c7ppt, m1ppt, m1cost, m1grade, m1cat, m1bank, m1branch,
    // m1acno, m1acnt, m1acnoxtra, m1mscheme, medaidcode, medaidname, firstbank, firstbranch,
    // willprint, g1newmin and the other minimum-wage grade values, firstcost and firstgrade.
    static constexpr int kMaxPptEntries = 200;
    struct PptEntry {
        QString pptcode;
        int pptbank = 0, pptbranch = 0;
        QString pptbankacnt, pptautocill, pptselectnst;
        QString pptsortcode;           // five-digit sort code of the paying branch (d400pptsortcode)
        double pptpcent = 100;
        QString pptprinted = QStringLiteral("N");
        int staffcount = 0, repamt2count = 0, pptytdstaff = 0;
        long double sum0 = 0, sum1 = 0, acntsum1 = 0, acntsum2 = 0;
        std::array<long double, 9> loansum{};   // loansum1..loansum8 in entries 1..8
    };
    std::array<PptEntry, kMaxPptEntries + 1> ppttable{};   // entries 1..pptcount + 1
    // pctpptflag: "Y" when the last load of the pay points (e00readppts) found one whose US$ share
    // is above 0 and below 100 in a company paying both currencies with a split US$ salary; only
    // then do the currency switches (e162anynostra) take the employee's pay point's share.
    QString pctpptflag, onepayppt, netovertime;
    int listindex = 0, pptindex = 0, pptslot = 0;
    QString pptdescread, pptdescshown;   // pptshortname lives with the report captions (vars())
    double pptpcentread = 100;
    int companybank = 0, companybranch = 0;   // the company's own account (QVCOBANK)
    QString companyacnt;
    // report work values handed to e03pptflag by the report runs
    double repbtotal1 = 0, repbtotal2 = 0;
    long double workamt2 = 0, workamt3 = 0, workamt4 = 0, workamt5 = 0;
    long double workamt6 = 0, workamt7 = 0, workamt8 = 0, workamt9 = 0;
    // the current pay point (f120readppt)
    QString p1nssano, p1autocill, p1netovertime;
    // cost centres and departments
    QString costdesc, costdescname, deptcode, deptdesc, firstdept, firstdeptdesc;
    double c1cbudg = 0, c1mbudg = 0, c1ybudg = 0;
    QString c1unit, c1nosplit, c1task, c1ppt;
    int c1allow = 0;
    static constexpr int kMaxCostCentres = 500;
    int costcount = 0, printcount = 0;
    std::array<QString, kMaxCostCentres + 1> costcodes{}, costdescs{}, costnosplits{}, costtasks{};
    std::array<double, kMaxCostCentres + 1> costrates{};
    // banks and branches
    QString bankname, bankrecid, banksortlength, bankbic, bankqacnt, bankno, banksortcode;
    int banksortlen = 0;
    QString branchname, branchsendid, branchsortcode, branchacnt, branchlongacnt, branchno;
    QString branchcode3, sortprefix, bankprintflag;
    static constexpr int kMaxBankCode = 150;
    std::array<QString, kMaxBankCode + 1> banknumbers{};
    std::array<std::array<QString, kMaxBankCode + 1>, kMaxBankCode + 1> branchsortcodes{};
    int bankcount = 0;
    QString bankloadstate;
    // medical-aid societies and schemes (medaidcode and medaidname above)
    QString medaidphone, medaidusd, schemedesc, schemecurr, medaidinuse;
    double schemeself = 0, schemespouse = 0, schemekids = 0, schemedeps = 0;
    double schemecself = 0, schemecspouse = 0, schemeckids = 0, schemecdeps = 0;
    QString firstmedaid, firstmedaidname, medaid2, medaid2name, medaid3, medaid3name, medaid4, medaid4name;
    int m5period = 0;                  // period and reference of the medical expense being captured
    QString m5refer;
    double m2medaide = 0, m2medaidc = 0, m2medaiddep = 0, m2nstmedaide = 0, m2nstmedaidc = 0, m2umedaiddep = 0;
    // ledger accounts and bank account numbers
    QString acntno, acntdesc, acnotext, acnokey, acncombined, a2desc, a2acnt, a2each;
    int bankformat = 0;
    // grades (f129locategrade, f130readgrade); a council grade is one of the loaded council wage
    // table's codes (necwagetable below)
    QString g1desc, g1minflag, gradedescshown;   // necgradefound: with the councils above
    double g1nece = 0, g1necc = 0, g1lastmineusd = 0, g1gcolaamt = 0, g1fixedrtgs = 0, g1bonusrate = 0;
    double g1necminimum = 0, g1minwage2 = 0, gradezwgequiv = 0, gradeusdmin = 0;
    // ---- indexes, code descriptions, photos, range checks, last transactions ---------------
    // ID-number and bank-account indexes (QVIDNUMBER, QVBANKACNO) and the bank record identifier.
    // Already elsewhere: m1idno, idkey, longidno, seqno, askednumber, kindletter, vars().displayname.
    QString oldidno, idvalid, iddup, idfirstman, idsecondman, idownrow;
    QString idfirstmanend;             // end date of employee idfirstman (d36findfirstman)
    int freeseq = 0, lastseq = 0;
    int iddash = 0;                    // 1: printed ID numbers carry a dash after two characters
    QString oldacno, acnoexists, acnook;   // acnokey: with the ledger accounts above
    QString recidtext, recidshort, recid9;
    // code descriptions: code fields and the texts the screens show
    QString taxindname, taxindname2, nsttaxind, skillname, p6mstat, mstatname;
    QString p6flag1, empcountryname, residentyn, langname, kincode, kintext, pslipname, reasontext;
    QString casesurname, casefirst, casethird, p6exemployer;
    // photos and logo
    QString photokind, photofolder, photosubfolder, photofield, photocaption, photopath;
    QString p6photo, p6photoname, p6dlcopy, p6ppcopy, p6idcopy;
    // range checks, joint accounts and the automatic switches of the current employee
    QString jointname, jointsurname, jointfirst, jointmasterman, jointabsent, jointpmethod;
    QString jointppt, jointcost;
    int jointbank = 0, jointbranch = 0;
    QString m1auto1, m1auto2, m1auto3, m1auto4, m1dauto1, m1dauto2, m1dauto3, m1dauto4;
    // last transaction dates and end-date checks ("Paid From" caption: vars().paidfromcaption)
    QString firsttrandate, trandate, anytran, periodstartday, endok, enteredend, lastworkedok;
    QString needsnssa = QStringLiteral("N");
    int lastyear = 0, lastperiod = 0, lastmonth = 0, maxyear = 0;

    // ---- employee lists, edit mode, personal fields, report work rows ----------------------
    // Cost-centre and medical-aid member lists, the station's edit-mode switches, the personal
    // fields of the current employee and the report work values that the row writer stores.
    // Already elsewhere: medaidcode, medaidkey, reccount, willprint, cellno, editmark, editallowed,
    // editmodeon, p6etype, p6visatype, sexname, etypename, p6mstat, mstatname, p6flag1, kincode,
    // empcountryname, reasontext, p6exemployer, p6photo, vars().repamt1..20 and vars().repsum0..7.
    int tbacount = 0;                  // placeholder medical-aid numbers handed out in the run
    QString mspostfailed;              // "Y" when a medical-aid number could not be listed
    bool editmodeoff = true;           // the company is used by one station ("Multi User" not "Y")
    bool editmodeneeded = false;       // the company is used by several stations
    QString p6whatsapp, p6bemail, p6addr1, p6addr2, p6addr3, p6spouse, p6reason, p6reasonb;
    QString p6lifeinsno, p6musha, p6birthplace, p6ldate, p6lexpiry, p6email, p6longemail;
    QString p6exjobfrom, p6exjobto, p6kin;
    int p6kids = 0;
    QString oldcell, newcell;          // cell number before and after normalisation
    double firstsalary = 0;            // the employee's first recorded salary
    QString repcounted, repprint;      // counted in the totals although not selected; print mark
    // pptslot (the pay-point totals entry of the last row, 0: not added), repbtotal1 and
    // repbtotal2 live with the pay points above
    double repalt12 = 0;
    double repcol1 = 0, repcol2 = 0, repcol3 = 0, repcol4 = 0, repcol5 = 0, repcol6 = 0;
    double repcol7 = 0, repcol8 = 0, repcol9 = 0, repcol10 = 0, repcol11 = 0, repcol12 = 0;
    QList<double> repvalues;           // column values of reports 11 and 12
    int repvaluecount = 0;
    QString reptext1, reptext2, reptext3, reptext4, reptext5;
    QString payfilekind, payeecell;   // branchsortcode: with the banks above
    QString empsortcode;              // five-digit sort code of m1bank / m1branch (f277sortcode)

    // ---- ranges, sub-records, removal ---------------------------------------------------------
    // The semester choice of the report screens, the base-currency box, file sizes and web links,
    // the employee remembered while one of its sub-record screens is open, and employee removal.
    // Already elsewhere: semester, sem1from .. sem2to, fromperiod, toperiod, yearupdates,
    // periodpayday, updatestext, fromppt, toppt, fromppttext, toppttext, csvfolder, pdffolder,
    // currcaption, kindletter, autocode1..4 (p7acode1..4), q1dcode1..4, m1auto1, m1auto2,
    // m1housing, m1transport, m1dauto1..4, pmethodlist, pmethoddesc, pmethodall, anytran,
    // anystaff, calledfrom (the route a screen was opened by: "T" from a sub-record opener),
    // vars().outfilename and vars().outfilepath.
    QString semchosen;                 // "Y" semester 1 or 2 chosen, "N" "All"
    QString semallok;                  // "N": the screen does not offer "All"
    QString semshowrange;              // "Y": show the chosen range at once
    QString currcode;                  // base (salary) currency letter: "U", "P", "R", "B", "E", "Y"
    QString localcurrency = QStringLiteral("ZWG");   // name of the local currency
    QString backupfile, showsize;      // file measured beside the chosen one; " is 1.5 mb"
    double filemb = 0, backupmb = 0;   // sizes in megabytes
    QString weblink;                   // web address or document to open
    QString savedemp, savedppt;        // employee remembered while a sub-record screen is open
    QString newempno;                  // employee number written by the renumber helpers
    QString outfiletitle;              // report file title before its date stamp and extension
    QString holdoutput;                // "Y": the report's output is held for a later step

    // ---- shared control behaviour ------------------------------------------------------------
    // The state that the shared control handlers and the sort boxes of the screens hand to each
    // other (screens/common/controlhandlers.h, sortorders.h). Lists are numbered from 1; element 0
    // is not used. Already elsewhere: entrytext, changed, regenflag, resulttext, kintext, kincode,
    // idvalid, iddup, tbacount, editcolour, backcolour, highlightcolour, onepayppt, p7flag103,
    // q1flag16, q1flag21, q1flag101, p7flag74, p7font, editallowed, anystaff, reccount.
    QString boxtext;                   // text a Yes/No handler just left in its box
    QString validamount;               // "Y"/"N": the last amount edit read
    int intvalue = 0;                  // value of the last changed integer edit
    std::array<QString, 101> choicelist{}, fieldlist{}, indexlist{};   // captions, texts, index fields
    int choiceno = 0, fieldno = 0, listcount = 0, choicecount = 0;
    QString listtype;                  // kind of employee list: "I", "V", "F", "P", "Q", "T"
    QString sortcode;                  // the order letter stored or read
    QString sorttablename;             // component whose index fields the sort box sets

    // ---- menu request variables -------------------------------------------------------------
    // Set by the main menu before it creates an item's screen, and by the menu's own frame.
    int optionno = 0;                  // option counted in the use statistics (QVUSAGE)
    int menutag = 0;                   // tag of the item that started the current screen
    int screenmode = 0;                // mode of the reverse-transaction screen
    QString ytdpayslips, specificemps, extractflag, ytdallowflag, ytdexportflag;
    QString multmode, compositeflag, totalsbycompany, historymode, usdmedaid, bfwdmode;
    QString m1pmethod, paymethodname, banklayout;   // standard bank-transfer layout request
    QString backupmode, backupdone, paygendone, updatedone, trancfound, showfound, staffscope;
    QString contactsclosed, reminderhidden, logofile;

    // ---- stores, uniforms, parameter switches -----------------------------------------------
    // Stores items (QVSTCODE) and the current employee's quantities (QVSTORE): the item read last,
    // the item list by position 1..50 (entry 0 unused), the quantities with their amounts and total.
    QString s4item, s4desc, s4abbrev;
    double s4cost = 0, s4sell = 0;
    std::array<QString, 51> storeitemdesc{}, storeitemabbrev{};
    std::array<double, 51> storeitemsell{};
    // choicelist and listcount (the shared choice list: the stores item list puts its texts in
    // 1..50 and the count of items with a description in listcount) are with the sort orders above
    std::array<double, 51> storeqty{}, storeamt{};
    double storesvalue = 0;
    QString storesallmode = QStringLiteral("N");   // "Y" while a stores report walks every employee
    int storepos = 0;                        // the position valued by f160storesamt
    QString firstitemflag, firstitemcode, firstitemdesc;
    int storesbeyond = 0;                    // items past the fiftieth at the last load (not usable)
    // Uniform sizes (QVUSIZE): the row that j80usizes writes.
    int u2item = 0, u2size = 0;
    QString u2desc, u2sdesc;
    // Company parameters screen: values as loaded, the logo picture's full path.
    QString pslipatload, showidatload, loannameatload, logopath;
    // pslipname (the payslip kind shown for p7flag68) is with the code descriptions above

    // ---- grades and categories ---------------------------------------------------------------
    // The grade list of the pay runs (f136numgrades): position n is gradelist[n - 1], gradecount
    // entries, in the table's key order; columns four and five are the working amounts of the list
    // (the previous and the in-force minimum, per hour and scaled on farms). The result of a list
    // look-up (f137findgrade), and the category read last (f290locatecat: m1grade, m1cat, name and
    // the amounts for 0 to 6 days absent).
    struct GradeListEntry {
        QString code, name;
        double nece = 0, newmin = 0, minwage = 0, column4 = 0, column5 = 0;
    };
    std::vector<GradeListEntry> gradelist;
    int gradecount = 0, gradeposition = 0;
    double gradediffvalue = 0;
    QString c11desc;
    double c11day0 = 0, c11day1 = 0, c11day2 = 0, c11day3 = 0, c11day4 = 0, c11day5 = 0, c11day6 = 0;
};

// The context in use.
// The context of the current company session (common/session.h).
Context& ctx();
// Starts the current session's context afresh (tests; a new company start does not need it).
void resetContext();   // also resets vars(), sqlvars() and worklistvars()

// Access by a name built at run time ("p7flag" + n). Returns nullptr for an unknown name.
QString* contextText(const QString& name);
int* contextInteger(const QString& name);
double* contextNumber(const QString& name);

} // namespace qv
