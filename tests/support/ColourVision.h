/*
 * Difference runs each of its two colours through Seen, ToLab and DeltaE2000 in that order, with
 * the same Vision for both. The order matters because ToLab expects linear RGB, which Seen
 * returns, and not the sRGB channels of a Color. The functions are free and share no changing
 * state, so each stage can also be called by itself.
 */
#pragma once
// How far apart two colours look, for a normal eye and for the three common colour-vision
// deficiencies: sRGB to linear light, the full-severity dichromat matrices of Machado, Oliveira
// and Fernandes (2009) applied in linear RGB, then CIELAB (D65) and the CIEDE2000 difference.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace colourvision {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

inline const char* Name(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

struct Lab {
  double L, a, b;
};

using Vec3 = std::array<double, 3>;

inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The colour as the eye of `vision` receives it, in linear RGB.
inline Vec3 Seen(engine::Color c, Vision vision) {
  using M = std::array<Vec3, 3>;
  // Each row of the three matrices sums to 1 within rounding, so greys look the same to every
  // Vision.
  static const M kProtan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
  static const M kDeutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                          {-0.011820, 0.042940, 0.968881}}};
  static const M kTritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};
  Vec3 lin{ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
  const M* m = vision == Vision::Protanopia     ? &kProtan
               : vision == Vision::Deuteranopia ? &kDeutan
               : vision == Vision::Tritanopia   ? &kTritan
                                                : nullptr;
  if (!m) return lin;
  Vec3 out{};
  // The clamp is needed because the matrices can leave the range: full blue alone gives protanopia
  // a red of -0.204868, which becomes 0.
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp((*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2], 0.0, 1.0);
  return out;
}

inline Lab ToLab(const Vec3& lin) {
  // The divisors are the row sums, so white (1, 1, 1) gives x = y = z = 1 and thus L 100, a 0, b
  // 0.
  double x = (0.4124564 * lin[0] + 0.3575761 * lin[1] + 0.1804375 * lin[2]) / 0.95047;
  double y = 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2];
  double z = (0.0193339 * lin[0] + 0.1191920 * lin[1] + 0.9503041 * lin[2]) / 1.08883;
  // Both branches give 24/116 at the threshold, so the curve has no jump there.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
inline double DeltaE2000(const Lab& p, const Lab& q) {
  const double kDeg = M_PI / 180;
  auto pow7 = [](double v) { return std::pow(v, 7); };
  double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
  // g falls from 0.5 near grey towards 0 at high chroma, so the a axis is stretched mainly for
  // dull colours.
  double g = 0.5 * (1 - std::sqrt(pow7(cBar) / (pow7(cBar) + pow7(25))));
  double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = std::atan2(b, a) / kDeg;
    return h < 0 ? h + 360 : h;
  };
  double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dL = q.L - p.L, dC = c2 - c1, dh = 0;
  if (c1 * c2 != 0) {
    // Takes the short way round the hue circle: from 350 to 10 is -340, which becomes 20.
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  double dH = 2 * std::sqrt(c1 * c2) * std::sin(dh * kDeg / 2);
  // A colour without chroma has hue 0, so the plain sum is the other colour's hue and must not be
  // halved.
  double lBar = (p.L + q.L) / 2, cBarP = (c1 + c2) / 2, hBar = h1 + h2;
  if (c1 * c2 != 0) {
    // Hues over 180 apart are averaged across 0: 350 and 10 give 0, not 180.
    if (std::abs(h1 - h2) <= 180) hBar = (h1 + h2) / 2;
    else hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  double t = 1 - 0.17 * std::cos((hBar - 30) * kDeg) + 0.24 * std::cos(2 * hBar * kDeg) +
             0.32 * std::cos((3 * hBar + 6) * kDeg) - 0.20 * std::cos((4 * hBar - 63) * kDeg);
  double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
  double rC = 2 * std::sqrt(pow7(cBarP) / (pow7(cBarP) + pow7(25)));
  double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
  double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
  // Couples chroma and hue differences around hue 275 and fades out away from it.
  double rT = -std::sin(2 * dTheta * kDeg) * rC;
  double l = dL / sL, c = dC / sC, h = dH / sH;
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// How far apart `a` and `b` look to an eye of `vision`.
inline double Difference(engine::Color a, engine::Color b, Vision vision) {
  return DeltaE2000(ToLab(Seen(a, vision)), ToLab(Seen(b, vision)));
}

}  // namespace colourvision
