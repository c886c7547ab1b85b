// The rotation's geometry. Every float rounding below is one the display has
// always made; the sums are double. Built with SSE2 maths (see CMakeLists).
#include "graphics2d/blit/pixel/rotation.h"

#include <math.h>

#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "rotation.cpp must be built with -msse2 -mfpmath=sse"
#endif

namespace zelk {
namespace {

// 3.1415926535 / 180: the display's own value, a little short of pi / 180.
constexpr double kRadiansPerDegree = 0.017453292519444445;

// round(v): add 0.5 and truncate toward zero, as a size.
int32_t RoundSize(double v) {
  const double r = v + 0.5;
  if (!(r < 2147483647.0)) return 2147483647;  // no real bitmap comes near
  return (int32_t)r;
}

// trunc(v + 0.5) as an index into [0, n), or -1 when it falls outside.
int32_t SampleIndex(double v, int32_t n) {
  // For n >= 1, trunc(v) lies in [0, n) exactly when v lies in (-1, n).
  return (n > 0 && v > -1.0 && v < (double)n) ? (int32_t)v : -1;
}

}  // namespace

RotationGeometry MakeRotation(int32_t degrees, int32_t sourcePitch, int32_t sourceHeight) {
  RotationGeometry g;
  g.sourcePitch = sourcePitch;
  g.sourceHeight = sourceHeight;
  const double radians = (double)degrees * kRadiansPerDegree;
  const float C = (float)cos(radians);
  const float S = (float)sin(radians);
  g.cosine = C;
  g.sine = S;

  // The corners of the source about its centre, in integer halves.
  const double hw = (double)((sourcePitch - 1) / 2), hh = (double)((sourceHeight - 1) / 2);
  auto turnX = [&](double a, double b) { return (float)(a * C + b * S); };
  auto turnY = [&](double a, double b) { return (float)(b * C - a * S); };
  const float x1 = turnX(-hw, hh), y1 = turnY(-hw, hh);
  const float x2 = turnX(hw, hh), y2 = turnY(hw, hh);
  const float x3 = turnX(-hw, -hh), y3 = turnY(-hw, -hh);
  const float x4 = turnX(hw, -hh), y4 = turnY(hw, -hh);
  const double spanX = fmax(fabs((double)x4 - x1), fabs((double)x3 - x2));
  const double spanY = fmax(fabs((double)y4 - y1), fabs((double)y3 - y2));
  // Margins of 5 and 4: the output keeps a border round the turned image.
  const int32_t w = RoundSize(spanX), h = RoundSize(spanY);
  g.width = w > 2147483647 - 5 ? 2147483647 : w + 5;
  g.height = h > 2147483647 - 4 ? 2147483647 : h + 4;

  const double halfP = ((double)sourcePitch - 1) / 2, halfH = ((double)sourceHeight - 1) / 2;
  const double lastColumn = (double)g.width - 1, lastRow = (double)g.height - 1;
  g.u0 = (float)(halfP - ((double)S * lastRow + (double)C * lastColumn) / 2);
  g.v0 = (float)(((double)S * lastColumn - (double)C * lastRow) / 2 + halfH);
  return g;
}

void RotationRowSamples(const RotationGeometry& g, int32_t i, RotationRowTerms terms,
                        int32_t firstColumn, int32_t endColumn, int32_t* out) {
  const double C = g.cosine, S = g.sine;
  const double ci = (float)(C * i);
  const double si = terms == RotationRowTerms::BothFloat ? (double)(float)(S * i) : S * i;
  const double u = (double)g.u0 + si, v = (double)g.v0 + ci;
  for (int32_t j = firstColumn; j < endColumn; ++j) {
    const int32_t sx = SampleIndex(u + C * j + 0.5, g.sourcePitch);
    const int32_t sy = SampleIndex(v - S * j + 0.5, g.sourceHeight);
    *out++ = (sx < 0 || sy < 0) ? -1 : (g.sourceHeight - 1 - sy) * g.sourcePitch + sx;
  }
}

}  // namespace zelk
