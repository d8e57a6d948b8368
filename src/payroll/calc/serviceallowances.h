#pragma once
// Allowances that follow from the employee's years of service or from his council's rules: the
// service allowance (a percentage of basic pay by years, posted into the earnings slots), the
// farm service allowance, the gratuity and the long-service award (left in payemp() for the
// caller to post) and the cost-of-living total.
//
// Inputs: empservice and the employee's dates (d05readdates), m1nec, m1salary, m1rate, m1nstsal,
// m1nstrate, netsal, the company's sector switches (secmin, secfur, secagr), c2sw, c2paid,
// c2normaltime, c3crossrate, p7flag20, p7servpcent, p7servmaxyrs, p7flag46, p7flag122, p7nstamt,
// q1servallowcode, q1flag25, q1flag57, the employee's currency switches (zwgonly, usdmode,
// bothmode, pcentmode), the grade's minimums (g1necminimum; gradezwgequiv and gradeusdmin: the
// grade minimum in ZWG and in US$), the council's COLA values (neccola, neccolallow), the
// allowance code in hand (allowcode) with its US$ flag (allowusd), payemp().lineusdflag and
// payrun().gratmode. Results: payemp() servbase, servallow, gratbase, usdgratbase, gratyears,
// workpcent, gratuity, usdgratuity, lsaward, colaamt; payrun().yesflag and lscaption.
#include <QString>

namespace qv {

// servallow by the company's percentage per year (p7flag20 "Y" or "B", years capped at
// p7servmaxyrs, which lowers empservice too) or by the scale of completed years; then posted.
void d173service();
// servallow := m1salary x (empservice + 2) / 100 after more than 7 years; then posted.
void d176farmservice();
// cents(servallow) as the service-allowance line (q1servallowcode, quantity 0) when above 0.
void d177servallow();
// yesflag "N", empservice and the gratuity 0, the dates read, then d70gratuity.
void d69calcgratuity();
// The gratuity of the current employee for the allowance code in hand (allowcode).
void d70gratuity();
// gratyears (and empservice): years from the last gratuity, else the start date.
void d71gratyears();
// lsaward (and lscaption) by the company's long-service option p7flag46.
void d73longservice();
// colaamt: the employee's lines of the council's COLA code.
void d254cola();

// The service-allowance percentage of the scale for completed years of service.
double serviceScalePercent(int years);
// The gratuity percentage of a council for the years counted (`qualify` and `rate` as
// d65whichnec sets them for the council).
double gratuityPercent(const QString& council, int years, int qualify, double rate);

} // namespace qv
