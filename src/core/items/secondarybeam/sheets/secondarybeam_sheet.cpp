/*
 * Draws the printed page of one stored secondary-beam case: the mark as title, a to-scale diagram
 * of the beam, its supports, loads and dimension lines, then the formula blocks for uniform, point
 * and combined loading, each printed only when its load option is on. Every block reads its inputs
 * from the record through Case and its numbers from the BeamResults the sheet recomputed, so the
 * printed values are never worked out here. All three blocks end through the shared section,
 * stress, limit and bolt lines. BeamSheet hands these pieces, with completeRecord, to
 * ResultsSheet.
 */
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"

#include <cmath>

#include "common/numfmt.h"
#include "items/framework/sheet_kit.h"
#include "items/secondarybeam/secondarybeam_record.h"
#include "items/framework/result_arrays.h"

using namespace kobari;
using sheet::Empty;
using sheet::F;
using sheet::Indent;

namespace {

void Line(DrawingSurface& s, const QString& text) { s.PrintText(text); }

QString K(double v) { return F(v, "0.000"); }  // kN, kNm, m on the force lines

// What a block reads of the record, by name.
struct Case {
    // Held by reference, so the record must outlive the Case built on it.
    const CaseRecord& rec;
    double w, P[3], L, a[4], Ix;
    bool simple, cantilever, third;
    int loads;  // 0 to 3

    // Each value is read once from its field, and the count of loads in use comes from the three
    // point-load options, so every block agrees on it.
    explicit Case(const CaseRecord& r)
        : rec(r),
          w(sheet::Num(r, F_W)),
          P{sheet::Num(r, F_P1), sheet::Num(r, F_P2), sheet::Num(r, F_P3)},
          L(sheet::Num(r, F_L)),
          a{sheet::Num(r, F_A1), sheet::Num(r, F_A2), sheet::Num(r, F_A3), sheet::Num(r, F_A4)},
          Ix(sheet::Num(r, F_Ix)),
          simple(sheet::On(r, F_Opt1)),
          cantilever(sheet::On(r, F_Opt2)),
          third(sheet::On(r, F_Opt3)),
          loads(PointCountFromOptions(sheet::On(r, F_OptP1), sheet::On(r, F_OptP2), sheet::On(r, F_OptP3))) {}

