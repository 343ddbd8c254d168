/*
 * Draws the two printed girt pages onto a DrawingSurface: one for a horizontal girt and one for a
 * vertical girt. Each page reads its inputs from numbered fields of the case record and its
 * computed values from a GirtResults. It then prints formula lines whose numbers are those values,
 * formatted. Apart from unit conversions and the deflection limit, nothing is computed here. Both
 * pages print the location, a sketch and the input lines first. They stop there when the results
 * are invalid or were made for the other girt type. Failing checks go through Failing.
 */
#include "items/girt/girt_sheet.h"

#include <vector>

#include "common/numfmt.h"
#include "common/palette.h"
#include "common/ui_seam.h"

namespace {

// Field numbers of the girt case record (1-based, as in the item file).
enum Field {
    // The gaps in the numbering (1, 18 and 20 to 25) are fields this sheet does not read.
    kPlace = 2,
    kSpan = 3,
    kPitch = 4,
    kDeadLoad = 5,
    kWind = 6,
    kHorizontal = 7,
    kVertical = 8,
    kSimple = 9,
    kTwoSpans = 10,
    kThreeSpans = 11,
    kLippedChannel = 12,
    kEqualAngle = 13,
    kUnequalAngle = 14,
    kChannel = 15,
    kSquareTube = 16,
    kRectTube = 17,
    kDeflectionLimit = 19,
    kSectionName = 26,
    kArea = 27,
    kIx = 28,
    kIy = 29,
    kRadiusX = 30,
    kRadiusY = 31,
    kZx = 32,
    kZy = 33,
    kDepth = 34,
    kWidth = 35,
    kLip = 36,
    kWebT = 37,
    kFlangeT = 38,
    kShearAreaX = 39,
    kShearAreaY = 40,
};

// A short or malformed record reads as empty fields rather than failing.
const FieldValue& At(const CaseRecord& rec, int field) {
    // Any number below 1 or past rec.size() returns this shared empty value; otherwise field n
    // reads rec[n-1].
    static const FieldValue empty;
    return field >= 1 && static_cast<size_t>(field) <= rec.size() ? rec[field - 1] : empty;
}
double Num(const CaseRecord& rec, int field) { return FieldNumber(At(rec, field)); }
bool On(const CaseRecord& rec, int field) { return FieldBool(At(rec, field)); }
QString Text(const CaseRecord& rec, int field) { return FieldText(At(rec, field)); }

// Every number goes through Format with a mask, so printed digits may be rounded, while the
// verdicts compare the raw doubles.
QString F(double v, const char* mask) { return Format(v, QString::fromLatin1(mask)); }

void PrintLine(DrawingSurface& s, const QString& text) { s.PrintText(text); }
void Empty(DrawingSurface& s) { s.Print(); }

// A failing check: its lines in the failure colour, one beep, black again.
void Failing(DrawingSurface& s, const std::vector<QString>& lines) {
    // The colour goes back to kColorOk afterwards, so only these lines are coloured; the beep
    // sounds once per call, not once per line.
    s.SetForeColor(kColorNg);
    for (const auto& l : lines) PrintLine(s, l);
    Ui().beep();
    s.SetForeColor(kColorOk);
}

// Deflection limit L/n by the row of the limit list; 0 when no row applies.
int LimitDivisor(const CaseRecord& rec) {
    // Rows 0 to 3 give 300, 250, 200 and 150. Any other value gives 0, and DeflectionVerdict then
    // prints no verdict.
    const double row = Num(rec, kDeflectionLimit);
    if (row == 0) return 300;
    if (row == 1) return 250;
    if (row == 2) return 200;
    if (row == 3) return 150;
    return 0;
}

// The last line of both pages: δ against L/n, L the span in cm.
void DeflectionVerdict(DrawingSurface& s, const CaseRecord& rec, double delta) {
    const int n = LimitDivisor(rec);
    if (n == 0) return;
    // Example: a 4.0 m span with row 0 gives spanCm 400 and a limit of 400/300 = 1.333 cm, so δ
    // 1.20 prints O.K and δ 1.40 prints NG.
    const double spanCm = 100 * Num(rec, kSpan);
    const double limit = spanCm / n;
    const QString tail = F(spanCm, "0.0#") + QStringLiteral("/%1=").arg(n) + F(limit, "0.000");
    const QString indent = QStringLiteral("                   ");
    // If delta or limit is NaN, neither comparison holds and no verdict line is printed.
    if (delta <= limit)
        PrintLine(s, indent + QStringLiteral("< L/%1=").arg(n) + tail + "cm ∴O.K");
    else if (delta > limit)
        Failing(s, {indent + QStringLiteral("> L/%1=").arg(n) + tail + "cm ∴NG"});
}

// Support layout of the horizontal girt sketch.
struct BeamSketch {
    // right is the x of the beam's right end and supports holds each support's x. lastHatch is the
    // index of the last load hatch line; the lines are spaced 50 apart from x 2000. loadLabelX
    // places the w label, and spanLabelX holds one x per span label.
    double right;
    std::vector<double> supports;
    int lastHatch;
    double loadLabelX;
    std::vector<double> spanLabelX;
};

const BeamSketch* SketchFor(GirtSupport support) {
    // lastHatch reaches the right end in each layout: 2000 + 50×40 = 4000, 2000 + 50×60 = 5000 and
    // 2000 + 50×75 = 5750. Span labels stand 200 left of each span's middle, e.g. 2800 for the
    // 2000 to 4000 span, except the one noted below.
    static const BeamSketch simple{4000, {2000, 4000}, 40, 2900, {2800}};
    // The second label of two spans stands at 3950, 300 left of its middle.
    static const BeamSketch two{5000, {2000, 3500, 5000}, 60, 3400, {2550, 3950}};
    static const BeamSketch three{5750, {2000, 3250, 4500, 5750}, 75, 3775, {2425, 3675, 4925}};
    switch (support) {
    case GirtSupport::Simple: return &simple;
    case GirtSupport::TwoSpans: return &two;
    case GirtSupport::ThreeSpans: return &three;
    case GirtSupport::None: break;
    }
    // GirtSupport::None, or any value outside the enum, gets no sketch.
    return nullptr;
}

void DrawBeamSketch(DrawingSurface& s, const CaseRecord& rec, GirtSupport support) {
    const BeamSketch* k = SketchFor(support);
    if (k) {
        // The beam is drawn at y 2300 in width 2. Each support is a triangle with its apex on the
        // beam at x and its base from x-75 to x+75 at y 2450.
        s.SetDrawWidth(2);
        s.Line(2000, 2300, k->right, 2300);
        s.SetDrawWidth(1);
        for (double x : k->supports) {
            s.Line(x, 2300, x - 75, 2450);
            s.Line(x - 75, 2450, x + 75, 2450);
            s.Line(x + 75, 2450, x, 2300);
        }
        // The load band spans y 2100 to 2300 with vertical hatch lines every 50. The dimension
        // line at y 2900 has a tick from 2600 at each support.
        s.Line(2000, 2100, k->right, 2100);
        for (int i = 0; i <= k->lastHatch; ++i) s.Line(2000 + 50 * i, 2100, 2000 + 50 * i, 2300);
        s.Line(2000, 2900, k->right, 2900);
        for (double x : k->supports) s.Line(x, 2600, x, 2900);
        s.SetCurrentX(k->loadLabelX);
        s.SetCurrentY(1850);
    }
    // The load label keeps the text size the page started with.
    PrintLine(s, QStringLiteral("ｗ"));
    s.SetFontSize(9);
    // Without a sketch, the w label still prints where the cursor stands and the span labels are
    // skipped.
    if (k) {
        // The span is stored in metres and labelled in millimetres, so 4.5 m prints from 4500.
        // Every span label shows this one value.
        const QString span = F(1000 * Num(rec, kSpan), "0,000");
        for (double x : k->spanLabelX) {
            s.SetCurrentX(x);
            s.SetCurrentY(2700);
            PrintLine(s, span);
        }
    }
    // Font 11 and the cursor at (0, 3200) put the input lines below the sketch, whether or not one
    // was drawn.
    s.SetFontSize(11);
    s.SetCurrentX(0);
    s.SetCurrentY(3200);
}

void ShearAreaLines(DrawingSurface& s, const CaseRecord& rec, GirtFamily family, double awx, double awy) {
    // The formula text uses the section dimensions stored in the record, while Awx and Awy are the
    // values the caller passes in.
    const QString H = F(Num(rec, kDepth), "0.0#");
    const QString B = F(Num(rec, kWidth), "0.0#");
    const QString C = F(Num(rec, kLip), "0.0");
    const QString t1 = F(Num(rec, kWebT), "0.0#");
    const QString t2 = F(Num(rec, kFlangeT), "0.0#");
    const QString Awx = F(awx, "0.000");
    const QString Awy = F(awy, "0.000");
    const QString in = QStringLiteral("                ");
    // Tubes share one pair of formulas and angles share another; None prints nothing.
    switch (family) {
    case GirtFamily::LippedChannel:
        PrintLine(s, in + "Awx=[{(" + H + "－" + t2 + "×2)＋(" + C + "＋" + C + "－" + t2 + "×2)}×" + t1
                    + "]×0.75=" + Awx + "cm2 (欠損率 25％)");
        PrintLine(s, in + "Awy={(" + B + "－" + t1 + "×2)" + "×" + t2 + "}×2=" + Awy + "cm2");
        break;
    case GirtFamily::Channel:
        PrintLine(s, in + "Awx=(" + H + "－" + t2 + "×2)×" + t1 + "×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, in + "Awy=(" + B + "－" + t1 + ")×" + t2 + "×2=" + Awy + "cm2");
        break;
    case GirtFamily::SquareTube:
    case GirtFamily::RectangularTube:
        PrintLine(s, in + "Awx={(" + H + "－" + t2 + "×2}×" + t1 + "×2×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, in + "Awy={(" + B + "－" + t1 + "×2}×" + t2 + "×2=" + Awy + "cm2");
        break;
    case GirtFamily::EqualAngle:
    case GirtFamily::UnequalAngle:
        PrintLine(s, in + "Awx={(" + H + "－" + t2 + ")×" + t1 + "}×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, in + "Awy=(" + B + "－" + t1 + ")×" + t2 + "=" + Awy + "cm2");
        break;
    case GirtFamily::None:
        break;
    }
}

void InputLines(DrawingSurface& s, const CaseRecord& rec, const QString& spanSymbol) {
    // spanSymbol is L on the horizontal page and H on the vertical page.
    PrintLine(s, "            　　胴縁スパン ･･･ " + spanSymbol + "=" + F(Num(rec, kSpan), "0.000") + "m");
    PrintLine(s, "            　　胴縁ピッチ ･･･ B=" + F(Num(rec, kPitch), "0.000") + "m");
    PrintLine(s, "                固定荷重 ･････ G=" + F(Num(rec, kDeadLoad), "0") + "N/m2");
    PrintLine(s, "                風  圧  力 ･･･ W=" + F(Num(rec, kWind), "0") + "N/m2");
    Empty(s);
}

}  // namespace

GirtInputs GirtInputsFromRecord(const CaseRecord& rec) {
    // Each member comes straight from the record field of the same meaning in the Field enum; a
    // missing field reads as empty through At.
    GirtInputs in;
    in.type = GirtTypeFromOptions(On(rec, kHorizontal), On(rec, kVertical));
    in.support = GirtSupportFromOptions(On(rec, kSimple), On(rec, kTwoSpans), On(rec, kThreeSpans));
    in.family = GirtFamilyFromOptions(On(rec, kLippedChannel), On(rec, kEqualAngle), On(rec, kUnequalAngle),
                                      On(rec, kChannel), On(rec, kSquareTube), On(rec, kRectTube));
    in.GirtSpan = Num(rec, kSpan);
    in.GirtPitch = Num(rec, kPitch);
    in.GirtDeadLoad = Num(rec, kDeadLoad);
    in.GirtWindPressure = Num(rec, kWind);
    in.SectionArea = Num(rec, kArea);
    in.SectionIx = Num(rec, kIx);
    in.SectionIy = Num(rec, kIy);
    in.SectionRadiusX = Num(rec, kRadiusX);
    in.SectionRadiusY = Num(rec, kRadiusY);
    in.SectionZx = Num(rec, kZx);
    in.SectionZy = Num(rec, kZy);
    in.SectionDepth = Num(rec, kDepth);
    in.SectionWidth = Num(rec, kWidth);
    in.SectionLip = Num(rec, kLip);
    in.SectionWebThickness = Num(rec, kWebT);
    in.SectionFlangeThickness = Num(rec, kFlangeT);
    in.SectionShearAreaX = Num(rec, kShearAreaX);
    in.SectionShearAreaY = Num(rec, kShearAreaY);
    return in;
}

void DrawGirtHorizontalPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r) {
    // Inputs are rebuilt from the record, so the input lines and formula digits follow the record
    // even where r holds its own values.
    const GirtInputs in = GirtInputsFromRecord(rec);
    const QString in16 = QStringLiteral("                ");

    PrintLine(s, "             ◇ " + Text(rec, kPlace));
    DrawBeamSketch(s, rec, in.support);
    InputLines(s, rec, QStringLiteral("L"));

    // Results that could not be calculated (no support, a zero section value)
    // would print zeros with O.K verdicts: the page stops at the inputs.
    if (!r.valid || r.type != GirtType::Horizontal) return;

    // Example: W 1000 N/m2, B 1.2 m and r.GirtLoadX 1200 print as 1000×1.200=1200.00N/m.
    const QString L = F(in.GirtSpan, "0.000");
    const QString B = F(in.GirtPitch, "0.000");
    const QString wx = F(r.GirtLoadX, "0.00");
    const QString wy = F(r.GirtLoadY, "0.00");
    PrintLine(s, "               (風荷重) wx=W･B=" + F(in.GirtWindPressure, "0") + "×" + B + "=" + wx + "N/m");
    PrintLine(s, "             (固定荷重) wy=G･B=" + F(in.GirtDeadLoad, "0") + "×" + B + "=" + wy + "N/m");
    Empty(s);

    const QString Mx = F(r.GirtMomentX, "0.00"), My = F(r.GirtMomentY, "0.00");
    const QString Qx = F(r.GirtShearX, "0.00"), Qy = F(r.GirtShearY, "0.00");
    // The printed coefficients (L^2/8 with L/2, L^2/8 with 5L/8, L^2/10 with 3L/5) are text only;
    // Mx to Qy are the results' values. None prints neither heading nor formulas.
    switch (in.support) {
    case GirtSupport::Simple:
        PrintLine(s, in16 + "単純梁として");
        PrintLine(s, in16 + "Mx=wx･L^2/8=" + wx + "×" + L + "^2/8=" + Mx + "Nm");
        PrintLine(s, in16 + "My=wy･L^2/8=" + wy + "×" + L + "^2/8=" + My + "Nm");
        PrintLine(s, in16 + "Qx=wx･L/2=" + wx + "×" + L + "/2=" + Qx + "N");
        PrintLine(s, in16 + "Qy=wy･L/2=" + wy + "×" + L + "/2=" + Qy + "N");
        break;
    case GirtSupport::TwoSpans:
        PrintLine(s, in16 + "２連続梁として");
        PrintLine(s, in16 + "Mx=wx･L^2/8=" + wx + "×" + L + "^2/8=" + Mx + "Nm");
        PrintLine(s, in16 + "My=wy･L^2/8=" + wy + "×" + L + "^2/8=" + My + "Nm");
        PrintLine(s, in16 + "Qx=5wx･L/8=5×" + wx + "×" + L + "/8=" + Qx + "N");
        PrintLine(s, in16 + "Qy=5wy･L/8=5×" + wy + "×" + L + "/8=" + Qy + "N");
        break;
    case GirtSupport::ThreeSpans:
        PrintLine(s, in16 + "３連続梁として");
        PrintLine(s, in16 + "Mx=wx･L^2/10=" + wx + "×" + L + "^2/10=" + Mx + "Nm");
        PrintLine(s, in16 + "My=wy･L^2/10=" + wy + "×" + L + "^2/10=" + My + "Nm");
        PrintLine(s, in16 + "Qx=3wx･L/5=3×" + wx + "×" + L + "/5=" + Qx + "N");
        PrintLine(s, in16 + "Qy=3wy･L/5=3×" + wy + "×" + L + "/5=" + Qy + "N");
        break;
    case GirtSupport::None:
        break;
    }
    Empty(s);

    const QString Zx = F(in.SectionZx, "0.0#"), Zy = F(in.SectionZy, "0.0#");
    const QString fb = F(GirtFb, "0"), fs = F(GirtFs, "0");
    PrintLine(s, in16 + "使用材料 " + Text(rec, kSectionName));
    PrintLine(s, in16 + "――――――――――――――――――――――――");
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0.0#") + "cm4  Iy=" + F(in.SectionIy, "0.0#") + "cm4  Zx=" + Zx
                + "cm3  Zy=" + Zy + "cm3");
    Empty(s);
    PrintLine(s, in16 + "短期 fb=" + fb + "N/cm2 (軽微な構造材の為)");
    const QString sbx = F(r.GirtBendingStressX, "0"), sby = F(r.GirtBendingStressY, "0");
    // Moments are in Nm and Zx is in cm3, so 100·Mx gives N·cm and the stress is in N/cm2.
    // Example: Mx 450 Nm over Zx 9.5 shows 45000/9.5.
    PrintLine(s, in16 + "σbx=Mx/Zx=" + F(100 * r.GirtMomentX, "0") + "/" + Zx + "=" + sbx + "N/cm2");
    PrintLine(s, in16 + "σby=My/Zy=" + F(100 * r.GirtMomentY, "0") + "/" + Zy + "=" + sby + "N/cm2");

    // Verdicts compare the unrounded sums; a sum just above 1 shows 1.000 > 1.
    const double bending = r.GirtBendingRatioX + r.GirtBendingRatioY;
    // Each sum adds the x and y ratios from the results. If the sum is NaN, neither verdict line
    // is printed, but the empty line still follows.
    const QString bendHead = in16 + "σb/fb=σbx/fb＋σby/fb";
    const QString bendValue = QStringLiteral("                      =") + sbx + "/" + fb + "＋" + sby + "/" + fb + "="
                              + F(bending, "0.000");
    if (bending <= 1) {
        PrintLine(s, bendHead);
        PrintLine(s, bendValue + " < 1 ∴O.K");
    } else if (bending > 1) {
        Failing(s, {bendHead, bendValue + " > 1 ∴NG"});
    }
    Empty(s);

    // After the recomputation the record's shear areas are the ones used.
    ShearAreaLines(s, rec, in.family, r.SectionShearAreaX, r.SectionShearAreaY);
    const QString tx = F(r.GirtShearStressX, "0"), ty = F(r.GirtShearStressY, "0");
    PrintLine(s, in16 + "τx=Qx/Awx=" + Qx + "/" + F(r.SectionShearAreaX, "0.000") + "=" + tx + "N");
    PrintLine(s, in16 + "τy=Qy/Awy=" + Qy + "/" + F(r.SectionShearAreaY, "0.000") + "=" + ty + "N");

    const double shear = r.GirtShearRatioX + r.GirtShearRatioY;
    const QString shearHead = in16 + "τ/fs=τx/fs＋τy/fs";
    const QString shearValue = QStringLiteral("                     =") + tx + "/" + fs + "＋" + ty + "/" + fs + "="
                               + F(shear, "0.000");
    if (shear <= 1) {
        PrintLine(s, shearHead);
        PrintLine(s, shearValue + " < 1 ∴O.K");
    } else if (shear > 1) {
        Failing(s, {shearHead, shearValue + " > 1 ∴NG"});
    }
    Empty(s);

    // Dividing the load by 100 turns N/m into N/cm, and the span goes from m to cm, so δ is in cm
    // with E printed as 2.05×10^7. Example: wx 1200 N/m prints 12.0000.
    const QString wxc = F(r.GirtLoadX / 100, "0.0000"), wyc = F(r.GirtLoadY / 100, "0.0000");
    const QString Lcm = F(100 * in.GirtSpan, "0.0#");
    const QString Ix = F(in.SectionIx, "0.0"), Iy = F(in.SectionIy, "0.0");
    const QString dx = F(r.GirtDeflectionX, "0.000"), dy = F(r.GirtDeflectionY, "0.000");
    const QString in19 = QStringLiteral("                   ");
    // None prints no δx or δy lines, but the total δ line and the verdict below still print.
    switch (in.support) {
    case GirtSupport::Simple:
        PrintLine(s, in16 + "δx=5Wx･L^4/384E･Ix");
        PrintLine(s, in19 + "=(5×" + wxc + "×" + Lcm + "^4)/(384×2.05×10^7×" + Ix + ")=" + dx + "cm");
        PrintLine(s, in16 + "δy=5Wy･L^4/384E･Iy");
        PrintLine(s, in19 + "=(5×" + wyc + "×" + Lcm + "^4)/(384×2.05×10^7×" + Iy + ")=" + dy + "cm");
        break;
    case GirtSupport::TwoSpans:
        PrintLine(s, in16 + "δx=Wx･L^4/185E･Ix");
        PrintLine(s, in19 + "=(" + wxc + "×" + Lcm + "^4)/(185×2.05×10^7×" + Ix + ")=" + dx + "cm");
        PrintLine(s, in16 + "δy=Wy･L^4/185E･Iy");
        PrintLine(s, in19 + "=(" + wyc + "×" + Lcm + "^4)/(185×2.05×10^7×" + Iy + ")=" + dy + "cm");
        break;
    case GirtSupport::ThreeSpans:
        PrintLine(s, in16 + "δx=Wx･L^4/145E･Ix");
        PrintLine(s, in19 + "=(" + wxc + "×" + Lcm + "^4)/(145×2.05×10^7×" + Ix + ")=" + dx + "cm");
        PrintLine(s, in16 + "δy=Wy･L^4/145E･Iy");
        PrintLine(s, in19 + "=(" + wyc + "×" + Lcm + "^4)/(145×2.05×10^7×" + Iy + ")=" + dy + "cm");
        break;
    case GirtSupport::None:
        break;
    }
    // δ is the vector sum of δx and δy: 0.3 and 0.4 give 0.5 by the formula. The value shown is
    // r.GirtDeflection.
    PrintLine(s, QStringLiteral("                 δ=SQR(δx^2＋δy^2)=SQR(") + dx + "^2＋" + dy + "^2)="
                + F(r.GirtDeflection, "0.000") + "cm");
    DeflectionVerdict(s, rec, r.GirtDeflection);
}

void DrawGirtVerticalPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r) {
    const GirtInputs in = GirtInputsFromRecord(rec);
    const QString in16 = QStringLiteral("                ");

    PrintLine(s, "             ◇ " + Text(rec, kPlace));

    // Sketch: the girt between two pin supports, wind load on its left, the
    // axial force arrow and the height dimension on its right.
    s.SetDrawWidth(2);
    s.Line(9200, 1800, 9200, 3300);
    s.SetDrawWidth(1);
    // Each end support is a triangle with its apex on the girt at x 9200, opening to the right.
    for (double y : {1800.0, 3300.0}) {
        s.Line(9200, y, 9350, y - 75);
        s.Line(9350, y - 75, 9350, y + 75);
        s.Line(9350, y + 75, 9200, y);
    }
    s.Line(9000, 1800, 9000, 3300);
    // The 31 hatch lines, 50 apart, fill the load band from y 1800 to 1800 + 50×30 = 3300.
    for (int i = 0; i <= 30; ++i) s.Line(9000, 1800 + 50 * i, 9200, 1800 + 50 * i);
    // The axial force arrow runs down from 2300 to 2800 with a single head stroke. The dimension
    // line at x 9800 has ticks from 9500 at both ends.
    s.Line(9400, 2300, 9400, 2800);
    s.Line(9400, 2800, 9325, 2650);
    s.Line(9800, 1800, 9800, 3300);
    s.Line(9500, 1800, 9800, 1800);
    s.Line(9500, 3300, 9800, 3300);
    // The labels come out in the size in force: this page sets none.
    s.SetCurrentX(9900);
    s.SetCurrentY(2450);
    PrintLine(s, QStringLiteral("H"));
    s.SetCurrentX(8750);
    s.SetCurrentY(2400);
    PrintLine(s, QStringLiteral("ｗ"));
    s.SetCurrentX(9450);
    s.SetCurrentY(2450);
    PrintLine(s, QStringLiteral("N"));

    // The sketch lies right of x 8750, so the input lines can start at (0, 1850) beside it rather
    // than below it.
    s.SetCurrentX(0);
    s.SetCurrentY(1850);
    InputLines(s, rec, QStringLiteral("H"));

    // Results that could not be calculated (a zero section value) would print
    // zeros with O.K verdicts: the page stops at the inputs.
    if (!r.valid || r.type != GirtType::Vertical) return;

    // Example: G 300 N/m2, H 3.0 m, B 1.0 m and an axial force of 900 print as
    // 300×(3.000×1.000)=900.00N.
    const QString H = F(in.GirtSpan, "0.000");
    const QString B = F(in.GirtPitch, "0.000");
    const QString w = F(r.GirtLoadX, "0.00");
    const QString N = F(r.GirtAxialForce, "0.00");
    PrintLine(s, "             (鉛直荷重) N=G･(H･B)=" + F(in.GirtDeadLoad, "0") + "×(" + H + "×" + B + ")=" + N + "N");
    PrintLine(s, "               (風荷重) w=W･B=" + F(in.GirtWindPressure, "0") + "×" + B + "=" + w + "N/m");
    Empty(s);
    PrintLine(s, in16 + "単純梁として");
    PrintLine(s, in16 + "Mx=wx･L^2/8=" + w + "×" + H + "^2/8=" + F(r.GirtMomentX, "0.00") + "Nm");
    PrintLine(s, in16 + "Qx=wx･L/2=" + w + "×" + H + "/2=" + F(r.GirtShearX, "0.00") + "N");
    Empty(s);

    // Lk is the span in cm (3.5 m gives 350) and serves both the λ lines and the δ line.
    const double lk = 100 * in.GirtSpan;
    const QString ix = F(in.SectionRadiusX, "0.0#"), iy = F(in.SectionRadiusY, "0.0#");
    const QString A = F(in.SectionArea, "0.00");
    PrintLine(s, in16 + "使用材料 " + Text(rec, kSectionName));
    PrintLine(s, in16 + "―――――――――――――――――――");
    PrintLine(s, in16 + "A=" + A + "cm2  Lk=" + F(lk, "0.0#") + "cm");
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0.0#") + "cm4  Iy=" + F(in.SectionIy, "0.0#") + "cm4  Zx="
                + F(in.SectionZx, "0.0#") + "cm3  Zy=" + F(in.SectionZy, "0.0#") + "cm3  ix=" + ix + "cm  iy="
                + iy + "cm");
    Empty(s);
    const QString lambda = F(r.GirtSlenderness, "0.00");
    const QString fc = F(r.GirtAllowableCompression, "0");
    PrintLine(s, in16 + "λx=Lk/ix" + "=" + F(lk, "0.0") + "/" + ix + "=" + F(r.GirtSlendernessX, "0.00"));
    PrintLine(s, in16 + "λy=Lk/iy" + "=" + F(lk, "0.0") + "/" + iy + "=" + F(r.GirtSlendernessY, "0.00")
                + "    ∴λ=" + lambda);
    // The branch follows r.GirtSlenderness against 120, the Λ printed in both formulas; at exactly
    // 120 the first formula is shown. The 23500 and 120 are text, and fc comes from the results.
    if (r.GirtSlenderness <= 120) {
        PrintLine(s, in16 + "fc=[{1-0.4(λ/Λ)^2}F]/ν");
        PrintLine(s, QStringLiteral("                  =[{1-0.4×(") + lambda + "/120)^2}×23500" + "]/{3/2＋(2/3×" + lambda
                    + "/120)^2}=" + fc + "N/cm2");
    } else {
        PrintLine(s, in16 + "fc=0.277F/(λ/Λ)^2=0.277×23500/(" + lambda + "/120)^2=" + fc + "N/cm2");
    }
    Empty(s);

