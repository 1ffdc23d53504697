/*
 * Checks the --explain account that quon-calc's fit and refit commands print, against cases whose
 * whole expected account is written out. Each case runs with and without --explain, in plain and
 * in JSON form. --explain must only add to the output: the status, the errors and the existing
 * output or JSON keys stay exactly as they were. Every rule and reason string in the JSON explain
 * object must also be a line of the plain account, so both renderings show the same record.
 * Separate tests check named JSON values of the first case, and that the account's numbers follow
 * the separator given to Calc.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliRun.h"

namespace {

// Splits at spaces and skips empty runs, so doubled spaces give no empty arguments. Example: "fit
// --rfl 7.80" gives {"fit","--rfl","7.80"}. There is no quoting, so no argument can contain a
// space.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < line.size()) {
    // After the last word find returns npos, which min clamps to the size; then start becomes size
    // + 1 and the loop ends.
    const size_t end = std::min(line.find(' ', start), line.size());
    if (end > start) words.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Takes args by value and returns it with more appended; used to add --json and --explain to a
// case's arguments.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Cases that take different rules, with the account --explain prints for each (German
// separator). Every number in them can be checked by hand from the lines above it.
struct ExplainCase {
  // A readable label; the instantiation builds the test name from its letters and digits alone.
  const char* name;
  // The whole command line as one string, split by Words; adjacent literals in the table join into
  // one string.
  const char* args;
  // The exit status expected both with and without --explain: 0 for a result, 3 where the
  // calculation stops.
  int status;
  // The expected plain account in comma form. It begins with "Rechenweg:", and each step follows
  // on a line indented by two spaces. A stopped calculation ends with a line that begins
  // "Abbruch:".
  const char* account;
};

// The order matters, because later tests take kCases[0] (the first fit) and kCases[5] (the refit
// with a spherical trial lens) by index. Numbers in the accounts can be traced by hand. In the
// first case, R0 flach = 7.80 + 0.05 = 7.85, and the tear lens is (7.80 - 7.85) · 336 / (7.80 ·
// 7.85) = -16.8 / 61.23 = -0.274. The sphere -3 / 1.036 = -2.896, so F´ flach = -2.896 + 0.274 =
// -2.621, which is nearer -2.50 than -2.75.
const ExplainCase kCases[] = {
    {"spherical lens, the first-fit example",
     "fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5 --sph -3.00 --cyl -1.00 --axis 180 --hsa 12", 0,
     R"acc(Rechenweg:
  Hornhaut: Radius flach 7,80 mm, Radius steil 7,60 mm, flacher Meridian bei 0°, Exzentrizität 0,45, HH-Durchmesser 11,5 mm
  Flacher Meridian bei 0° liegt im Bereich bis 44°: horizontal ist der flache Radius (bis 44° und ab 135°), Rh = 7,80 mm, Rv = 7,60 mm
  Brillenrefraktion: sph -3,00 dpt, zyl -1,00 dpt, Achse 180°, HSA 12 mm
  Eignungsprüfung: Exzentrizität 0,45 liegt zwischen 0,20 und 0,64: geeignet
  Design QUON: Exzentrizität 0,45 liegt im Bereich bis 0,47 (bis 0,47: QUON, 0,48 bis 0,64: QUON-F, ab 0,65: QUON)
  Hornhauttorizität dR = |Rh - Rv| = |7,80 mm - 7,60 mm| = 0,20 mm
  Gesamtdurchmesser dg 9,6 mm: HH-Durchmesser 11,5 mm liegt zwischen 11,2 mm und 12,2 mm (HH-Durchmesser bis 11,1 mm: 9,2 mm, 11,2 mm bis 12,2 mm: 9,6 mm, 12,3 mm bis 12,6 mm: 10,0 mm, ab 12,7 mm: 10,4 mm)
  Exzentrizität der Rückfläche 0,3 (QUON)
  Sphärische Rückfläche: dR 0,20 mm liegt im Bereich bis 0,44 mm (flacher Meridian horizontal, Rh > Rv: sphärisch bis 0,44 mm, MAC 0,45 mm bis 0,59 mm, torisch ab 0,60 mm)
  R0 flach = Rfl + 0,05 mm = 7,80 mm + 0,05 mm = 7,85 mm, auf 0,05 mm gerundet 7,85 mm
  R0 steil = R0 flach = 7,85 mm (sphärisch)
  Hornhautastigmatismus (0,376 / Rfl - 0,376 / Rst) · 1000 = (0,376 / 7,80 mm - 0,376 / 7,60 mm) · 1000 = -1,269 dpt
  Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · 336 / (Rfl · R0 flach) = (7,80 mm - 7,85 mm) · 336 / (7,80 mm · 7,85 mm) = -0,274 dpt
  Refraktion in Minuszylinderform: sph -3,00 dpt, zyl -1,00 dpt, Achse 180°
  Sphäre bei HSA 0: ihr Betrag 3,00 dpt liegt im Bereich ab 1,00 dpt, also sph / (1 - d · sph) mit d = HSA / 1000 = 0,012 m: -3,00 dpt wird -2,896 dpt
  F´ flach = Sphäre bei HSA 0 - Tränenlinse = -2,896 dpt - (-0,274 dpt) = -2,621 dpt, auf 0,25 dpt gerundet -2,50 dpt
  Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl -4,00 dpt wird -3,817 dpt, sph -3,00 dpt wird -2,896 dpt, Differenz -0,921 dpt
  Refraktion bei HSA 0 als Vektor (zyl -0,921 dpt bei 180°): J0 = cos(2A) · zyl / 2 = -0,461 dpt, J45 = sin(2A) · zyl / 2 = 0,000 dpt, SEq = zyl / 2 + sph = -3,356 dpt
  Hornhautzylinder für den Restastigmatismus: 337,5 / Rfl - 337,5 / Rst = 337,5 / 7,80 mm - 337,5 / 7,60 mm = -1,139 dpt
  Hornhaut als Vektor (flacher Meridian bei 0°): J0 -0,569 dpt, J45 0,000 dpt, SEq -0,569 dpt; Refraktion minus Hornhaut: J0 0,109 dpt, J45 0,000 dpt, SEq -2,787 dpt
  Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = 0,218 dpt (Pluszylinder), Achse = atan2(J45, J0) / 2 = 0°, sph = SEq - zyl / 2 = -2,896 dpt
  Erwartete Restrefraktion über der Linse (Minuszylinder): zyl = -Restzylinder = -0,22 dpt, sph = Restzylinder + Restsphäre - F´ flach - Tränenlinse = 0,218 dpt + (-2,896 dpt) - (-2,50 dpt) - (-0,274 dpt) = 0,10 dpt, Achse = Restachse + 90° = 90°
  Sphärische Linse: |Restzylinder| 0,22 dpt liegt im Bereich bis 0,74 dpt: kein Hinweis auf ein Prisma
  Keine Prisma-Rückfrage: |Restzylinder| 0,22 dpt liegt im Bereich bis 0,74 dpt
)acc"},
    {"QUON-F, MAC becomes RT, largest diameter",
     "fit --rfl 7.80 --rst 7.30 --aflm 0 --ecc 0.55 --hhd 12.7 --sph -2 --cyl -4 --axis 180 --hsa 12", 0,
     R"acc(Rechenweg:
  Hornhaut: Radius flach 7,80 mm, Radius steil 7,30 mm, flacher Meridian bei 0°, Exzentrizität 0,55, HH-Durchmesser 12,7 mm
  Flacher Meridian bei 0° liegt im Bereich bis 44°: horizontal ist der flache Radius (bis 44° und ab 135°), Rh = 7,80 mm, Rv = 7,30 mm
  Brillenrefraktion: sph -2,00 dpt, zyl -4,00 dpt, Achse 180°, HSA 12 mm
  Eignungsprüfung: Exzentrizität 0,55 liegt zwischen 0,20 und 0,64: geeignet
  Design QUON-F: Exzentrizität 0,55 liegt zwischen 0,48 und 0,64 (bis 0,47: QUON, 0,48 bis 0,64: QUON-F, ab 0,65: QUON)
  Hornhauttorizität dR = |Rh - Rv| = |7,80 mm - 7,30 mm| = 0,50 mm
  Gesamtdurchmesser dg 10,4 mm: HH-Durchmesser 12,7 mm liegt im Bereich ab 12,7 mm (HH-Durchmesser bis 11,1 mm: 9,2 mm, 11,2 mm bis 12,2 mm: 9,6 mm, 12,3 mm bis 12,6 mm: 10,0 mm, ab 12,7 mm: 10,4 mm)
  MAC-Rückfläche: dR 0,50 mm liegt zwischen 0,45 mm und 0,59 mm (flacher Meridian horizontal, Rh > Rv: sphärisch bis 0,44 mm, MAC 0,45 mm bis 0,59 mm, torisch ab 0,60 mm)
  R0 flach = Rfl + 0,00 mm = 7,80 mm + 0,00 mm = 7,80 mm, auf 0,05 mm gerundet 7,80 mm
  R0 steil = R0 flach - 0,35 mm = 7,80 mm - 0,35 mm = 7,45 mm (MAC)
  Hornhautastigmatismus (0,376 / Rfl - 0,376 / Rst) · 1000 = (0,376 / 7,80 mm - 0,376 / 7,30 mm) · 1000 = -3,302 dpt
  Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · 336 / (Rfl · R0 flach) = (7,80 mm - 7,80 mm) · 336 / (7,80 mm · 7,80 mm) = 0,000 dpt
  Refraktion in Minuszylinderform: sph -2,00 dpt, zyl -4,00 dpt, Achse 180°
  Sphäre bei HSA 0: ihr Betrag 2,00 dpt liegt im Bereich ab 1,00 dpt, also sph / (1 - d · sph) mit d = HSA / 1000 = 0,012 m: -2,00 dpt wird -1,953 dpt
  F´ flach = Sphäre bei HSA 0 - Tränenlinse = -1,953 dpt - (0,000 dpt) = -1,953 dpt, auf 0,25 dpt gerundet -2,00 dpt
  Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl -6,00 dpt wird -5,597 dpt, sph -2,00 dpt wird -1,953 dpt, Differenz -3,644 dpt
  Refraktion bei HSA 0 als Vektor (zyl -3,644 dpt bei 180°): J0 = cos(2A) · zyl / 2 = -1,822 dpt, J45 = sin(2A) · zyl / 2 = 0,000 dpt, SEq = zyl / 2 + sph = -3,775 dpt
  Hornhautzylinder für den Restastigmatismus: 337,5 / Rfl - 337,5 / Rst = 337,5 / 7,80 mm - 337,5 / 7,30 mm = -2,964 dpt
  Hornhaut als Vektor (flacher Meridian bei 0°): J0 -1,482 dpt, J45 0,000 dpt, SEq -1,482 dpt; Refraktion minus Hornhaut: J0 -0,340 dpt, J45 0,000 dpt, SEq -2,293 dpt
  Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = 0,680 dpt (Pluszylinder), Achse = atan2(J45, J0) / 2 = 90°, sph = SEq - zyl / 2 = -2,633 dpt
  Erwartete Restrefraktion über der Linse (Minuszylinder): zyl = -Restzylinder = -0,68 dpt, sph = Restzylinder + Restsphäre - F´ flach - Tränenlinse = 0,680 dpt + (-2,633 dpt) - (-2,00 dpt) - (0,000 dpt) = 0,05 dpt, Achse = Restachse + 90° = 180°
  Torische Wahl, Vektoren: Refraktion bei HSA 0 J0 -1,822 dpt, J45 0,000 dpt; Hornhautastigmatismus -3,302 dpt bei 0°: J0 -1,651 dpt, J45 0,000 dpt
  BTC: F´ flach = Sphäre bei HSA 0 - Tränenlinse - 0,15 dpt = -2,103 dpt, auf 0,25 dpt gerundet -2,00 dpt; X = 1 / R0 steil - 1 / R0 flach = 1 / 7,45 mm - 1 / 7,80 mm = 0,006023 1/mm; F´ steil = F´ flach - 336 · X = -4,024 dpt, auf 0,25 dpt gerundet -4,00 dpt
  BTC: Refraktion minus Hornhautastigmatismus J0 -0,171 dpt, J45 0,000 dpt, Restzylinder -2 · √(J0² + J45²) = -0,342 dpt
  RT: F´ flach -2,00 dpt; induzierter Astigmatismus ((n - 1,336) / R0 flach - (n - 1,336) / R0 steil) · 1000 mit n = 1,427: -0,548 dpt; der BTC-Rest abzüglich dieses Astigmatismus bei 0°: J0 0,103 dpt, J45 0,000 dpt, Restzylinder -0,206 dpt
  d = |Hornhautastigmatismus| - |Zylinder bei HSA 0| = 3,302 dpt - 3,644 dpt = -0,342 dpt
  MAC oder RT: d + |induzierter Astigmatismus| = -0,342 dpt + 0,548 dpt = 0,206 dpt liegt im Bereich bis 0,50 dpt: RT mit F´ flach -2,00 dpt
  Keine Prisma-Rückfrage: keine sphärische Linse
)acc"},
    {"vertical flat meridian, toric back, BTC by the smaller residual",
     "fit --rfl 8.00 --rst 7.30 --aflm 90 --ecc 0.45 --hhd 11.5 --sph -2 --cyl -3.5 --axis 90 --hsa 12", 0,
     R"acc(Rechenweg:
  Hornhaut: Radius flach 8,00 mm, Radius steil 7,30 mm, flacher Meridian bei 90°, Exzentrizität 0,45, HH-Durchmesser 11,5 mm
  Flacher Meridian bei 90° liegt zwischen 45° und 134°: horizontal ist der steile Radius (45° bis 134°), Rh = 7,30 mm, Rv = 8,00 mm
  Brillenrefraktion: sph -2,00 dpt, zyl -3,50 dpt, Achse 90°, HSA 12 mm
  Eignungsprüfung: Exzentrizität 0,45 liegt zwischen 0,20 und 0,64: geeignet
  Design QUON: Exzentrizität 0,45 liegt im Bereich bis 0,47 (bis 0,47: QUON, 0,48 bis 0,64: QUON-F, ab 0,65: QUON)
  Hornhauttorizität dR = |Rh - Rv| = |7,30 mm - 8,00 mm| = 0,70 mm
  Gesamtdurchmesser dg 9,6 mm: HH-Durchmesser 11,5 mm liegt zwischen 11,2 mm und 12,2 mm (HH-Durchmesser bis 11,1 mm: 9,2 mm, 11,2 mm bis 12,2 mm: 9,6 mm, 12,3 mm bis 12,6 mm: 10,0 mm, ab 12,7 mm: 10,4 mm)
  Exzentrizität der Rückfläche 0,3 (QUON)
  Torische Rückfläche: dR 0,70 mm liegt im Bereich ab 0,35 mm (flacher Meridian nicht horizontal, Rh ≤ Rv: sphärisch bis 0,25 mm, MAC 0,26 mm bis 0,34 mm, torisch ab 0,35 mm)
  R0 flach = Rfl + 0,10 mm = 8,00 mm + 0,10 mm = 8,10 mm, auf 0,05 mm gerundet 8,10 mm
  R0 steil = Rst + 0,05 mm = 7,30 mm + 0,05 mm = 7,35 mm, auf 0,05 mm gerundet 7,35 mm
  Hornhautastigmatismus (0,376 / Rfl - 0,376 / Rst) · 1000 = (0,376 / 8,00 mm - 0,376 / 7,30 mm) · 1000 = -4,507 dpt
  Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · 336 / (Rfl · R0 flach) = (8,00 mm - 8,10 mm) · 336 / (8,00 mm · 8,10 mm) = -0,519 dpt
  Refraktion in Minuszylinderform: sph -2,00 dpt, zyl -3,50 dpt, Achse 90°
  Sphäre bei HSA 0: ihr Betrag 2,00 dpt liegt im Bereich ab 1,00 dpt, also sph / (1 - d · sph) mit d = HSA / 1000 = 0,012 m: -2,00 dpt wird -1,953 dpt
  F´ flach = Sphäre bei HSA 0 - Tränenlinse = -1,953 dpt - (-0,519 dpt) = -1,435 dpt, auf 0,25 dpt gerundet -1,50 dpt
  Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl -5,50 dpt wird -5,159 dpt, sph -2,00 dpt wird -1,953 dpt, Differenz -3,206 dpt
  Refraktion bei HSA 0 als Vektor (zyl -3,206 dpt bei 90°): J0 = cos(2A) · zyl / 2 = 1,603 dpt, J45 = sin(2A) · zyl / 2 = 0,000 dpt, SEq = zyl / 2 + sph = -3,556 dpt
  Hornhautzylinder für den Restastigmatismus: 337,5 / Rfl - 337,5 / Rst = 337,5 / 8,00 mm - 337,5 / 7,30 mm = -4,045 dpt
  Hornhaut als Vektor (flacher Meridian bei 90°): J0 2,023 dpt, J45 0,000 dpt, SEq -2,023 dpt; Refraktion minus Hornhaut: J0 -0,420 dpt, J45 0,000 dpt, SEq -1,534 dpt
  Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = 0,839 dpt (Pluszylinder), Achse = atan2(J45, J0) / 2 = 90°, sph = SEq - zyl / 2 = -1,953 dpt
  Erwartete Restrefraktion über der Linse (Minuszylinder): zyl = -Restzylinder = -0,84 dpt, sph = Restzylinder + Restsphäre - F´ flach - Tränenlinse = 0,839 dpt + (-1,953 dpt) - (-1,50 dpt) - (-0,519 dpt) = 0,90 dpt, Achse = Restachse + 90° = 180°
  Torische Wahl, Vektoren: Refraktion bei HSA 0 J0 1,603 dpt, J45 0,000 dpt; Hornhautastigmatismus -4,507 dpt bei 90°: J0 2,253 dpt, J45 0,000 dpt
  BTC: F´ flach = Sphäre bei HSA 0 - Tränenlinse - 0,15 dpt = -1,585 dpt, auf 0,25 dpt gerundet -1,50 dpt; X = 1 / R0 steil - 1 / R0 flach = 1 / 7,35 mm - 1 / 8,10 mm = 0,012598 1/mm; F´ steil = F´ flach - 336 · X = -5,733 dpt, auf 0,25 dpt gerundet -5,75 dpt
  BTC: Refraktion minus Hornhautastigmatismus J0 -0,650 dpt, J45 0,000 dpt, Restzylinder -2 · √(J0² + J45²) = -1,300 dpt
  RT: F´ flach -1,50 dpt; induzierter Astigmatismus ((n - 1,336) / R0 flach - (n - 1,336) / R0 steil) · 1000 mit n = 1,427: -1,146 dpt; der BTC-Rest abzüglich dieses Astigmatismus bei 90°: J0 -1,223 dpt, J45 0,000 dpt, Restzylinder -2,447 dpt
  d = |Hornhautastigmatismus| - |Zylinder bei HSA 0| = 4,507 dpt - 3,206 dpt = 1,300 dpt
  Torische Wahl: |d| = 1,300 dpt und |d + |induzierter Astigmatismus|| = 2,447 dpt liegen über 0,50 dpt; |Restzylinder RT| 2,447 dpt nicht kleiner als |Restzylinder BTC| 1,300 dpt: BTC, F´ flach -1,50 dpt, F´ steil -5,75 dpt
  Keine Prisma-Rückfrage: keine sphärische Linse
)acc"},
    {"prism asked and wanted, smallest diameter",
     "fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.1 --sph -3 --cyl -2.25 --axis 180 --hsa 12 --prism yes", 0,
     R"acc(Rechenweg:
  Hornhaut: Radius flach 7,80 mm, Radius steil 7,60 mm, flacher Meridian bei 0°, Exzentrizität 0,45, HH-Durchmesser 11,1 mm
  Flacher Meridian bei 0° liegt im Bereich bis 44°: horizontal ist der flache Radius (bis 44° und ab 135°), Rh = 7,80 mm, Rv = 7,60 mm
  Brillenrefraktion: sph -3,00 dpt, zyl -2,25 dpt, Achse 180°, HSA 12 mm
  Eignungsprüfung: Exzentrizität 0,45 liegt zwischen 0,20 und 0,64: geeignet
  Design QUON: Exzentrizität 0,45 liegt im Bereich bis 0,47 (bis 0,47: QUON, 0,48 bis 0,64: QUON-F, ab 0,65: QUON)
  Hornhauttorizität dR = |Rh - Rv| = |7,80 mm - 7,60 mm| = 0,20 mm
  Gesamtdurchmesser dg 9,2 mm: HH-Durchmesser 11,1 mm liegt im Bereich bis 11,1 mm (HH-Durchmesser bis 11,1 mm: 9,2 mm, 11,2 mm bis 12,2 mm: 9,6 mm, 12,3 mm bis 12,6 mm: 10,0 mm, ab 12,7 mm: 10,4 mm)
  Exzentrizität der Rückfläche 0,3 (QUON)
  Sphärische Rückfläche: dR 0,20 mm liegt im Bereich bis 0,44 mm (flacher Meridian horizontal, Rh > Rv: sphärisch bis 0,44 mm, MAC 0,45 mm bis 0,59 mm, torisch ab 0,60 mm)
  R0 flach = Rfl + 0,05 mm = 7,80 mm + 0,05 mm = 7,85 mm, auf 0,05 mm gerundet 7,85 mm
  R0 steil = R0 flach = 7,85 mm (sphärisch)
  Hornhautastigmatismus (0,376 / Rfl - 0,376 / Rst) · 1000 = (0,376 / 7,80 mm - 0,376 / 7,60 mm) · 1000 = -1,269 dpt
  Tränenlinse unter dem flachen Meridian (Rfl - R0 flach) · 336 / (Rfl · R0 flach) = (7,80 mm - 7,85 mm) · 336 / (7,80 mm · 7,85 mm) = -0,274 dpt
  Refraktion in Minuszylinderform: sph -3,00 dpt, zyl -2,25 dpt, Achse 180°
  Sphäre bei HSA 0: ihr Betrag 3,00 dpt liegt im Bereich ab 1,00 dpt, also sph / (1 - d · sph) mit d = HSA / 1000 = 0,012 m: -3,00 dpt wird -2,896 dpt
  F´ flach = Sphäre bei HSA 0 - Tränenlinse = -2,896 dpt - (-0,274 dpt) = -2,621 dpt, auf 0,25 dpt gerundet -2,50 dpt
  Zylinder bei HSA 0: beide Meridiane umgerechnet, sph + zyl -5,25 dpt wird -4,939 dpt, sph -3,00 dpt wird -2,896 dpt, Differenz -2,043 dpt
  Refraktion bei HSA 0 als Vektor (zyl -2,043 dpt bei 180°): J0 = cos(2A) · zyl / 2 = -1,022 dpt, J45 = sin(2A) · zyl / 2 = 0,000 dpt, SEq = zyl / 2 + sph = -3,917 dpt
  Hornhautzylinder für den Restastigmatismus: 337,5 / Rfl - 337,5 / Rst = 337,5 / 7,80 mm - 337,5 / 7,60 mm = -1,139 dpt
  Hornhaut als Vektor (flacher Meridian bei 0°): J0 -0,569 dpt, J45 0,000 dpt, SEq -0,569 dpt; Refraktion minus Hornhaut: J0 -0,452 dpt, J45 0,000 dpt, SEq -3,348 dpt
  Restastigmatismus des Auges: zyl = 2 · √(J0² + J45²) = 0,904 dpt (Pluszylinder), Achse = atan2(J45, J0) / 2 = 90°, sph = SEq - zyl / 2 = -3,800 dpt
  Erwartete Restrefraktion über der Linse (Minuszylinder): zyl = -Restzylinder = -0,90 dpt, sph = Restzylinder + Restsphäre - F´ flach - Tränenlinse = 0,904 dpt + (-3,800 dpt) - (-2,50 dpt) - (-0,274 dpt) = -0,12 dpt, Achse = Restachse + 90° = 180°
  Sphärische Linse: |Restzylinder| 0,90 dpt liegt im Bereich ab 0,75 dpt: ein Prisma zur Stabilisierung kann mitbestellt werden (Hinweis)
  Prisma-Rückfrage: sphärische Linse, |Restzylinder| 0,90 dpt liegt im Bereich ab 0,75 dpt: gefragt, Antwort Ja
  Prisma 1,2 bei dg 9,2 mm (dg bis 9,3 mm: 1,2, ab 9,4 mm: 1,4)
)acc"},
    {"suitability check ends the proposal",
     "fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.19 --hhd 11.5 --sph -3.00 --cyl -1.00 --axis 180 --hsa 12", 3,
     R"acc(Rechenweg:
  Hornhaut: Radius flach 7,80 mm, Radius steil 7,60 mm, flacher Meridian bei 0°, Exzentrizität 0,19, HH-Durchmesser 11,5 mm
  Flacher Meridian bei 0° liegt im Bereich bis 44°: horizontal ist der flache Radius (bis 44° und ab 135°), Rh = 7,80 mm, Rv = 7,60 mm
  Brillenrefraktion: sph -3,00 dpt, zyl -1,00 dpt, Achse 180°, HSA 12 mm
  Abbruch: Eignungsprüfung: Exzentrizität 0,19 liegt unter 0,20 (geeignet: 0,20 bis 0,64); die Anpassung einer QUON ist nicht sinnvoll, kein Vorschlag
)acc"},
    {"spherical trial lens gives BTC, the refit example",
     "refit --trial-type SPH --trial-mat Boston-EQ-UV --trial-rfl 7.80 --trial-fl -3.00 --sph -0.50 --hsa 12 "
     "--final-rfl 7.80 --final-rst 7.40 --final-mat Boston-EQ-UV --dg 9.6",
     0,
     R"acc(Rechenweg:
  Messlinse SPH - Sphärisch, Material Boston-EQ-UV mit n = 1,439
  Messlinse: R0 flach 7,80 mm, R0 steil 7,80 mm (kein steiler Radius: wie flach), F´ flach -3,00 dpt
  Überrefraktion: sph -0,50 dpt, zyl 0,00 dpt, Achse 0°, Rotation der Messlinse 0°, HSA 12 mm
  Rezeptlinse: R0 flach 7,80 mm, R0 steil 7,40 mm, Material Boston-EQ-UV mit n = 1,439
  Überrefraktion in Minuszylinderform: sph -0,50 dpt, zyl 0,00 dpt, Achse 0°
  Überrefraktion bei HSA 0: F / (1 - d · F) mit d = HSA / 1000 = 0,012 m: sph -0,50 dpt wird -0,497 dpt, sph + zyl -0,50 dpt wird -0,497 dpt, zyl = -0,497 dpt - (-0,497 dpt) = 0,000 dpt, Achse 0,0°
  Tränenlinsenänderung: gleicher flacher Radius 7,80 mm an Mess- und Rezeptlinse, also 0,00 dpt
  Rückflächenastigmatismus in Luft, Messlinse: R0 flach 7,80 mm nicht größer als R0 steil 7,80 mm, also 0,00 dpt
  Rückflächenastigmatismus in Luft, Rezeptlinse: (1 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1 - 1,439) · (1 / 7,40 mm - 1 / 7,80 mm) · 1000 = -3,042 dpt
  Induzierter Astigmatismus, Messlinse: R0 flach 7,80 mm nicht größer als R0 steil 7,80 mm, also 0,00 dpt
  Induzierter Astigmatismus, Rezeptlinse: (1,336 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1,336 - 1,439) · (1 / 7,40 mm - 1 / 7,80 mm) · 1000 = -0,714 dpt
  Messlinse sphärisch (SPH): Stärke -3,00 dpt ohne Zylinder; ihr Rückflächen- und induzierter Astigmatismus gelten als 0
  Achse der Überrefraktion nach dem Rotationsausgleich: 0,0° - 0° = 0,0°
  Vorderfläche der Messlinse: ihre Stärke (sph -3,00 dpt, zyl 0,000 dpt, Achse 0,0°) gekreuzt addiert mit (sph 0,000 dpt, zyl 0,000 dpt, Achse 90°), das nimmt ihren Rückflächenastigmatismus heraus: sph -3,000 dpt, zyl 0,000 dpt, Achse 90,0°
  Übertrag auf die Rezeptlinse: ΔInd = induzierter Astigmatismus Messlinse - Rezeptlinse = 0,000 dpt - (-0,714 dpt) = 0,714 dpt; (sph ΔInd + Tränenlinsenänderung = 0,714 dpt, zyl -ΔInd = -0,714 dpt, Achse 90°) gekreuzt addiert mit der Vorderfläche der Messlinse: sph -2,286 dpt, zyl -0,714 dpt, Achse 90,0°
  Vorderfläche der Rezeptlinse = Überrefraktion bei HSA 0 (sph -0,497 dpt, zyl 0,000 dpt, Achse 0,0°) gekreuzt addiert mit dem Übertrag: sph -2,783 dpt, zyl -0,714 dpt, Achse 90,0°
  |zyl| der Vorderfläche 0,714 dpt liegt im Bereich ab 0,13 dpt: der Zylinder bleibt
  Keine BTX-Frage: Achse der Vorderfläche 90,0° liegt auf 90°
  Scheitelbrechwerte: Rückflächenastigmatismus der Rezeptlinse (zyl -3,042 dpt, Achse 0°) gekreuzt addiert mit der Vorderfläche (sph -2,783 dpt, zyl -0,714 dpt, Achse 90,0°): sph -3,497 dpt, zyl -2,328 dpt, Achse 0,0°, auf 0,1° gerundet AG 0,0°
  F´ flach = sph = -3,497 dpt, F´ steil = sph + zyl = -5,825 dpt; sph und zyl einzeln auf 0,25 dpt gerundet (-3,50 dpt und -2,25 dpt): F´ flach -3,50 dpt, F´ steil -3,50 dpt + (-2,25 dpt) = -5,75 dpt
  Korrigierter Winkel: Zylinder F´ steil - F´ flach bei AG mit dem Rückflächenastigmatismus bei 90° verrechnet (zyl -0,792 dpt, Achse 90,0°), dessen Gegenzylinder mit dem Rückflächenastigmatismus bei 0°: AGCorr 0,0°
  Auf 0,25 dpt gerundet: F´ flach -3,50 dpt, F´ steil -5,75 dpt, Vorderfläche sph -2,75 dpt, zyl -0,75 dpt, Achse 90,0°
  Vorderflächenzylinder -0,75 dpt vorhanden (|zyl| 0,75 dpt liegt im Bereich ab 0,25 dpt) auf torischer Rückfläche (|R0 flach - R0 steil| = 0,40 mm liegt im Bereich ab 0,05 mm): bitorisch (BT)
  BTC-Prüfung: F´ steil - F´ flach = -2,25 dpt; die kompensierende Differenz -2,328 dpt ± 0,125 dpt umfasst in Schritten von 0,25 dpt nur -2,25 dpt, Achse der Vorderfläche 90,0° ist 90°: kompensiert bitorisch (BTC)
  Achse der Vorderfläche 90,0° ist 0° oder 90°: nicht schiefgekreuzt
  Linsentyp der Rezeptlinse: bitorisch, kompensiert (BTC)
)acc"},
    {"back-toric trial lens, BTX question answered yes",
     "refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3.00 --sph -0.75 --cyl -0.75 "
     "--axis 87 --hsa 12 --final-rfl 7.80 --final-mat Boston-EQ-UV --btx yes",
     0,
     R"acc(Rechenweg:
  Prüfung der Messlinse: R0 flach 7,80 mm nicht kleiner als R0 steil 7,40 mm, ihr Abstand 0,40 mm liegt im Bereich ab 0,25 mm
  Messlinse RT - Rücktorisch, Material ZYQ mit n = 1,427
  Messlinse: R0 flach 7,80 mm, R0 steil 7,40 mm, F´ flach -3,00 dpt
  Überrefraktion: sph -0,75 dpt, zyl -0,75 dpt, Achse 87°, Rotation der Messlinse 0°, HSA 12 mm
  Rezeptlinse: R0 flach 7,80 mm, R0 steil 7,40 mm, Material Boston-EQ-UV mit n = 1,439
  Überrefraktion in Minuszylinderform: sph -0,75 dpt, zyl -0,75 dpt, Achse 87°
  Überrefraktion bei HSA 0: F / (1 - d · F) mit d = HSA / 1000 = 0,012 m: sph -0,75 dpt wird -0,743 dpt, sph + zyl -1,50 dpt wird -1,473 dpt, zyl = -1,473 dpt - (-0,743 dpt) = -0,730 dpt, Achse 87,0°
  Tränenlinsenänderung: gleicher flacher Radius 7,80 mm an Mess- und Rezeptlinse, also 0,00 dpt
  Rückflächenastigmatismus in Luft, Messlinse: (1 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1 - 1,427) · (1 / 7,40 mm - 1 / 7,80 mm) · 1000 = -2,959 dpt
  Rückflächenastigmatismus in Luft, Rezeptlinse: (1 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1 - 1,439) · (1 / 7,40 mm - 1 / 7,80 mm) · 1000 = -3,042 dpt
  Induzierter Astigmatismus, Messlinse: (1,336 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1,336 - 1,427) · (1 / 7,40 mm - 1 / 7,80 mm) · 1000 = -0,631 dpt
  Induzierter Astigmatismus, Rezeptlinse: (1,336 - n) · (1 / R0 steil - 1 / R0 flach) · 1000 = (1,336 - 1,439) · (1 / 7,40 mm - 1 / 7,80 mm) · 1000 = -0,714 dpt
  Messlinse rücktorisch (RT): Stärke -3,00 dpt, Zylinder = ihr Rückflächenastigmatismus -2,959 dpt bei 0°
  Achse der Überrefraktion nach dem Rotationsausgleich: 87,0° - 0° = 87,0°
  Vorderfläche der Messlinse: ihre Stärke (sph -3,00 dpt, zyl -2,959 dpt, Achse 0,0°) gekreuzt addiert mit (sph 2,959 dpt, zyl -2,959 dpt, Achse 90°), das nimmt ihren Rückflächenastigmatismus heraus: sph -3,000 dpt, zyl 0,000 dpt, Achse 90,0°
  Übertrag auf die Rezeptlinse: ΔInd = induzierter Astigmatismus Messlinse - Rezeptlinse = -0,631 dpt - (-0,714 dpt) = 0,083 dpt; (sph ΔInd + Tränenlinsenänderung = 0,083 dpt, zyl -ΔInd = -0,083 dpt, Achse 90°) gekreuzt addiert mit der Vorderfläche der Messlinse: sph -2,917 dpt, zyl -0,083 dpt, Achse 90,0°
  Vorderfläche der Rezeptlinse = Überrefraktion bei HSA 0 (sph -0,743 dpt, zyl -0,730 dpt, Achse 87,0°) gekreuzt addiert mit dem Übertrag: sph -3,660 dpt, zyl -0,813 dpt, Achse 87,3°
  |zyl| der Vorderfläche 0,813 dpt liegt im Bereich ab 0,13 dpt: der Zylinder bleibt
  BTX-Frage: Achse der Vorderfläche 87,3° weicht 2,7° von 90° ab, Restastigmatismus 2 · sin(Abweichung) · zyl = -0,076 dpt, sein Betrag 0,076 dpt liegt im Bereich bis 0,49 dpt: gefragt, Antwort Ja, die Achse bleibt 87,3°
  Scheitelbrechwerte: Rückflächenastigmatismus der Rezeptlinse (zyl -3,042 dpt, Achse 0°) gekreuzt addiert mit der Vorderfläche (sph -3,660 dpt, zyl -0,813 dpt, Achse 87,3°): sph -4,471 dpt, zyl -2,234 dpt, Achse 1,0°, auf 0,1° gerundet AG 1,0°
  F´ flach = sph = -4,471 dpt, F´ steil = sph + zyl = -6,705 dpt; sph und zyl einzeln auf 0,25 dpt gerundet (-4,50 dpt und -2,25 dpt): F´ flach -4,50 dpt, F´ steil -4,50 dpt + (-2,25 dpt) = -6,75 dpt
  Korrigierter Winkel: Zylinder F´ steil - F´ flach bei AG mit dem Rückflächenastigmatismus bei 90° verrechnet (zyl -0,798 dpt, Achse 87,2°), dessen Gegenzylinder mit dem Rückflächenastigmatismus bei 0°: AGCorr 179,4°
  Auf 0,25 dpt gerundet: F´ flach -4,50 dpt, F´ steil -6,75 dpt, Vorderfläche sph -3,75 dpt, zyl -0,75 dpt, Achse 87,3°
  Vorderflächenzylinder -0,75 dpt vorhanden (|zyl| 0,75 dpt liegt im Bereich ab 0,25 dpt) auf torischer Rückfläche (|R0 flach - R0 steil| = 0,40 mm liegt im Bereich ab 0,05 mm): bitorisch (BT)
  BTC-Prüfung: F´ steil - F´ flach = -2,25 dpt; die kompensierende Differenz -2,328 dpt ± 0,125 dpt umfasst in Schritten von 0,25 dpt nur -2,25 dpt, Achse der Vorderfläche 87,3° ist nicht 90°: nicht kompensiert
  Achse der Vorderfläche 87,3° weder 0° noch 90°: schiefgekreuzt (BTX)
  Linsentyp der Rezeptlinse: bitorisch, schiefgekreuzt (BTX)
)acc"},
    {"over-refraction the engine cannot carry to the cornea",
     "refit --trial-type SPH --trial-mat ZYQ --trial-rfl 7.80 --trial-fl -3 --sph 30 --cyl 9.75 --axis 0 --hsa 25 "
     "--final-rfl 7.80 --final-mat Boston-EQ-UV",
     3,
     R"acc(Rechenweg:
  Messlinse SPH - Sphärisch, Material ZYQ mit n = 1,427
  Messlinse: R0 flach 7,80 mm, R0 steil 7,80 mm (kein steiler Radius: wie flach), F´ flach -3,00 dpt
  Überrefraktion: sph 30,00 dpt, zyl 9,75 dpt, Achse 0°, Rotation der Messlinse 0°, HSA 25 mm
  Rezeptlinse: R0 flach 7,80 mm, R0 steil 7,80 mm (kein steiler Radius: wie flach), Material Boston-EQ-UV mit n = 1,439
  Überrefraktion in Minuszylinderform: sph 39,75 dpt, zyl -9,75 dpt, Achse 90° (Pluszylinder umgesetzt: sph + zyl, zyl mit umgekehrtem Vorzeichen, Achse + 90°, ab 180° abzüglich 180°)
  Umrechnung auf HSA 0 nicht möglich: Sphäre der Minuszylinderform 39,75 dpt mit d = 0,025 m: 1 - d · F = 0,006 liegt unter 0,25
  Die Berechnung bricht an dieser Stelle ab (Rechenfehler)
  Abbruch: Die Refraktion kann bei diesem Hornhautscheitelabstand nicht umgerechnet werden. Keine Rezeptlinse.
)acc"},
    {"the page's power check ends the calculation",
     "refit --trial-type BT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3.00 --trial-st -2.50 --sph "
     "-0.50 --hsa 12 --final-rfl 7.80 --final-mat Boston-EQ-UV",
     3,
     R"acc(Rechenweg:
  Prüfung der Messlinse: R0 flach 7,80 mm nicht kleiner als R0 steil 7,40 mm, ihr Abstand 0,40 mm liegt im Bereich ab 0,25 mm
  Abbruch: Prüfung der Messlinse: F´ flach -3,00 dpt kleiner als F´ steil -2,50 dpt („BT: dptfl<dptst“)
)acc"},
};

// A parameterised fixture; each instance gets one ExplainCase through GetParam.
class Explain : public ::testing::TestWithParam<ExplainCase> {};

// Plain output: the order lines as without --explain, then the account; a calculation that ends early
// prints only the account and keeps its message and exit status.
TEST_P(Explain, PlainAccountFollowsTheUnchangedOutput) {
  const ExplainCase& c = GetParam();
  const std::vector<std::string> args = Words(c.args);
  // The same arguments are run without and then with --explain, so the account can be held against
  // the unchanged run.
  const CliRun plain = Calc(args);
  const CliRun explained = Calc(With(args, {"--explain"}));
  EXPECT_EQ(explained.status, c.status);
  EXPECT_EQ(plain.status, c.status);
  // --explain adds nothing to the errors: standard error is identical in both runs.
  EXPECT_EQ(explained.err, plain.err);
  // For a result, the expected output is the plain output, then one newline, then the account. A
  // calculation that stops prints only the account and nothing before it.
  const std::string expected = c.status == 0 ? plain.out + "\n" + c.account : c.account;
  EXPECT_EQ(explained.out, expected);
}

// JSON: the existing keys keep their values (the same code ran, with or without the
// record) and "explain" follows them; without a result it stands alone.
TEST_P(Explain, JsonExplainStandsBesideTheUnchangedKeys) {
  const ExplainCase& c = GetParam();
  // The JSON run without --explain is the baseline whose keys must survive unchanged.
  const std::vector<std::string> args = With(Words(c.args), {"--json"});
  const CliRun json = Calc(args);
  const CliRun explained = Calc(With(args, {"--explain"}));
  EXPECT_EQ(explained.status, c.status);
  EXPECT_EQ(explained.err, json.err);
  std::string before;  // the existing object without its closing brace
  if (c.status == 0) {
    // Guards the size() - 3 below against an output too short to hold a closing brace.
    ASSERT_GE(json.out.size(), 3u);
    // Drops the final "\n}\n" and adds ",\n", so explain follows as the next member. For example,
    // "{\n  \"q\": -0.25\n}\n" becomes "{\n  \"q\": -0.25,\n".
    before = json.out.substr(0, json.out.size() - 3) + ",\n";
  } else {
    // A stopped calculation writes no JSON without --explain; with it, the object opens directly
    // with explain.
    EXPECT_EQ(json.out, "");
    before = "{\n";
  }
  // This prefix must match byte for byte, so the existing keys keep their values and their order.
  ASSERT_EQ(explained.out.substr(0, before.size()), before) << explained.out;
  const std::string rest = explained.out.substr(before.size());
  // The explain object starts with its values member.
  EXPECT_EQ(rest.rfind("  \"explain\": {\n    \"values\": {", 0), 0u) << rest;
  // The output ends by closing explain at an indent of two spaces, and then the outer object.
  EXPECT_EQ(rest.substr(rest.size() - 6), "  }\n}\n");
  // The two renderings of one record: each decision's rule and the stop's reason are lines
  // of the plain account; a stop is there exactly when the calculation ended early.
  const std::string account(c.account);
  // Captures the member name and the string value of each rule and reason member in the explain
  // part.
  const std::regex member("\"(rule|reason)\": \"([^\"]*)\"");
  int rules = 0;
  for (std::sregex_iterator m(rest.begin(), rest.end(), member), end; m != end; ++m) {
    const bool reason = (*m)[1] == "reason";
    // A rule must be a whole account line with its two-space indent, and a reason must be the line
    // after "Abbruch: ". The trailing newline stops a string that is only the start of a longer
    // line from matching.
    const std::string line = std::string(reason ? "  Abbruch: " : "  ") + (*m)[2].str() + "\n";
    EXPECT_NE(account.find(line), std::string::npos) << line;
    rules += reason ? 0 : 1;
  }
  // A result must carry at least one decision rule.
  if (c.status == 0) {
    EXPECT_GT(rules, 0);
  }
  // A stop object is there exactly when the calculation ended early with a nonzero status.
  EXPECT_EQ(rest.find("\"stop\": {") != std::string::npos, c.status != 0);
}

// Test names may hold only letters, digits and underscores. Dropping everything else turns
// "QUON-F, MAC becomes RT, largest diameter" into "QUONFMACbecomesRTlargestdiameter"; the names so
// made must stay unique across kCases.
INSTANTIATE_TEST_SUITE_P(Cases, Explain, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExplainCase>& paramInfo) {
                           std::string name;
                           // Cast to unsigned char because isalnum is undefined for negative char
                           // values.
                           for (char ch : std::string(paramInfo.param.name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

TEST(ExplainJson, NamedValuesAndDecisionsOfTheFirstFitExample) {
  const CliRun r = Calc(With(Words(kCases[0].args), {"--json", "--explain"}));
  ASSERT_EQ(r.status, 0) << r.err;
  // Searches only from the explain key on, so the existing keys cannot satisfy the expectations
  // below.
  const std::string explain = r.out.substr(r.out.find("\"explain\""));
  // Values are written in full double precision with a point. For example, sph0
  // -2.8957528957528957 is -3 / 1.036 from the account's HSA line, fv -2.5 is the rounded F´
  // flach, and r0fl 7.85 is 7.80 + 0.05. A decision holds an identifier choice and its rule in the
  // account's comma form. The indentation is part of each match.
  for (const char* expected :
       {"      \"cornealAstigmatism\": -1.268556005398112,\n", "      \"sph0\": -2.8957528957528957,\n",
        "      \"fv\": -2.5,\n", "      \"r0fl\": 7.85,\n", "      \"dg\": 9.6,\n",
        "      \"design\": {\n        \"choice\": \"CLD_QUON\",\n        \"rule\": \"Design QUON: "
        "Exzentrizität 0,45 liegt im Bereich bis 0,47 (bis 0,47: QUON, 0,48 bis 0,64: QUON-F, ab 0,65: "
        "QUON)\"\n      },\n",
        "      \"backSurface\": {\n        \"choice\": \"CLT_SPH\",\n",
        "      \"diameter\": {\n        \"rule\": \"Gesamtdurchmesser dg 9,6 mm: "})
    EXPECT_NE(explain.find(expected), std::string::npos) << expected << "\n" << explain;
  // The first fit stops nowhere, so there is no stop member.
  EXPECT_EQ(explain.find("\"stop\""), std::string::npos);
}

// Every number of the account goes through the separator quon-calc was given: with a
// point the account is the comma account with each decimal comma turned into a point.
TEST(ExplainSeparator, AccountFollowsTheGivenSeparator) {
  // One fit case and one refit case.
  for (const ExplainCase& c : {kCases[0], kCases[5]}) {
    const std::vector<std::string> args = With(Words(c.args), {"--explain"});
    const std::string comma = Calc(args, ',').out;
    const std::string point = Calc(args, '.').out;
    // Turns every comma between two digits into a point. Commas followed by a space, as in "7,80
    // mm, Radius", stay as they are. The result must equal the point run exactly, so a number that
    // keeps a fixed separator in either run fails.
    EXPECT_EQ(std::regex_replace(comma, std::regex("([0-9]),([0-9])"), "$1.$2"), point);
    // The runs do differ, so the replacement above had decimal commas to change and the equality
    // is not met trivially.
    EXPECT_NE(comma, point);
  }
}

}  // namespace