    // Distance of load i (0-based) from A, and the rest of the beam beyond it.
    double x(int i) const { return i == 0 ? a[0] : i == 1 ? a[0] + a[1] : a[0] + a[1] + a[2]; }
    // Sums the spacings after load i, up to the spacing that ends at B. With 3 loads and a = {1,
    // 2, 1.5, 0.5}, rest(0) is 2 + 1.5 + 0.5 = 4.0 and rest(2) is 0.5.
    double rest(int i) const {
        double b = 0;
        for (int k = i + 1; k <= loads && k < 4; ++k) b += a[k];
        return b;
    }
};

// "              w=formula=2.500kN/m", the formula only when one was typed.
void LoadLine(DrawingSurface& s, const QString& name, const QString& formula, double value, const char* unit) {
    // The name and the typed formula are both followed by "=", so a typed formula reads as
    // name=formula=value.
    QString t = Indent(14) + name + "=";
    if (!formula.isEmpty()) t += formula + "=";
    Line(s, t + K(value) + QString::fromLatin1(unit));
}

// Load 1 is treated as in use whatever the count, load 2 from 2 loads and load 3 only at 3. A
// block of loads always ends with a blank line.
void PointLoadLines(DrawingSurface& s, const Case& c) {
    const int texts[] = {F_P1Text, F_P2Text, F_P3Text};
    const int values[] = {F_P1, F_P2, F_P3};
    for (int i = 0; i < 3; ++i) {
        const bool used = i == 0 ? true : i == 1 ? c.loads >= 2 : c.loads == 3;
        // An empty field means no load was stored there; 0 is a load.
        if (!used || FieldIsEmpty(RecordField(c.rec, values[i]))) continue;
        LoadLine(s, QStringLiteral("P%1").arg(i + 1), sheet::Text(c.rec, texts[i]), c.P[i], "kN");
    }
    Empty(s);
}

// --- The check lines shared by the three blocks ----------------------------

struct BlockValues {
    // The governing moment and shear of the calling block, and the mask for Lb: "0.0#" for the
    // uniform and point blocks, "0.00" for the combined one.
    double moment, shear;
    const char* lbMask;
};

// The section sizes, Zx, Af and Aw come straight from the record, and the stresses and ratios come
// from r. A change to one must keep the printed operands and results in step.
void SectionAndStressLines(DrawingSurface& s, const Case& c, const BeamResults& r, const BlockValues& v) {
    const CaseRecord& rec = c.rec;
    const double H = sheet::Num(rec, F_H), B = sheet::Num(rec, F_B), C = sheet::Num(rec, F_C);
    const double t2 = sheet::Num(rec, F_T2), t1 = sheet::Num(rec, F_T1), Zx = sheet::Num(rec, F_Zx);
    const double Af = sheet::Num(rec, F_Af), Aw = sheet::Num(rec, F_Aw);
    const QString in14 = Indent(14), in12 = Indent(12);
    Line(s, in14 + "使用材料 " + sheet::Text(rec, F_Name));
    // A rule of 26 repeated characters under the material name.
    Line(s, in14 + QString(26, QChar(0x2015)));
    // The buckling length is in metres in r. It is printed in cm, so 3.2 m shows as Lb=320.0.
    const double lbCm = 100 * r.BucklingLength;
    Line(s, in14 + "Ix=" + F(c.Ix, "0.0") + "cm4  Zx=" + F(Zx, "0.0#") + "cm3  Lb=" + F(lbCm, v.lbMask) + "cm");
    // The printed product B×t2 is followed by the stored Af, not by a product worked out here;
    // completeRecord writes that field from the results.
    Line(s, in14 + "Af=" + F(B, "0.0#") + "×" + F(t2, "0.0#") + "=" + F(Af, "0.00") + "cm2");
    auto on = [&rec](int f) { return sheet::On(rec, f); };
    const QString h = F(H, "0.0#"), T2 = F(t2, "0.0#"), T1 = F(t1, "0.0#"), lip = F(C, "0.0");
    if (on(F_OptH) || on(F_OptI) || on(F_OptM))
        Line(s, in14 + "Aw={(" + h + "－2×" + T2 + ")×" + T1 + "}×0.75=" + F(Aw, "0.00") + "cm2 (仕口ウェブの欠損率 25％)");
    else if (on(F_OptY1) || on(F_OptY2))
        Line(s, in14 + "Aw={(" + h + "－" + T2 + ")×" + T1 + "}×0.75=" + F(Aw, "0.00") + "cm2 (仕口ウェブの欠損率 25％)");
    else if (on(F_OptRm) || on(F_OptRm1) || on(F_OptRm2))
        Line(s, Indent(16) + "Aw=[{(" + h + "－" + T2 + "×2)＋(" + lip + "＋" + lip + "－" + T2 + "×2)}×" + T1 + "]" +
                    (on(F_OptRm) ? "" : "×2") + "×0.75=" + F(Aw, "0.000") + "cm2 (欠損率 25％)");
    Empty(s);

    // fb by the formula for every family (angles too), as the ratio below
    // takes it; the arrow shows the cap.
    QString fbLine = in14 + "fb=8900･Af/Lb･h=(8900×" + F(Af, "0.00") + ")/(" + F(lbCm, "0.0#") + "×" + F(H, "0.0") +
                     ")=" + F(r.BucklingBendingStress, "0.0#") + "kN/cm2";
    // The printed fb is the formula value even when capped; the arrow only notes that the cap
    // applies.
    if (r.BendingStressCapped) fbLine += " -----> 15.6kN/cm2";
    Line(s, fbLine);
    // The allowable that divides σb, which may differ from the formula value printed just above.
    const double fb = r.AllowableBendingStress;
    // The moment is in kNm and Zx in cm3, so ×100 gives kNcm: 12.5 kNm prints as 1250.0.
    Line(s, in14 + "σb=M/Zx=" + F(v.moment * 1e2, "0.0") + "/" + F(Zx, "0.0#") + "=" + F(r.BendingStress, "0.00") +
                "kN/cm2");
    const bool longTerm = on(F_OptL), shortTerm = on(F_OptS);
    auto ratioLine = [&](const QString& head, const QString& divisor, double ratio, calc::Verdict verdict) {
        // No ratio lines unless a term is chosen. When both are on, the long-term form wins, and
        // the short-term form shows the divisor as 1.5×.
        if (!longTerm && !shortTerm) return;
        const QString body = in12 + head + (longTerm ? "/" + divisor : "/(1.5×" + divisor + ")") + "=" + F(ratio, "0.000");
        // This sheet's own spelling: "∴ O.K" after two spaces, and a failure
        // shown by its sign alone.
        sheet::CheckLines(s, {body}, verdict, QStringLiteral("1"),
                          {.lead = " ", .beforeConclusion = "  ", .ok = "∴ O.K", .ng = ""});
    };
    ratioLine("∴σb/fb=" + F(r.BendingStress, "0.00"), F(fb, "0.0#"), r.BendingRatio, r.BendingVerdict());
    Empty(s);
    Line(s, in14 + "τ=Q/Aw=" + F(v.shear, "0.00") + "/" + F(Aw, "0.00") + "=" + F(r.ShearStress, "0.00") + "kN/cm2");
    // The shear ratio prints the long-term fs as its divisor, and the value shown is r.ShearRatio.
    ratioLine("∴τ/fs=" + F(r.ShearStress, "0.00"), F(BeamFsLong, "0.0"), r.ShearRatio, r.ShearVerdict());
    Empty(s);
}

// A zero divisor means no deflection limit applies. The method then returns before the limit and
// also before the bolt lines.
void LimitAndBoltLines(DrawingSurface& s, const Case& c, const BeamResults& r, const BlockValues& v) {
    const int n = r.DeflectionDivisor;
    if (!n) return;
    // L is printed in cm, so a 6 m span with n = 300 reads "L/300=600.0/300=" followed by
    // r.DeflectionLimit.
    const QString limit = QStringLiteral("L/%1=").arg(n) + F(100 * c.L, "0.0") + QStringLiteral("/%1=").arg(n) +
                          F(r.DeflectionLimit, "0.000") + "cm";
    sheet::CheckLines(s, {Indent(16)}, r.DeflectionVerdict(), limit, sheet::kOwnLine);
    if (!r.HasBolts) return;
    // The bolt size is picked from this block's shear, and the count printed comes from
    // r.BoltRatio.
    const BeamBolt bolt = BoltForShear(v.shear);
    const QString name = QString::fromLatin1(bolt.name);
    Empty(s);
    Line(s, Indent(14) + "接合部仕口 HTB " + name + " による一面摩擦仕口とする");
    Line(s, Indent(14) + "n=Q/bA･fso=" + F(v.shear, "0.00") + "/(" + PrintNumberText(bolt.area).trimmed() + "×" +
                F(BeamBoltStress, "0.0") + ")=" + F(r.BoltRatio, "0.000") + "  -----> HTB " +
                QString::number(BoltCount(r.BoltRatio)) + "-" + name);
}

// --- Uniform load ------------------------------------------------------------

void UniformBlock(DrawingSurface& s, const Case& c, const BeamResults& r) {
    // The block starts at a fixed height, so it never follows the diagram's own last position.
    if (!sheet::On(c.rec, F_Opt4)) return;
    s.SetCurrentX(0);
    s.SetCurrentY(3600);
    LoadLine(s, "w", sheet::Text(c.rec, F_WText), c.w, "kN/m");
    Empty(s);
    // A case that could not be analysed keeps its load line and stops here.
    if (!r.valid) return;
    const QString w = K(c.w), L = K(c.L), in14 = Indent(14), in13 = Indent(13);
    const QString W = QStringLiteral("W"), Ls = QStringLiteral("L");
    // The support option is taken in a set order: simple, then cantilever, then the two-span case.
    // With none on, no Q and M lines are printed, yet the stress lines still follow.
    if (c.simple) {
        const SpanCoefficients& k = SimpleBeam();
        Line(s, in14 + "Q=" + sheet::ShearFormula(k, W, Ls) + "=" + sheet::ShearValues(k, w, L) + "=" + K(r.UniformShearA) + "kN");
        Line(s, in14 + "M=" + sheet::MomentFormula(k, W, Ls) + "=" + sheet::MomentValues(k, w, L) + "=" + K(r.UniformMomentC) +
                    "kNm");
    } else if (c.cantilever) {
        Line(s, in13 + "QA=W･L=" + w + "×" + L + "=" + K(r.UniformShearA) + "kN");
        Line(s, in13 + "MA=W･L^2/2=" + w + "×" + L + "^2/2=" + K(r.UniformMomentA) + "kNm");
    } else if (c.third) {
        // One span of the two-span beam.
        const SpanCoefficients& k = *SpanCoefficientsFor(2);
        Line(s, in13 + "QA=" + sheet::ShearFormula(k, W, Ls) + "=" + sheet::ShearValues(k, w, L) + "=" + K(r.UniformShearA) +
                    "kN");
        Line(s, in13 + "QB=3W･L/8=3×" + w + "×" + L + "/8=" + K(r.UniformShearB) + "kN");
        Line(s, in13 + "MA=" + sheet::MomentFormula(k, W, Ls) + "=" + sheet::MomentValues(k, w, L) + "=" +
                    K(r.UniformMomentA) + "kNm");
        Line(s, in13 + "MC=9W･L^2/128=9×" + w + "×" + L + "^2/128=" + K(r.UniformMomentC) + "kNm");
    }
    Empty(s);
    // The stress lines use the block's governing moment and shear, not those at A or C.
    const BlockValues v{r.UniformMomentMax, r.UniformShearMax, "0.0#"};
    SectionAndStressLines(s, c, r, v);
    // w ×10 turns kN/m into N/cm and L ×100 turns m into cm, matching E in N/cm2. For example, 2.5
    // kN/m prints as 25.00.
    const QString w10 = F(10 * c.w, "0.00"), L100 = F(100 * c.L, "0.0"), Ix = F(c.Ix, "0.0");
    const QString delta = F(r.BeamDeflection, "0.000");
    if (c.cantilever) {
        Line(s, in14 + "δ=W･L^4/8E･Ix");
        Line(s, Indent(16) + "=(" + w10 + "×" + L100 + "^4)/(8×2.05×10^7×" + Ix + ")=" + delta + "cm");
    } else if (c.simple || c.third) {
        // The fixed-pinned beam is one span of the two-span beam.
        sheet::SpanDeflectionFormula(s, c.simple ? 1 : 2, in14, Indent(16), QStringLiteral("W"), w10, L100, Ix, delta);
    }
    LimitAndBoltLines(s, c, r, v);
}

// --- Point loads (also the point part of the combined block) --------------

void CentralLoadLines(DrawingSurface& s, const Case& c, const BeamResults& r, double re) {
    // Uses the sines stored in r, so the printed products sum to the RE that the results used.
    auto Sine = [&r](const Case&, int i) { return F(r.PointSine[i], "0.0000"); };  // as RE took them
    const QString L = F(100 * c.L, "0.0");
    // Loads are printed in N: 12.5 kN shows as 12500.
    auto N = [](double kN) { return F(1000 * kN, "0"); };
    Line(s, Indent(14) + "RE=Σ{P･sin(π･a/L)}");
    // Reached only with 2 or 3 loads, so the first two terms are always printed.
    Line(s, Indent(16) + "=" + N(c.P[0]) + "×sin(180ﾟ×" + F(100 * c.a[0], "0.0") + "/" + L + ")＋" + N(c.P[1]) +
                "×sin(180ﾟ×" + F(100 * c.a[0] + 100 * c.a[1], "0.0") + "/" + L + ")");
    if (c.loads == 3)
        Line(s, Indent(17) + "＋" + N(c.P[2]) + "×sin(180ﾟ×" + F(100 * c.x(2), "0.0") + "/" + L + ")");
    QString sum = Indent(16) + "=" + N(c.P[0]) + "×" + Sine(c, 0) + "＋" + N(c.P[1]) + "×" + Sine(c, 1);
    if (c.loads == 3) sum += "＋" + N(c.P[2]) + "×" + Sine(c, 2);
    Line(s, sum + "=" + F(re, "0") + "N");
}

// One cantilever load's deflection term, without its leading "=(" or "＋(".
QString CantileverTerm(const Case& c, int i) {
    // The load's distance and the length beyond it are both printed in cm, and the load in N.
    const QString ai = F(100 * c.x(i), "0.0");
    return F(1000 * c.P[i], "0") + "×" + ai + "^3/3×2.05×10^7×" + F(c.Ix, "0.0") + ")×{1＋(3×" +
           F(100 * c.rest(i), "0.0") + "/2×" + ai + ")}";
}

void PointReactionLines(DrawingSurface& s, const Case& c, const BeamResults& r) {
    const QString in14 = Indent(14), in15 = Indent(15), L = K(c.L);
    const QString P1 = K(c.P[0]), P2 = K(c.P[1]), P3 = K(c.P[2]);
    // The distances of the loads from A (a1, a12, a123) and from B (b1, b2, b3), built from the
    // four spacings.
    const QString a1 = K(c.a[0]), a12 = K(c.a[0] + c.a[1]), a123 = K(c.a[0] + c.a[1] + c.a[2]);
    const QString b1 = K(c.a[1] + c.a[2] + c.a[3]), b2 = K(c.a[2] + c.a[3]), b3 = K(c.a[3]);
    if (c.simple) {
        if (c.loads == 1) {
            Line(s, in14 + "QA=Pb/L=" + P1 + "×" + b1 + "/" + L + "=" + K(r.PointShearA) + "kN");
            Line(s, in14 + "QB=Pa/L=" + P1 + "×" + a1 + "/" + L + "=" + K(r.PointShearB) + "kN");
        } else if (c.loads == 2) {
            Line(s, in14 + "QA=ΣPb/L=(" + P1 + "×" + b1 + "＋" + P2 + "×" + b2 + ")/" + L + "=" + K(r.PointShearA) + "kN");
            Line(s, in14 + "QB=ΣPa/L=(" + P1 + "×" + a1 + "＋" + P2 + "×" + a12 + ")/" + L + "=" + K(r.PointShearB) + "kN");
        } else if (c.loads == 3) {
            Line(s, in14 + "QA=ΣPb/L=(" + P1 + "×" + b1 + "＋" + P2 + "×" + b2 + "＋" + P3 + "×" + b3 + ")/" + L + "=" +
                        K(r.PointShearA) + "kN");
            Line(s, in14 + "QB=ΣPa/L=(" + P1 + "×" + a1 + "＋" + P2 + "×" + a12 + "＋" + P3 + "×" + a123 + ")/" + L +
                        "=" + K(r.PointShearB) + "kN");
        }
        // With no loads, no moment line is printed.
        if (!c.loads) return;
        const QString QA = K(r.PointShearA), M = K(r.PointMomentC);
        // The governing load picks the section whose moment formula is printed: 1 and 2 by number,
        // any other value the third load.
        switch (r.GoverningPoint) {
            case 1: Line(s, in15 + "M=QA･a1=" + QA + "×" + a1 + "=" + M + "kNm"); break;
            case 2:
                Line(s, in15 + "M=QA･(a1+a2)-P1･a2=" + QA + "×" + a12 + "－" + P1 + "×" + K(c.a[1]) + "=" + M + "kNm");
                break;
            default:
                Line(s, in15 + "M=QA･(a1+a2+a3)-P1･(a2+a3)-P2･a3=" + QA + "×" + a123 + "－" + P1 + "×" +
                            K(c.a[1] + c.a[2]) + "－" + P2 + "×" + K(c.a[2]) + "=" + M + "kNm");
        }
    } else if (c.cantilever) {
        if (c.loads == 1) {
            Line(s, in14 + "QA=" + K(r.PointShearA) + "kN");
            Line(s, in14 + "MA=P1･a1=" + P1 + "×" + a1 + "=" + K(r.PointMomentA) + "kNm");
        } else if (c.loads == 2) {
            Line(s, in14 + "QA=P1+P2=" + P1 + "＋" + P2 + "=" + K(r.PointShearA) + "kN");
            Line(s, in14 + "MA=P1･a1+P2･(a1+a2)=" + P1 + "×" + a1 + "＋" + P2 + "×" + a12 + "=" + K(r.PointMomentA) + "kNm");
        } else if (c.loads == 3) {
            Line(s, in14 + "QA=P1+P2+P3=" + P1 + "＋" + P2 + "＋" + P3 + "=" + K(r.PointShearA) + "kN");
            Line(s, in14 + "MA=P1･a1+P2･(a1+a2)+P3･(a1+a2+a3)=" + P1 + "×" + a1 + "＋" + P2 + "×" + a12 + "＋" + P3 +
                        "×" + a123 + "=" + K(r.PointMomentA) + "kNm");
        }
    }
}

void PointDeflectionLines(DrawingSurface& s, const Case& c, const BeamResults& r) {
    const QString in14 = Indent(14), in16 = Indent(16), in17 = Indent(17), L = F(100 * c.L, "0.0");
    const QString Ix = F(c.Ix, "0.0"), d = F(r.BeamDeflection, "0.000");
    if (c.simple && c.loads == 1) {
        // A single load prints whichever of the two distances is shorter. With a1 = 2 m and a2 = 4
        // m, x is 200.0 cm in the a-form.
        const bool aForm = c.a[0] <= c.a[1];
        const QString x = F(100 * (aForm ? c.a[0] : c.a[1]), "0.0");
        Line(s, in14 + (aForm ? "δ={P･a･(L^2-a^2)^3/2}/(9･3^(1/2)･E･Ix･L)" : "δ={P･b･(L^2-b^2)^3/2}/(9･3^(1/2)･E･Ix･L)"));
        Line(s, in16 + "={" + F(1000 * c.P[0], "0") + "×" + x + "×(" + L + "^2－" + x + "^2)^(3/2)}/(9×3^(1/2)×2.05×10^7×" +
                    Ix + "×" + L + ")");
        Line(s, in16 + "=" + d + "cm");
    } else if (c.simple && c.loads >= 2) {
        CentralLoadLines(s, c, r, r.EquivalentCentralLoad);
        Line(s, in14 + (c.loads == 2 ? "δ=RE/48E･Ix" : "δ=RE･L^3/48E･Ix"));
        Line(s, in16 + "=(" + F(r.EquivalentCentralLoad, "0") + "×" + L + "^3)/(48×2.05×10^7×" + Ix + ")=" + d + "cm");
    } else if (c.cantilever && c.loads >= 1) {
        // One term per load; only the last term carries the total deflection.
        Line(s, in14 + (c.loads == 1 ? "δ=(P･a^3/3E･Ix){1+(3b/2a)}" : "δ=Σ(P･a^3/3E･Ix){1+(3b/2a)}"));
        for (int i = 0; i < c.loads; ++i) {
            const QString head = i == 0 ? in16 + "=(" : in17 + "＋(";
            Line(s, head + CantileverTerm(c, i) + (i == c.loads - 1 ? "=" + d + "cm" : QString()));
        }
    }
}

// The blocks sit at fixed heights: 3600 for the uniform block, 3800 here.
void PointBlock(DrawingSurface& s, const Case& c, const BeamResults& r) {
    if (!sheet::On(c.rec, F_Opt5)) return;
    s.SetCurrentX(0);
    s.SetCurrentY(3800);
    PointLoadLines(s, c);
    if (!r.valid) return;
    PointReactionLines(s, c, r);
    Empty(s);
    // The point block uses its own governing values and the "0.0#" Lb mask.
    const BlockValues v{r.PointMomentMax, r.PointShearMax, "0.0#"};
    SectionAndStressLines(s, c, r, v);
    PointDeflectionLines(s, c, r);
    LimitAndBoltLines(s, c, r, v);
}

// --- Uniform and point loads together ------------------------------------

void CombinedReactionLines(DrawingSurface& s, const Case& c, const BeamResults& r) {
    const QString in14 = Indent(14), in15 = Indent(15), in16 = Indent(16);
    const QString w = K(c.w), L = K(c.L), P1 = K(c.P[0]), P2 = K(c.P[1]), P3 = K(c.P[2]);
    const QString a1 = K(c.a[0]), a12 = K(c.a[0] + c.a[1]), a123 = K(c.a[0] + c.a[1] + c.a[2]);
    const QString b1 = K(c.a[1] + c.a[2] + c.a[3]), b2 = K(c.a[2] + c.a[3]), b3 = K(c.a[3]);
    // The shears printed are the combined ones. The moment line below uses the point-only QA,
    // because its formula adds the uniform part separately.
    const QString QA = K(r.CombinedShearA), QB = K(r.CombinedShearB);
    if (c.simple) {
        const SpanCoefficients& k = SimpleBeam();
        const QString wq = sheet::ShearFormula(k, QStringLiteral("W"), QStringLiteral("L"));
        const QString wm = sheet::MomentFormula(k, QStringLiteral("W"), QStringLiteral("L"));
        // The uniform shear values end in "＋", ready for the point part that follows.
        const QString wl = sheet::ShearValues(k, w, L) + "＋";
        if (c.loads == 1) {
            Line(s, in14 + "QA=" + wq + "+Pb/L=" + wl + P1 + "×" + b1 + "/" + L + "=" + QA + "kN");
            Line(s, in14 + "QB=" + wq + "+Pa/L=" + wl + P1 + "×" + a1 + "/" + L + "=" + QB + "kN");
        } else if (c.loads >= 2) {
            Line(s, in14 + "QA=" + wq + "+ΣPb/L");
            QString qa = in16 + "=" + wl + "(" + P1 + "×" + b1 + "＋" + P2 + "×" + b2;
            if (c.loads == 3) qa += "＋" + P3 + "×" + b3;
            Line(s, qa + ")/" + L + "=" + QA + "kN");
            Line(s, in14 + "QB=" + wq + "+ΣPa/L");
            QString qb = in16 + "=" + wl + "(" + P1 + "×" + a1 + "＋" + P2 + "×" + a12;
            if (c.loads == 3) qb += "＋" + P3 + "×" + a123;
            Line(s, qb + ")/" + L + "=" + QB + "kN");
        }
        // With no loads, no moment line is printed.
        if (!c.loads) return;
        const QString pqa = K(r.PointShearA), M = K(r.CombinedMomentC), wl2 = sheet::MomentValues(k, w, L) + "＋";
        switch (r.GoverningPoint) {
            case 1: Line(s, in15 + "M=" + wm + "+QA･a1=" + wl2 + pqa + "×" + a1 + "=" + M + "kNm"); break;
            case 2:
                // The head line ends in "=" only with 2 loads. The values always follow on their
                // own line.
                Line(s, in15 + "M=" + wm + (c.loads == 2 ? "+QA･(a1+a2)-P1･a2=" : "+QA･(a1+a2)-P1･a2"));
                Line(s, in16 + "=" + wl2 + pqa + "×" + a12 + "－" + P1 + "×" + K(c.a[1]) + "=" + M + "kNm");
                break;
            default:
                Line(s, in15 + "M=" + wm + "+QA･(a1+a2+a3)-P1･(a2+a3)-P2･a3");
                Line(s, in16 + "=" + wl2 + pqa + "×" + a123 + "－" + P1 + "×" + K(c.a[1] + c.a[2]) + "－" + P2 + "×" +
                            K(c.a[2]) + "=" + M + "kNm");
        }
    } else if (c.cantilever && c.loads) {
        // The combined reaction and moment, the values the stress lines use.
        QString qHead = "QA=W･L+P1", qVals = w + "×" + L + "＋" + P1;
        QString mHead = "MA=W･L^2/2+P1･a1", mVals = w + "×" + L + "^2/2＋" + P1 + "×" + a1;
        // Each extra load adds its term to both heads and both value strings.
        if (c.loads >= 2) {
            qHead += "+P2", qVals += "＋" + P2;
            mHead += "+P2･(a1+a2)", mVals += "＋" + P2 + "×" + a12;
        }
        if (c.loads == 3) {
            qHead += "+P3", qVals += "＋" + P3;
            mHead += "+P3･(a1+a2+a3)", mVals += "＋" + P3 + "×" + a123;
        }
        Line(s, in14 + qHead + "=" + qVals + "=" + QA + "kN");
        Line(s, in14 + mHead + "=" + mVals + "=" + K(r.CombinedMomentA) + "kNm");
    }
}

void CombinedDeflectionLines(DrawingSurface& s, const Case& c, const BeamResults& r) {
    const QString in14 = Indent(14), in16 = Indent(16), in17 = Indent(17), L = F(100 * c.L, "0.0");
    const QString Ix = F(c.Ix, "0.0"), w10 = F(10 * c.w, "0.00");
    // The sum of the two deflections is printed only on the cantilever line. The simple-beam lines
    // print r.BeamDeflection.
    const QString d = F(r.UniformDeflection + r.PointDeflection, "0.000");
    // The uniform term always uses the simple-beam coefficients; it is printed only in the
    // simple-beam branches.
    const QString uniform = sheet::DeflectionFormula(SimpleBeam(), QStringLiteral("W"), QStringLiteral("L"), QStringLiteral("Ix"));
    const QString uniformValues = sheet::DeflectionValues(SimpleBeam(), w10, L, Ix);
    if (c.simple && c.loads == 1) {
        const bool aForm = c.a[0] <= c.a[1];
        const QString x = F(100 * (aForm ? c.a[0] : c.a[1]), "0.0");
        Line(s, in14 + "δ=" + uniform + (aForm ? "＋{P･a･(L^2-a^2)^3/2}/(9･3^(1/2)･E･Ix･L)"
                                            : "＋{P･b･(L^2-b^2)^3/2}/(9･3^(1/2)･E･Ix･L)"));
        Line(s, in16 + "=" + uniformValues);
        Line(s, in16 + "＋{" + F(1000 * c.P[0], "0") + "×" + x + "×(" + L + "^2－" + x + "^2)^(3/2)}/(9×3^(1/2)×2.05×10^7×" +
                    Ix + "×" + L + ")");
        Line(s, in16 + "=" + F(r.BeamDeflection, "0.000") + "cm");
    } else if (c.simple && c.loads >= 2) {
        CentralLoadLines(s, c, r, r.CombinedCentralLoad);
        Line(s, in14 + "δ=" + uniform + (c.loads == 2 ? "＋RE/48E･Ix" : "＋RE･L^3/48E･Ix"));
        Line(s, in16 + "=" + uniformValues);
        Line(s, in17 + "＋(" + F(r.CombinedCentralLoad, "0") + "×" + L + "^3)/(48×2.05×10^7×" + Ix + ")=" +
                    F(r.BeamDeflection, "0.000") + "cm");
    } else if (c.cantilever && c.loads >= 1) {
        // The uniform term takes the first line, so every load term follows on its own line
        // starting with "＋(".
        Line(s, in14 + (c.loads == 1 ? "δ=W･L^4/8E･Ix＋(P･a^3/3E･Ix){1+(3b/2a)}" : "δ=W･L^4/8E･Ix＋Σ(P･a^3/3E･Ix){1+(3b/2a)}"));
        Line(s, in16 + "=(" + w10 + "×" + L + "^4)/(8×2.05×10^7×" + Ix + ")");
        for (int i = 0; i < c.loads; ++i)
            Line(s, in17 + "＋(" + CantileverTerm(c, i) + (i == c.loads - 1 ? "=" + d + "cm" : QString()));
    }
}

// The combined block uses "0.00" for Lb, where the other two blocks use "0.0#".
void CombinedBlock(DrawingSurface& s, const Case& c, const BeamResults& r) {
    if (!sheet::On(c.rec, F_Opt6)) return;
    s.SetCurrentX(0);
    s.SetCurrentY(3800);
    LoadLine(s, "w", sheet::Text(c.rec, F_WText), c.w, "kN/m");
    Empty(s);
    PointLoadLines(s, c);
    if (!r.valid) return;
    CombinedReactionLines(s, c, r);
    Empty(s);
    const BlockValues v{r.CombinedMomentMax, r.CombinedShearMax, "0.00"};
    SectionAndStressLines(s, c, r, v);
    CombinedDeflectionLines(s, c, r);
    LimitAndBoltLines(s, c, r, v);
}

void At(DrawingSurface& s, double x, double y, const QString& text) {
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.PrintText(text);
}

}  // namespace