    const QString fb = F(GirtFb, "0");
    PrintLine(s, in16 + "短期 fb=" + fb + "N/cm2 (軽微な構造材の為)");
    // The line shows bending as 100·Mx over Zx·fb plus axial force over A·fc; r.GirtCombinedRatio
    // alone decides the verdict.
    const QString combined = in16 + "σb/fb＋σc/fc=" + F(100 * r.GirtMomentX, "0") + "/(" + F(in.SectionZx, "0.0")
                             + "×" + fb + ")＋" + N + "/(" + A + "×" + fc + ")=" + F(r.GirtCombinedRatio, "0.000");
    if (r.GirtCombinedRatio <= 1)
        PrintLine(s, combined + " < 1 ∴O.K");
    else if (r.GirtCombinedRatio > 1)
        Failing(s, {combined + " > 1 ∴NG"});
    Empty(s);

    // This page prints only the x deflection, always with the simple-beam coefficient whatever
    // support options the record holds; the limit uses the same row table as the horizontal page.
    PrintLine(s, in16 + "δx=5Wx･L^4/384E･Ix");
    PrintLine(s, QStringLiteral("                   =(5×") + F(r.GirtLoadX / 100, "0.0000") + "×" + F(lk, "0.0#")
                + "^4)/(384×2.05×10^7×" + F(in.SectionIx, "0.0") + ")=" + F(r.GirtDeflection, "0.000") + "cm");
    DeflectionVerdict(s, rec, r.GirtDeflection);
}
