#pragma once
// What the item calculation sheets draw alike, so that a formula or a verdict
// reads the same on every sheet: tolerant reads of the stored record, text
// lines, the ratio and deflection checks with failing lines in colour and a
// beep, the beam lines and sketch by number of spans, and the shear-area
// lines by section shape. Each sheet keeps its own texts, positions and field
// numbers.
#include <QString>
#include <vector>

#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/framework/member_options.h"

namespace sheet {

// Field n of the record (1-based, as in the item file). A short or malformed
// record reads as empty fields, so any stored case draws.
const FieldValue& At(const CaseRecord& rec, int field);
double Num(const CaseRecord& rec, int field);
bool On(const CaseRecord& rec, int field);
QString Text(const CaseRecord& rec, int field);

QString F(double v, const char* mask);
inline QString Indent(int spaces) { return QString(spaces, u' '); }

void PrintLine(DrawingSurface& s, const QString& text);
void Empty(DrawingSurface& s);

// A failing check: its lines in the failure colour, one beep, black again.
void Failing(DrawingSurface& s, const std::vector<QString>& lines);

// A ratio check, closed by an empty line: O.K up to 1, NG above. The
// unrounded ratio decides, so one just above 1 shows "1.000 > 1 ∴NG"; a
// ratio that compares neither way prints no verdict. An empty head prints
// no heading line.
void RatioCheck(DrawingSurface& s, const QString& head, const QString& value, double ratio);

// σbx and σby from the moments (Nm) and section moduli (cm3), and their
// check against fb (N/cm2).
void BendingCheck(DrawingSurface& s, double mx, double my, double zx, double zy, double sigmaX, double sigmaY,
                  double fb, double ratio);

// τx and τy from the shear forces (N) and shear areas (cm2), and their check
// against fs (N/cm2). The τ lines' unit literal is "N".
void ShearCheck(DrawingSurface& s, double qx, double qy, double awx, double awy, double tauX, double tauY,
                double fs, double ratio);

// Moments and shear forces of a beam over 1, 2 or 3 equal spans under w
// (N/m), with the span's own symbol ("L", "L1") and its length (m); nothing
// for other counts.
void SpanForceLines(DrawingSurface& s, int spans, const QString& symbol, double loadX, double loadY, double length,
                    double momentX, double momentY, double shearX, double shearY);

// δx and δy of a beam over 1, 2 or 3 equal spans (w in N/cm, L in cm, I in
// cm4, δ in cm); nothing for other counts.
void SpanDeflectionLines(DrawingSurface& s, int spans, double wx, double wy, double lengthCm, double ix, double iy,
                         double dx, double dy);

// δ from its two components, in cm.
void DeflectionSumLine(DrawingSurface& s, double dx, double dy, double d);

// δ against L/n, L in cm; n 0 draws no verdict.
void DeflectionVerdict(DrawingSurface& s, double lengthCm, int n, double delta);
// The same with L printed in the given mask.
void DeflectionVerdict(DrawingSurface& s, double lengthCm, int n, double delta, const char* lengthMask);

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

// The sentence naming the governing combination: ① long term, ② snow and the
// larger in magnitude of two wind combinations (first on ties), tagged a and
// b, as GoverningLoad decides. Empty when nothing governs (not a number).
QString GoverningSentence(double load1, double load2, double first, double second, const QString& a,
                          const QString& b);

// Section shapes whose shear areas are derived alike.
enum class ShearShape { None, LippedChannel, Channel, Tube, Angle };

ShearShape ShearShapeOf(MemberFamily family);

// The Awx and Awy derivation from the section's H, B, C, t1 and t2 (cm);
// nothing without a shape.
void ShearAreaLines(DrawingSurface& s, const QString& indent, ShearShape shape, double depth, double width,
                    double lip, double web, double flange, double awx, double awy);

}  // namespace sheet