// Takes the mask from the length in mm. 3.6 m is 3600 mm and gets "0,000"; 0.45 m is 450 mm and
// gets " 000".
QString BeamDimensionFigure(double metres) {
    const double mm = metres * 1000;
    return F(mm, mm >= 1000 ? "0,000" : " 000");
}

void DrawBeamDiagram(DrawingSurface& s, const CaseRecord& rec) {
    const Case c(rec);
    // The scale is 500 units per metre from A at x = 2000, so a 6 m span puts B at 5000.
    const double xB = 2000 + 500 * c.L;
    const double xs[3] = {2000 + 500 * c.a[0], 2000 + (500 * c.a[0] + 500 * c.a[1]),
                          2000 + (500 * c.a[0] + 500 * c.a[1] + 500 * c.a[2])};
    const bool uniform = sheet::On(rec, F_Opt4) || sheet::On(rec, F_Opt6);
    const bool point = sheet::On(rec, F_Opt5) || sheet::On(rec, F_Opt6);
    // Load arrows are drawn only when a point load option is on.
    const int drawn = point ? c.loads : 0;

    s.SetDrawWidth(2);
    s.Line(2000, 2600, xB, 2600);
    s.SetDrawWidth(1);
    // A simple beam gets a triangle under each end. A cantilever gets a thick wall line at A; the
    // two-span case gets no support marks.
    if (c.simple) {
        for (double x : {2000.0, xB}) {
            s.Line(x, 2600, x - 75, 2750);
            s.Line(x - 75, 2750, x + 75, 2750);
            s.Line(x + 75, 2750, x, 2600);
        }
    } else if (c.cantilever) {
        s.SetDrawWidth(2);
        s.Line(2000, 2350, 2000, 2850);
        s.SetDrawWidth(1);
    }
    // The uniform load is a line above the beam with a tick every 50 units (0.1 m). A 6 m span
    // gives 61 ticks.
    if (uniform) {
        s.Line(2000, 2400, xB, 2400);
        // A span too long for any page draws no hatch rather than hang.
        const double last = (xB - 2000) / 50;
        for (int i = 0; i <= last && i <= 100000; ++i) s.Line(2000 + 50.0 * i, 2400, 2000 + 50.0 * i, 2600);
    }
    for (int k = 0; k < drawn; ++k) {
        const double x = xs[k];
        s.Line(x, 2100, x, 2600);
        s.Line(x, 2600, x - 50, 2500);
        s.Line(x, 2600, x + 50, 2500);
    }
    // The dimension line for the span at 3200 is always drawn. Point loads add a second span line
    // at 3500 and ticks at each load on the upper line.
    s.Line(2000, 2900, 2000, 3200);
    s.Line(xB, 2900, xB, 3200);
    s.Line(2000, 3200, xB, 3200);
    if (point) {
        s.Line(2000, 3200, 2000, 3500);
        s.Line(xB, 3200, xB, 3500);
        s.Line(2000, 3500, xB, 3500);
        for (int k = 0; k < drawn; ++k) s.Line(xs[k], 2900, xs[k], 3200);
    }
    At(s, 1700, 2700, QStringLiteral("Ａ"));
    At(s, xB + 100, 2700, QStringLiteral("Ｂ"));
    if (uniform) At(s, (2000 + xB) / 2, 2150, QStringLiteral("ｗ"));
    for (int k = 0; k < drawn; ++k) At(s, xs[k] - 100, 1850, QStringLiteral("P%1").arg(k + 1));

    // Dimension figures are drawn at size 9, and size 11 is restored at the end.
    s.SetFontSize(9);
    // Only the uniform-only case puts the span figure on the upper line; with point loads it moves
    // to the lower line.
    if (sheet::On(rec, F_Opt4)) At(s, (2000 + xB) / 2 - 200, 3000, BeamDimensionFigure(c.L));
    if (point) {
        At(s, (2000 + xB) / 2 - 200, 3300, BeamDimensionFigure(c.L));
        // Each spacing figure is centred in its own gap, and a zero spacing gets no figure. The
        // first two spacings show only when a[1] is non-zero.
        if (drawn >= 1 && c.a[1] != 0) {
            At(s, (2000 + xs[0]) / 2 - 200, 3000, BeamDimensionFigure(c.a[0]));
            At(s, xs[0] + 500 * c.a[1] / 2 - 200, 3000, BeamDimensionFigure(c.a[1]));
        }
        if (drawn >= 2 && c.a[2] != 0) At(s, xs[1] + 500 * c.a[2] / 2 - 200, 3000, BeamDimensionFigure(c.a[2]));
        if (drawn >= 3 && c.a[3] != 0) At(s, xs[2] + 500 * c.a[3] / 2 - 200, 3000, BeamDimensionFigure(c.a[3]));
    }
    s.SetFontSize(11);
}

