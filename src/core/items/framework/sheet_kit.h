#pragma once
// What the item calculation sheets draw alike, so that a formula or a verdict
// reads the same on every sheet: tolerant reads of the stored record, text
// lines, the ratio and deflection checks with failing lines in colour and
// reported to the surface, the beam lines and sketch by number of spans, and
// the shear-area lines by section shape. Each sheet keeps its own texts, positions and field
// numbers.
#include <QString>
#include <optional>
#include <vector>

#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/framework/calc_kit.h"
#include "items/framework/field_table.h"
#include "items/framework/load_cases.h"
#include "items/framework/member_options.h"
#include "items/framework/verdict_words.h"

namespace sheet {

// Field n of the record, read as RecordField reads it.
double Num(const CaseRecord& rec, int field);
bool On(const CaseRecord& rec, int field);
QString Text(const CaseRecord& rec, int field);

QString F(double v, const char* mask);
inline QString Indent(int spaces) { return QString(spaces, u' '); }

void PrintLine(DrawingSurface& s, const QString& text);
void Empty(DrawingSurface& s);

// A failing check: its lines in the failure colour, reported to the surface
// (one beep where the sheet is shown or printed), black again.
void Failing(DrawingSurface& s, const std::vector<QString>& lines);

// How most sheets spell a verdict: after the value on its line (" < 1 ∴O.K")
// or, with kOwnLine, on a line of its own after the indent ("< L/300=…cm ∴O.K").
inline constexpr VerdictSpelling kAfterValue{.lead = " "};
inline constexpr VerdictSpelling kOwnLine{};

// The one way a sheet shows a check's verdict: its lines with the verdict's
// words after the last one, in black for O.K, in the failure colour and
// reported for NG. Without a verdict the lines print as they are, in black,
// and a line that would hold nothing but the words is left out.
void CheckLines(DrawingSurface& s, std::vector<QString> lines, calc::Verdict verdict, const QString& limit,
                const VerdictSpelling& spelling = kAfterValue);

// A ratio check as the calculation decided it, closed by an empty line:
// " < 1 ∴O.K" or " > 1 ∴NG" after the value. An empty head prints no
// heading line.
void RatioCheck(DrawingSurface& s, const QString& head, const QString& value, calc::Verdict verdict);

// σbx and σby from the moments (Nm) and section moduli (cm3), and their
// check against fb (N/cm2).
void BendingCheck(DrawingSurface& s, double mx, double my, double zx, double zy, double sigmaX, double sigmaY,
                  double fb, double ratio, calc::Verdict verdict);

// τx and τy from the shear forces (N) and shear areas (cm2), and their check
// against fs (N/cm2). The τ lines' unit literal is "N".
void ShearCheck(DrawingSurface& s, double qx, double qy, double awx, double awy, double tauX, double tauY,
                double fs, double ratio, calc::Verdict verdict);

// Moments and shear forces of a beam over 1, 2 or 3 equal spans under w
// (N/m), with the span's own symbol ("L", "L1") and its length (m); nothing
// for other counts.
void SpanForceLines(DrawingSurface& s, int spans, const QString& symbol, double loadX, double loadY, double length,
                    double momentX, double momentY, double shearX, double shearY);
// The same four lines without the heading.
void SpanForceLinesWithoutHeading(DrawingSurface& s, const SpanCoefficients& k, const QString& symbol, double loadX,
                                  double loadY, double length, double momentX, double momentY, double shearX,
                                  double shearY);

// δx and δy of a beam over 1, 2 or 3 equal spans (w in N/cm, L in cm, I in
// cm4, δ in cm); nothing for other counts.
void SpanDeflectionLines(DrawingSurface& s, int spans, double wx, double wy, double lengthCm, double ix, double iy,
                         double dx, double dy);

// "単純梁として", "２連続梁として" or "３連続梁として"; empty for other counts.
QString SpanHeading(int spans);

// The formulas of a beam over equal spans, with the coefficients of k, as
// symbols and with the values in their place: the load w, the length L and
// the moment of inertia I given as the texts to write.
QString MomentFormula(const SpanCoefficients& k, const QString& w, const QString& L);      // "w･L^2/8"
QString MomentValues(const SpanCoefficients& k, const QString& w, const QString& L);       // "w×L^2/8"
QString ShearFormula(const SpanCoefficients& k, const QString& w, const QString& L);       // "5w･L/8"
QString ShearValues(const SpanCoefficients& k, const QString& w, const QString& L);        // "5×w×L/8"
QString DeflectionFormula(const SpanCoefficients& k, const QString& w, const QString& L,
                          const QString& I);  // "5w･L^4/384E･I"
QString DeflectionValues(const SpanCoefficients& k, const QString& w, const QString& L,
                         const QString& I);  // "(5×w×L^4)/(384×2.05×10^7×I)"

// M = w·L²/m of a beam over 1, 2 or 3 equal spans: its heading and the line
// head + "^2/m=" + values + "^2/m=" + moment + unit; nothing for other counts.
void SpanMomentLine(DrawingSurface& s, int spans, const QString& head, const QString& values, const QString& moment,
                    const char* unit);

// δ of a beam over 1, 2 or 3 equal spans under w, as two lines:
// "δ=5w･L^4/384E･Ix" and "=(5×w×L^4)/(384×2.05×10^7×Ix)=δcm", the load
// written as symbol and the length as lengthSymbol; nothing for other counts.
void SpanDeflectionFormula(DrawingSurface& s, int spans, const QString& indent, const QString& bodyIndent,
                           const QString& symbol, const QString& load, const QString& length, const QString& ix,
                           const QString& delta, const QString& lengthSymbol = QStringLiteral("L"));

// δ and its line of values for one axis ("x": "δx=5Wx･L^4/384E･Ix"), as
// SpanDeflectionLines writes each.
void SpanDeflectionAxisLines(DrawingSurface& s, const SpanCoefficients& k, const char* axis, const QString& w,
                             const QString& lengthCm, const QString& i, const QString& delta);

// The roof's loads as typed (N/m2): G+P, S, W1 and W2, and W3 at the eaves
// when they are checked.
void RoofLoadLines(DrawingSurface& s, double roof, double snow, double pressure, double suction,
                   std::optional<double> eavesSuction);

// δ from its two components, in cm.
void DeflectionSumLine(DrawingSurface& s, double dx, double dy, double d);

// δ against L/n as the calculation checked it, L in cm (printed in the
// mask given); no limit draws no verdict.
void DeflectionVerdict(DrawingSurface& s, double lengthCm, const calc::DeflectionCheck& check,
                       const char* lengthMask = "0.0#");

// A column between two pinned supports, the wind load on its left, the axial
// force arrow and the height dimension on its right, with the labels "H",
// "ｗ" and "N" in the size in force; every Y lower by dy (the lower block of
// a page).
void ColumnSketch(DrawingSurface& s, double dy);

// λx and λy from Lk (cm) and the radii (cm), and fc by the formula of λ:
// up to 120 the first, above it the second.
void BucklingLines(DrawingSurface& s, double lkCm, double ix, double iy, double lambdaX, double lambdaY,
                   double lambda, double fc);

// Beam on its supports under a uniform load, span dimensions (length in m)
// below; top is the load line's Y. Ends in 11 points and leaves placing the
// text after it to the caller. Without spans only the load label is drawn,
// where the text stands.
void BeamSketch(DrawingSurface& s, double top, int spans, double length);

// Cantilever of length (m) from its support at x = left, its member line at
// y = beam, under a uniform load, with its length in millimetres below.
// Ends in 11 points and leaves placing the text after it to the caller.
void CantileverSketch(DrawingSurface& s, double left, double beam, double length);

// The sentence naming the combination the calculation chose: ① long term,
// ② snow or the wind, whose two combinations are tagged a and b (firstWins:
// a is the one compared). Empty when nothing governs.
QString GoverningSentence(LoadGoverning governing, bool firstWins, const QString& a, const QString& b);

// Section shapes whose shear areas are derived alike.
enum class ShearShape { None, LippedChannel, Channel, Tube, Angle };

ShearShape ShearShapeOf(MemberFamily family);

// The Awx and Awy derivation from the section's H, B, C, t1 and t2 (cm);
// nothing without a shape.
void ShearAreaLines(DrawingSurface& s, const QString& indent, ShearShape shape, double depth, double width,
                    double lip, double web, double flange, double awx, double awy);

}  // namespace sheet
