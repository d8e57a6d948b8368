#pragma once
// Minimum wages by NEC sector: the minimum of a minimum-wage employee's grade (m1minwage "Y")
// applied as salary and rate, split between US$ and ZWG by the rules of the company's sector
// (mining and the other large sectors, furniture, textile, the farm split, the others). They
// work on the context: the grade values (g1newmin, g1usdportion, ...), the company's settings
// and sector switches, the employee's currency switches; results m1salary, m1rate, m1nstsal,
// m1nstrate, fullsalary, usdmin, minwageday, minezwgrate, mineusdrate and usdsalflag.
// The minimum needs the grade (codes/grades.h) and the years of service (employeedates.h), so it
// stands with the employee records, which apply it to every loaded employee (d197salwag).
namespace qv {

class TextField;

// Locates the employee's grade (f129locategrade) and applies the minimum: with in-house rates
// (q1flag42 "Y") only the in-house rate, otherwise d79rdmin for a minimum-wage employee; a grade
// that is not found leaves salary and rate alone. usdsalflag at the end.
void d80minwage();
void d79rdmin();          // the minimum-wage rule proper
void d82minsw();          // grade amounts between rates and period salaries
void d83mineminimum();    // pay of the large sectors (mining, farming, timber, lumber, transport, engineering)
void d84mintextile();     // textile split
void d81farmminimum();    // farm split between US$ and ZWG
// Salary or wage of a freshly loaded employee (minimum wage, farm US$ salary, short time, netsal).
void d197salwag();
// Shows "Yes" in `box` when the employee is a minimum-wage employee, else "No".
void d78minname(TextField* box);

} // namespace qv