// Each block returns unless its option is on, and each sets its own height. The three are called
// in a fixed order whatever the record holds.
void DrawBeamPage(DrawingSurface& s, const CaseRecord& rec, const BeamResults& r) {
    s.PrintText(Indent(14) + "☆" + sheet::Text(rec, F_Mark));
    DrawBeamDiagram(s, rec);
    const Case c(rec);
    UniformBlock(s, c, r);
    PointBlock(s, c, r);
    CombinedBlock(s, c, r);
}

// One shared array per job, sized by the form's case slots.
ResultArrays<BeamResults, kobari::kCaseSlots>& BeamResultArrays() { return JobResultArrays<BeamResults, kobari::kCaseSlots>(); }

namespace {
// Af, and Aw where a web was chosen, as the screen's calculation stores them.
void completeRecord(CaseRecord& rec, const BeamResults& r) {
    // A case that could not be analysed leaves the record as it is. Fields are 1-based, hence the
    // −1.
    if (!r.valid) return;
    const bool web = InputsFromRecord(rec).web != BeamWeb::None;
    rec[F_Af - 1] = r.SectionFlangeArea;
    // Aw is written only when the case has a web choice; otherwise the stored value is kept.
    if (web) rec[F_Aw - 1] = r.SectionShearArea;
}
}  // namespace

const SheetDescription& BeamSheet() {
    // Built on the first call and shared by every later call.
    static const SheetDescription sheet =
        ResultsSheet<BeamResultArrays, AnalyseBeam, InputsFromRecord, DrawBeamPage, completeRecord>({.blockTop = 1650});
    return sheet;
}
