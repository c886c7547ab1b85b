// The rotation's geometry. Every float rounding below is one the display has
// always made; the sums are double. Built with SSE2 maths (see CMakeLists).
#include "graphics2d/blit/pixel/rotation.h"

#include <math.h>

#include "graphics2d/blit/pixel/transforms.h"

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

// The source column and row of output row i before the column terms:
// sx = trunc(u + C x j + 0.5), sy = trunc(v - S x j + 0.5).
void RowOrigin(const RotationGeometry& g, int32_t i, RotationRowTerms terms, double* u,
               double* v) {
  const double C = g.cosine, S = g.sine;
  const double ci = (float)(C * i);
  const double si = terms == RotationRowTerms::BothFloat ? (double)(float)(S * i) : S * i;
  *u = (double)g.u0 + si;
  *v = (double)g.v0 + ci;
}

// The binary digits after the point that v needs (0 for an integer), or -1
// for infinities and NaN.
int32_t FractionBits(double v) {
  if (v == 0) return 0;
  if (!isfinite(v)) return -1;
  int e;
  const double m = frexp(fabs(v), &e);        // v = m x 2^e, m in [0.5, 1)
  const uint64_t digits = (uint64_t)ldexp(m, 53);  // exact: the 53 digits
  int32_t low = e - 53;                      // the place of the last one
  low += __builtin_ctzll(digits);
  return low >= 0 ? 0 : -low;
}

// Whether start + step x n, and 0.5 added to it, are exact in double for
// every n in [0, count]: start, step and 0.5 then lie on one grid of 2^-k and
// no sum needs more than 52 of its digits, so stepping from start + 0.5 by
// step gives exactly the per-pixel sums.
bool ExactSteps(double start, double step, int32_t count) {
  const int32_t a = FractionBits(start), b = FractionBits(step);
  if (a < 0 || b < 0) return false;
  int32_t k = a > b ? a : b;
  if (k < 1) k = 1;
  if (k > 50) return false;
  return fabs(start) + fabs(step) * count + 1 < ldexp(1.0, 52 - k);
}

// Narrows [*first, *end) of k, whole numbers in [0, n], to a range that
// holds every k with -1 < start + step x k < limit, with a margin of two
// columns on each side for the roundings of this estimate.
void Narrow(double start, double step, double limit, double* first, double* end) {
  if (step == 0) {
    if (!(start > -1.0 && start < limit)) *end = *first;
    return;
  }
  double a = (-1.0 - start) / step, b = (limit - start) / step;
  if (a > b) {
    const double t = a;
    a = b;
    b = t;
  }
  a = floor(a) - 2;
  b = ceil(b) + 2;
  if (a > *first) *first = a < *end ? a : *end;
  if (b < *end) *end = b > *first ? b : *first;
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
  double u, v;
  RowOrigin(g, i, terms, &u, &v);
  for (int32_t j = firstColumn; j < endColumn; ++j) {
    const int32_t sx = SampleIndex(u + C * j + 0.5, g.sourcePitch);
    const int32_t sy = SampleIndex(v - S * j + 0.5, g.sourceHeight);
    *out++ = (sx < 0 || sy < 0) ? -1 : (g.sourceHeight - 1 - sy) * g.sourcePitch + sx;
  }
}

void RotateInto(const RotationGeometry& g, RotationRowTerms terms, const uint16_t* source,
                const PixelSpan& dst, int64_t x, int64_t y, bool skipZero) {
  const IndexRange tops = VisibleRange(y, g.height, dst.height);
  const IndexRange cols = VisibleRange(x, g.width, dst.width);
  if (tops.first >= tops.end || cols.first >= cols.end) return;
  const double C = g.cosine, S = g.sine;
  const int32_t P = g.sourcePitch, H = g.sourceHeight;
  const double width = P, height = H;
  const int32_t n = cols.end - cols.first;
  const double j0 = cols.first;
  // Bottom row first, as the per-pixel draw went: a bitmap turned into
  // itself reads what that draw read.
  for (int32_t top = tops.end - 1; top >= tops.first; --top) {
    double u, v;
    RowOrigin(g, g.height - 1 - top, terms, &u, &v);
    uint16_t* out = &dst.At((int32_t)(x + cols.first), (int32_t)(y + top));
    // The sample at (px, py) = (sx + 0.5, sy + 0.5) before truncation.
    auto put = [&](int32_t k, double px, double py) {
      if (!(px > -1.0 && px < width && py > -1.0 && py < height)) return;
      const uint16_t s = source[(int64_t)(H - 1 - (int32_t)py) * P + (int32_t)px];
      if (!(skipZero && s == 0)) out[k] = s;
    };
    if (ExactSteps(u, C, cols.end) && ExactSteps(v, -S, cols.end)) {
      // Only the columns near the source's span on this row: both sample
      // positions are linear in k, and every column is still tested.
      double first = 0, end = n;
      Narrow(u + C * j0 + 0.5, C, width, &first, &end);
      Narrow(v - S * j0 + 0.5, -S, height, &first, &end);
      const int32_t k0 = (int32_t)first, k1 = (int32_t)end;
      double px = u + C * (j0 + k0) + 0.5, py = v - S * (j0 + k0) + 0.5;
      for (int32_t k = k0; k < k1; ++k, px += C, py -= S) put(k, px, py);
    } else {
      for (int32_t k = 0; k < n; ++k) {
        const double j = j0 + k;
        put(k, u + C * j + 0.5, v - S * j + 0.5);
      }
    }
  }
}

}  // namespace zelk
