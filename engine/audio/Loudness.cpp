/*
 * Measures loudness by running each channel through two filters, squaring the result and summing
 * the channels per frame. Integrated averages this power in overlapping blocks and gates out quiet
 * ones in two passes, while Momentary averages a single range. Both return -200 when there is
 * nothing to measure.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order filter whose coefficients are already divided by a0. z1 and z2 carry state from
// sample to sample, so samples must arrive in order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (a high shelf for the head, a high pass), designed for any rate.
void KWeighting(int rate, Biquad& shelf, Biquad& pass) {
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // The tangent compensates for the frequency warping of the bilinear transform, keeping the
    // corner at f0 for different sample rates.
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero (1 - 2 + 1), so a constant offset in the signal is removed.
    pass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  }
}

// Squared K-weighted samples summed over channels, one value per frame.
std::vector<double> WeightedPower(const std::vector<float>& samples, int channels, int rate) {
  // An incomplete last frame is dropped: 5 stereo samples make 2 frames.
  const size_t frames = channels > 0 ? samples.size() / channels : 0;
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    // Fresh filters for each channel, so no state leaks from one into the next.
    Biquad shelf{}, pass{};
    KWeighting(rate, shelf, pass);
    for (size_t i = 0; i < frames; ++i) {
      const double y = pass.Run(shelf.Run(samples[i * channels + c]));
      power[i] += y * y;
    }
  }
  return power;
}

double ToLufs(double meanSquare) {
  // A mean square of 1 reads -0.691 and 0.1 reads -10.691; zero has no logarithm and gets the
  // floor.
  return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

double Loudness::Integrated(const std::vector<int16_t>& samples, int channels, int rate) {
  std::vector<float> f(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) f[i] = samples[i] / 32768.0f;
  return Integrated(f, channels, rate);
}

double Loudness::Integrated(const std::vector<float>& samples, int channels, int rate) {
  if (channels <= 0 || rate <= 0) return -200.0;
  const std::vector<double> power = WeightedPower(samples, channels, rate);
  // At 48,000 Hz a block is 19,200 frames and starts 4,800 after the previous one.
  const size_t block = static_cast<size_t>(0.4 * rate);
  const size_t step = static_cast<size_t>(0.1 * rate);
  if (power.size() < block) return -200.0;
  // Running sums make every block O(1).
  std::vector<double> prefix(power.size() + 1, 0.0);
  // Powers 1, 2, 3 give sums 0, 1, 3, 6, so the last two frames total 6 - 1 = 5.
  for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= power.size(); at += step)
    blocks.push_back((prefix[at + block] - prefix[at]) / static_cast<double>(block));
  auto gatedMean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double z : blocks) {
      if (ToLufs(z) > gate) {
        sum += z;
        ++n;
      }
    }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -200.0;
  // The second gate depends on the first pass: a mean of -20 there leaves only blocks above -30.
  return ToLufs(gatedMean(ToLufs(absolute) - 10.0));
}

double Loudness::Momentary(const std::vector<float>& samples, int channels, int rate, size_t from,
                           size_t to) {
  // Filtering starts at the first sample even when from is later, so the filter state there
  // reflects the preceding audio.
  const std::vector<double> power = WeightedPower(samples, channels, rate);
  to = std::min(to, power.size());
  if (from >= to) return -200.0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += power[i];
  return ToLufs(sum / static_cast<double>(to - from));
}

}  // namespace Engine
